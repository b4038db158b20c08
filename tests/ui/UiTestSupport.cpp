/*
 * Helpers for the UI tests. They run the event loop until a condition holds or 20 seconds pass,
 * and keep every posted Message a sink receives. They also write language files as UTF-16LE on a
 * small one-drive machine that ORLA_MACHINE names for the helper's lifetime, and swap the sleeper
 * for one that only records each pause.
 */
#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <filesystem>

#include "platform/Prompt.h"
#include "wizardlib/ui/QtMessageTarget.h"

namespace orla::test {

bool ProcessEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // Each pass handles events for at most 10 ms, so the condition is checked again often.
        if (clock.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ProcessPostedEvents() {
    // Posted events are delivered first, then whatever they queued is processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool MessageSink::event(QEvent* event) {
    // Events that carry no Message go on to QObject's usual handling.
    if (const Message* message = ui::PostedMessage(event)) {
        received.push_back(*message);
        return true;
    }
    return QObject::event(event);
}

std::string Utf16Le(const std::string& text) {
    std::string bytes;
    // Each UTF-16 unit is written low byte first, with no byte-order mark, so "A" becomes 0x41
    // 0x00.
    for (char16_t c : QString::fromStdString(text).toStdU16String()) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

LanguageMachine::LanguageMachine() {
    std::filesystem::create_directories(dir_ / "drives/X/Kit/Lang");
    // The smallest machine.ini needed: one ramdisk drive X stored at drives/X inside the temporary
    // folder.
    WriteFile(dir_ / "machine.ini", "[drive.X]\ntype = ramdisk\npath = drives/X\n");
    // machine_ is declared after dir_, so it is destroyed first and restores ORLA_MACHINE before
    // the folder goes away.
    machine_ = std::make_unique<ScopedMachine>(dir_.path());
}

LanguageMachine::~LanguageMachine() = default;

void LanguageMachine::Language(const std::string& code, const std::map<int, std::string>& items) const {
    std::string text = "[Texts]\r\n";  // the first line is no entry: a byte-order mark would spoil it
    for (const auto& [item, value] : items) {
        char name[16];
        std::snprintf(name, sizeof name, "Item%02d=", item);
        text += name + value + "\r\n";
    }
    WriteFile(dir_ / ("drives/X/Kit/Lang/Mavrel_" + code + ".ini"), Utf16Le(text));
}

std::unique_ptr<OrlaResStrManager> LanguageMachine::Texts(const std::vector<std::string>& codes,
                                                          const std::string& current) const {
    auto texts = std::make_unique<OrlaResStrManager>(codes, "X:\\Kit\\");
    texts->SetLanguage(current);
    return texts;
}

InstantSleep::InstantSleep() {
    // The sleeper records each pause instead of waiting.
    SetSleeper([this](std::chrono::milliseconds pause) { pauses.push_back(pause); });
}

// An empty sleeper is put back when the object ends.
InstantSleep::~InstantSleep() { SetSleeper({}); }

}  // namespace orla::test
