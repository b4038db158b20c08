// Watches the machine's drive table and tells a window of every drive or medium that came or went, as the
// system's device-change notices do.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "Machine.h"
#include "Messages.h"

namespace orla {

constexpr unsigned kDeviceChangeMessage = 0x0219;
constexpr std::intptr_t kDeviceArrival = 0x8000;
constexpr std::intptr_t kDeviceRemoveComplete = 0x8004;
// In lParam: the change is a medium put into or taken out of a drive that stays.
constexpr std::intptr_t kMediaChangeFlag = 0x0001;

struct DriveState {
    DriveType type = DriveType::NoRootDir;
    bool medium = false;
    bool operator==(const DriveState&) const = default;
};
using DriveSnapshot = std::map<char, DriveState>;

// The drives of the machine as machine.ini says now; empty without a machine folder, none while the file
// cannot be used (the last good snapshot then stands).
std::optional<DriveSnapshot> TakeDriveSnapshot();

// The device-change messages that turn before into after, by letter: a drive that came is an arrival, one
// that went a removal (a changed type is both); a medium into or out of a remaining drive is an arrival or
// a removal with kMediaChangeFlag. The text is the drive letter ("E").
std::vector<Message> DeviceChanges(const DriveSnapshot& before, const DriveSnapshot& after);

// Posts DeviceChanges to the target each time machine.ini is written or replaced, from a thread of its
// own that ends when the watch is destroyed. Without a machine folder it does nothing.
class DeviceWatch {
  public:
    explicit DeviceWatch(MessageTarget& target);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

  private:
    void Run();

    MessageTarget& target_;
    int changes_ = -1;  // inotify descriptor on the machine folder
    int stop_ = -1;     // eventfd written when the watch goes
    DriveSnapshot last_;
    std::thread thread_;
};

}  // namespace orla
