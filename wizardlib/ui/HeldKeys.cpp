/*
 * Tracks which Qt key codes are held and, after each key-down or key-up, checks whether the held
 * set now equals one of four hidden chords. KeyDown and KeyUp both update the list and then call
 * Test, so a chord can fire on a release as well as on a press. A chord that fires empties the
 * list, so its keys must be pressed again before it can fire again.
 */
#include "HeldKeys.h"

#include <Qt>
#include <algorithm>
#include <initializer_list>

namespace orla::ui {

std::optional<Chord> HeldKeys::KeyDown(int key, bool modeChordsAllowed) {
    // A repeated press adds nothing, so each key is in the list at most once; the size comparison
    // in Test depends on this.
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    return Test(modeChordsAllowed);
}

std::optional<Chord> HeldKeys::KeyUp(int key, bool modeChordsAllowed) {
    // A release can complete a chord too. Pressing Shift, X and D gives three keys and no match;
    // releasing X then leaves Shift+D, and the command window fires on the key-up.
    keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
    return Test(modeChordsAllowed);
}

std::optional<Chord> HeldKeys::Test(bool modeChordsAllowed) {
    auto exactly = [this](std::initializer_list<int> chord) {
        // The size is checked first. Because the held keys are unique, an equal size plus every
        // chord key being present means the two sets are equal, so any extra held key blocks the
        // chord.
        if (keys_.size() != chord.size()) return false;
        return std::all_of(chord.begin(), chord.end(), [this](int key) {
            return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
        });
    };
    std::optional<Chord> fired;
    // modeChordsAllowed gates only the service and factory chords; the debug and command chords
    // are tested whatever it says.
    if (modeChordsAllowed && exactly({Qt::Key_Shift, Qt::Key_S, Qt::Key_R, Qt::Key_D}))
        fired = Chord::Service;
    else if (modeChordsAllowed && exactly({Qt::Key_Shift, Qt::Key_F, Qt::Key_M}))
        fired = Chord::Factory;
    else if (exactly({Qt::Key_Shift, Qt::Key_D, Qt::Key_L, Qt::Key_J}))
        fired = Chord::DebugWindow;
    else if (exactly({Qt::Key_Shift, Qt::Key_D}))
        fired = Chord::CommandWindow;
    // Keys still physically held are forgotten here, so their later key-ups find nothing to
    // remove.
    if (fired) keys_.clear();
    return fired;
}

}  // namespace orla::ui
