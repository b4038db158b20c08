// The creator's half of the main window: its pages and buttons, the checks before the stick is formatted,
// the chain of build phases, the image copy, where the log goes and how a stopped build is left.
#pragma once

#include <functional>
#include <string>

#include "CreatorPhases.h"
#include "CreatorSettings.h"
#include "wizardlib/ui/OrlaDialog.h"

namespace mediant {

// The build's phases in chain order; tests put recorders in their place.
using PhaseBuilder = std::function<orla::Status(OrlaCmdManager&, const BuildSettings&)>;
struct PhaseBuilders {
    PhaseBuilder formatUfd = StartFormatUFD;
    PhaseBuilder preImgEnv = StartPreImgEnv;
    PhaseBuilder restoreBoot = StartRestoreBoot;
    PhaseBuilder updateBootImg = StartUpdateBootImg;
    PhaseBuilder captureBoot = StartCaptureBoot;
    PhaseBuilder finshBootImg = StartFinshBootImg;
    PhaseBuilder makeUserSel = StartMakeUserSel;
};

class CreatorFlow : public orla::ui::OrlaFlow {
  public:
    explicit CreatorFlow(PhaseBuilders builders = {}) : builders_(std::move(builders)) {}

    std::string Title() const override { return "Flarel"; }
    int WelcomePage() const override { return 5002; }
    void AddPages(orla::ui::OrlaPageManager& pages) override;
    orla::ui::ButtonRow Buttons(const orla::ui::OrlaDialog& window, int page) const override;

    void OnBack(orla::ui::OrlaDialog& window) override;
    void OnNext(orla::ui::OrlaDialog& window) override;
    void OnCancel(orla::ui::OrlaDialog& window) override;
    void OnChoice(orla::ui::OrlaDialog& window, const orla::Message& message) override;
    void OnPhaseDone(orla::ui::OrlaDialog& window, int phase) override;
    void OnCopyDone(orla::ui::OrlaDialog& window) override;
    // MSG_COPY_NOSPACE and MSG_COPY_FAILED: the copy ended without the images.
    void OnOtherMessage(orla::ui::OrlaDialog& window, const orla::Message& message) override;
    orla::ui::CopyProgressRule CopyProgress(const orla::ui::OrlaDialog& window) const override;

    void InterpretLogText(orla::ui::OrlaDialog& window, const std::string& text) override;
    std::string LogFile(const orla::ui::OrlaDialog& window) const override;
    bool ModeChordsAllowed(const orla::ui::OrlaDialog& window) const override;

    const BuildSettings& Build() const { return build_; }
    // The build ended without its media: only Cancel is left.
    bool Stopped() const { return stopped_; }

  private:
    void CheckWelcome(orla::ui::OrlaDialog& window);
    void CheckMediaAndFormat(orla::ui::OrlaDialog& window);
    void StartBuild(orla::ui::OrlaDialog& window);
    // Runs a builder; a failure stops the build.
    void Next(orla::ui::OrlaDialog& window, orla::Status started);
    void StartStep(orla::ui::OrlaDialog& window, int step);
    // The build goes no further: the reason is logged (and shown unless shown already), Cancel enabled.
    void Stop(orla::ui::OrlaDialog& window, const std::string& text, bool show = true);

    PhaseBuilders builders_;
    BuildSettings build_;
    bool stopped_ = false;
    int lastUnpackPercent_ = -1;
};

// The caption of the drive checks' boxes.
inline constexpr const char* kCheckCaption = "Flarion";

}  // namespace mediant
