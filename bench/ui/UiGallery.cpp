// Renders the main window with every page, the warning box, the log window and the mode label in every
// shipped language into OUTDIR/*.png, on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "ShowcaseMachine.h"
#include "creator/OrlaLangSetting.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaMessages.h"
#include "wizardlib/ui/OrlaLogDlg.h"
#include "wizardlib/ui/OrlaModeDlg.h"
#include "wizardlib/ui/OrlaProgressDlg.h"
#include "wizardlib/ui/OrlaWarningDlg.h"

using namespace orla::ui;

namespace {

void Save(QWidget& widget, const QString& file) {
    // Posted events are delivered and the queue is run first, so pending layout and painting reach
    // the widget before the grab.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A failed save is only reported, and the gallery goes on.
    if (!widget.grab().save(file)) std::fprintf(stderr, "cannot write %s\n", file.toStdString().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps any platform the caller already chose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Checked after QApplication, which removes the Qt options it recognises from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_gallery OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The sleeper returns at once, so no timed wait slows the renders.
    orla::SetSleeper([](std::chrono::milliseconds) {});
    ShowcaseMachine machine(QCoreApplication::applicationDirPath().toStdString());
    if (machine.StandInTexts()) std::printf("no shipped language files: numbered stand-in texts\n");
    auto window = machine.Window();
    window->show();
    int pictures = 0;
    for (const std::string& code : machine.Languages()) {
        const QString prefix = out + "/" + QString::fromStdString(code) + "_";
        ShowLanguage(*window, code);
        for (int page : {5000, 5001, 5002, 5003, 5008}) {
            ShowcaseFlow::Show(*window, page);
            Save(*window, prefix + QString::number(page) + ".png");
            ++pictures;
        }
        // Step, steps marked done, percent and seconds left: {2, 1, 40, 3600} shows step 2 with
        // one step done, at 40 % with 3600 seconds left.
        struct State {
            int step, marks, percent, seconds;
        } states[] = {{1, 0, 0, 0}, {2, 1, 40, 3600}, {3, 2, 100, 60}};
        for (const State& state : states) {
            // Set before the page is shown, so the page is built on that step.
            window->SetProgressStep(state.step);
            ShowcaseFlow::Show(*window, 5006);
            QCoreApplication::sendPostedEvents();  // the page's own start comes first
            // Page 5006 is taken to be the progress page, hence the static cast.
            auto* progress = static_cast<OrlaProgressDlg*>(window->Page());
            progress->MarkStepsDone(state.marks);
            progress->HandleMessage(orla::Message{MSG_PROGRESS, state.percent, state.seconds, {}});
            Save(*window, prefix + "5006_step" + QString::number(state.step) + ".png");
            ++pictures;
        }
        // Resets the step so the next language's pages start again from step 1.
        window->SetProgressStep(1);
        OrlaWarningDlg warning(PageEnvironment{&window->Texts(), &window->Media(), OrlaProgram::Restore,
                                               window->Languages(), nullptr},
                               window.get());
        warning.Create();
        warning.show();
        Save(warning, prefix + "warning.png");
        warning.hide();
        ++pictures;
    }
    // The creator's own pages in the same languages: welcome menu, media selection, progress, media done.
    auto creator = machine.Window(OrlaProgram::Creator);
    creator->show();
    for (const std::string& code : machine.Languages()) {
        const QString prefix = out + "/" + QString::fromStdString(code) + "_creator_";
        ShowLanguage(*creator, code);
        for (int page : {5000, 5002, 5003, 5011, 5014}) {
            ShowcaseFlow::Show(*creator, page);
            if (page == 5011) {
                QCoreApplication::sendPostedEvents();
                // After its posted start has run, the progress page receives 55 % with 600 seconds
                // left.
                creator->Page()->HandleMessage(orla::Message{MSG_PROGRESS, 55, 600, {}});
            }
            Save(*creator, prefix + QString::number(page) + ".png");
            ++pictures;
        }
    }
    creator->hide();
    // The creator's hidden language setting, with two languages in its menu.
    std::string defaultLanguage = "US";
    std::vector<std::string> menu = {"US", "JP"};
    mediant::OrlaLangSetting languageSetting(defaultLanguage, menu, nullptr);
    languageSetting.show();
    Save(languageSetting, out + "/creator_language_setting.png");
    languageSetting.hide();

    window->LogText("== SHOW DEBUG WINDOW ==");
    window->LogWindow()->resize(420, 260);
    window->LogWindow()->show();
    Save(*window->LogWindow(), out + "/log_window.png");
    window->ModeLabel()->SetModeText("Service Mode");
    window->ModeLabel()->show();
    Save(*window->ModeLabel(), out + "/mode_label.png");
    // The three added pictures are the language setting, the log window and the mode label.
    std::printf("%d pictures in %s\n", pictures + 3, out.toStdString().c_str());
    return 0;
}
