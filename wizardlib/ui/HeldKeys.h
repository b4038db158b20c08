// The hidden key chords: the keys held down now and the chord a key-down or key-up completes.
#pragma once

#include <optional>
#include <vector>

namespace orla::ui {

enum class Chord { Service, Factory, DebugWindow, CommandWindow };

class HeldKeys {
  public:
    // Keys are Qt key codes. A chord needs exactly its keys held, no more: tested in the order service,
    // factory (both only where allowed), debug window, command window; one that fires empties the list.
    std::optional<Chord> KeyDown(int key, bool modeChordsAllowed);
    std::optional<Chord> KeyUp(int key, bool modeChordsAllowed);
    const std::vector<int>& Keys() const { return keys_; }

  private:
    std::optional<Chord> Test(bool modeChordsAllowed);

    std::vector<int> keys_;
};

}  // namespace orla::ui
