// The window layer on the offscreen platform: time from window creation to the first page painted, the
// median page switch (build, place, paint) and the process's peak resident memory, each against its target.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ShowcaseMachine.h"
#include "platform/Prompt.h"

using namespace orla::ui;

namespace {

void Report(const char* what, double value, double target, const char* unit) {
    std::printf("%-34s %8.1f %s   target %5.0f %s   %s\n", what, value, unit, target, unit,
                value <= target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    orla::SetSleeper([](std::chrono::milliseconds) {});
    ShowcaseMachine machine(QCoreApplication::applicationDirPath().toStdString());

    QElapsedTimer clock;
    clock.start();
    auto window = machine.Window();
    window->show();
    window->repaint();  // the first page is painted with its window
    const double firstPaint = clock.nsecsElapsed() / 1e6;

    const int pages[] = {5001, 5002, 5003, 5008, 5006};
    std::vector<double> switches;
    for (int round = 0; round < 40; ++round) {
        for (int page : pages) {
            clock.restart();
            ShowcaseFlow::Show(*window, page);
            window->repaint();
            switches.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::nth_element(switches.begin(), switches.begin() + switches.size() / 2, switches.end());
    const double medianSwitch = switches[switches.size() / 2];

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux

    Report("window created to first page painted", firstPaint, 300, "ms");
    Report("median page switch", medianSwitch, 16, "ms");
    Report("peak resident memory", peakMb, 80, "MB");
    return 0;
}
