// What each wizard program decides on the shared main window: its pages, buttons and handlers.
#pragma once

#include <optional>
#include <string>

#include "platform/Messages.h"

namespace orla::ui {

class OrlaDialog;
class OrlaPageManager;

// One navigation button on one page: its text item (0: no text), with the arrow of Back or Next or plain.
struct ButtonSpec {
    int item = 0;
    bool arrow = false;
    bool visible = true;
    bool enabled = true;
};

struct ButtonRow {
    ButtonSpec back, next, cancel;
};

// How the copy's progress reads. spreadOverDiscs 0: the percent of the disc in hand goes on from the earlier
// discs' hundreds; n: that sum is spread over n discs. loggedDiscs: the count the log line names (no value:
// the media's number of discs).
struct CopyProgressRule {
    int spreadOverDiscs = 0;
    std::optional<int> loggedDiscs;
};

class OrlaFlow {
  public:
    virtual ~OrlaFlow() = default;

    virtual std::string Title() const = 0;
    // The page shown first when the media lists one language only (5000 comes first otherwise).
    virtual int WelcomePage() const = 0;
    // Adds the program's own pages to the window's page manager, before the first page is shown.
    virtual void AddPages(OrlaPageManager&) {}
    virtual ButtonRow Buttons(const OrlaDialog& window, int page) const = 0;

    virtual void OnBack(OrlaDialog& window) = 0;
    virtual void OnNext(OrlaDialog& window) = 0;
    virtual void OnCancel(OrlaDialog& window) = 0;
    // MSG_LANGUAGE_CHOICE and MSG_CONFIRM_CHOICE.
    virtual void OnChoice(OrlaDialog& window, const Message& message) = 0;
    virtual void OnPhaseDone(OrlaDialog& window, int phase) = 0;
    virtual void OnCopyDone(OrlaDialog& window) = 0;
    // Any other message the window has no handler of its own for (the creator's MSG_ENABLE_CONTROL is
    // the window's; MSG_COPY_NOSPACE, for one, arrives here).
    virtual void OnOtherMessage(OrlaDialog&, const Message&) {}

    // A log text as received, before stamping; the phase log line never comes here.
    virtual void InterpretLogText(OrlaDialog& window, const std::string& text) = 0;
    // The Windows path of the log file for the window's present state; empty: no log file.
    virtual std::string LogFile(const OrlaDialog& window) const = 0;
    // Whether the service and factory chords count on the window's present page.
    virtual bool ModeChordsAllowed(const OrlaDialog& window) const = 0;

    // Called in the page switch before the page is built (the restore moves its log before 5008).
    virtual void BeforeBuildingPage(OrlaDialog&, int /*page*/) {}
    virtual CopyProgressRule CopyProgress(const OrlaDialog&) const { return {}; }
};

}  // namespace orla::ui
