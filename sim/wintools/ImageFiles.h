// Machine files and folders handed to wimlib, which takes host paths. Each is opened through the platform,
// never through a link leading out of the machine, and wimlib is given a path that reaches exactly the
// opened entry (HandlePath, or "." in a working folder), whatever is renamed or swapped in meanwhile.
#pragma once

#include <wimlib.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/Confinement.h"
#include "platform/Result.h"

namespace orla::sim {

// An existing file, opened for reading.
Result<UniqueFd> OpenMachineFile(std::string_view windowsPath);

// A file opened for writing, created or emptied.
Result<UniqueFd> CreateMachineFile(std::string_view windowsPath);

// A folder as a path handle; with create, the missing folders on the way are made.
Result<UniqueFd> OpenMachineFolder(std::string_view windowsPath, bool create);

struct WimFree {
    void operator()(WIMStruct* wim) const { wimlib_free(wim); }
};
using WimPtr = std::unique_ptr<WIMStruct, WimFree>;

// wimlib's text for one of its error codes.
std::string WimlibMessage(int code);

// Makes an opened folder the process's current folder while it lives, so that wimlib works in it as ".";
// the folder before is current again afterwards. Paths of the machine are resolved before, not inside.
class WorkingFolder {
  public:
    explicit WorkingFolder(int folderFd);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    // Empty when the folder was entered, else why not.
    const std::string& failure() const { return failure_; }

  private:
    UniqueFd previous_;
    std::string failure_;
};

}  // namespace orla::sim
