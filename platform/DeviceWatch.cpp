/*
 * Turns writes to machine.ini into device-change messages. The constructor watches the machine
 * folder with inotify, makes an eventfd to stop on, takes a first snapshot and only then starts
 * Run on its own thread. Run waits on both descriptors and drains the events. When machine.ini may
 * have changed, it takes a new snapshot, posts the DeviceChanges from last_ to it and keeps it.
 * last_ is written by the constructor before the thread starts and by Run afterwards only. The
 * destructor signals the eventfd, joins, then closes both descriptors.
 */
#include "DeviceWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orla {

namespace {

Message Change(std::intptr_t event, std::intptr_t flags, char letter) {
    return Message{kDeviceChangeMessage, event, flags, std::string(1, letter)};
}

// True when a read of inotify events names machine.ini (written in place or renamed over).
bool NamesMachineFile(const char* events, ssize_t length) {
    for (ssize_t at = 0; at < length;) {
        // Events vary in length: each header is followed by len bytes of null-padded name.
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        // A full queue dropped events: one of them may have been machine.ini's.
        if (event->mask & IN_Q_OVERFLOW) return true;
        if (event->len > 0 && std::strcmp(event->name, "machine.ini") == 0) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return false;
}

}  // namespace

std::optional<DriveSnapshot> TakeDriveSnapshot() {
    DriveSnapshot snapshot;
    const MachineState machine = LoadMachine();
    // Any machine other than a folder gives an empty snapshot even if it carries an error; only a
    // folder machine whose file cannot be used gives none.
    if (machine.kind != MachineKind::Folder) return snapshot;
    if (machine.error) return std::nullopt;
    // Only type and medium are kept, so a change of label alone posts nothing.
    for (const auto& [letter, drive] : machine.drives) snapshot[letter] = {drive.type, drive.hasMedium};
    return snapshot;
}

std::vector<Message> DeviceChanges(const DriveSnapshot& before, const DriveSnapshot& after) {
    std::vector<Message> changes;
    // Letters go A to Z, so the messages come in letter order, a removal before an arrival for one
    // letter. A snapshot key outside A–Z never yields a message.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto was = before.find(letter);
        auto is = after.find(letter);
        const bool existed = was != before.end(), exists = is != after.end();
        if (existed && exists && was->second.type == is->second.type) {
            // Example: D keeps its type and gains a medium: one arrival with kMediaChangeFlag. If
            // E's type changes instead, it gets a removal then an arrival, both with flags 0.
            if (was->second.medium != is->second.medium)
                changes.push_back(Change(is->second.medium ? kDeviceArrival : kDeviceRemoveComplete,
                                         kMediaChangeFlag, letter));
            continue;
        }
        if (existed) changes.push_back(Change(kDeviceRemoveComplete, 0, letter));
        if (exists) changes.push_back(Change(kDeviceArrival, 0, letter));
    }
    return changes;
}

DeviceWatch::DeviceWatch(MessageTarget& target) : target_(target) {
    const std::filesystem::path folder = MachineFolder();
    if (folder.empty()) return;
    // Non-blocking, so Run's read loop ends with an error once the queue is empty instead of
    // waiting.
    changes_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The watch comes before the first snapshot, so no change falls between the two.
    if (changes_ < 0 || stop_ < 0 ||
        inotify_add_watch(changes_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0) {
        // On any failure both descriptors are closed and set to -1 and no thread starts, so the
        // destructor has nothing to join or close.
        if (changes_ >= 0) close(changes_);
        if (stop_ >= 0) close(stop_);
        changes_ = stop_ = -1;
        return;
    }
    // An unusable first snapshot starts from no drives, so the first good one reports every drive
    // as an arrival.
    last_ = TakeDriveSnapshot().value_or(DriveSnapshot{});
    thread_ = std::thread([this] { Run(); });
}

DeviceWatch::~DeviceWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(stop_, &one, sizeof one);
        thread_.join();
    }
    if (changes_ >= 0) close(changes_);
    if (stop_ >= 0) close(stop_);
}

void DeviceWatch::Run() {
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd waits[] = {{changes_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stopping is checked before the events are read, so changes still queued at shutdown are
        // not posted.
        if (waits[1].revents) return;
        bool changed = false;
        for (ssize_t got; (got = read(changes_, events, sizeof events)) > 0;)
            changed = NamesMachineFile(events, got) || changed;
        if (!changed) continue;
        std::optional<DriveSnapshot> now = TakeDriveSnapshot();
        // With the file unusable, last_ stays, and the next good snapshot is compared with the
        // last good one.
        if (!now) continue;
        for (Message& change : DeviceChanges(last_, *now)) target_.Post(std::move(change));
        last_ = std::move(*now);
    }
}

}  // namespace orla
