// machine.ini on disk: read whole or not at all, rewritten under a lock through a flushed new file, and the
// events.log beside it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Machine.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMachineFile = "machine.ini";
// Every query reads the file afresh; anything this large is no machine file.
constexpr std::size_t kLargestMachineFile = 1 << 20;

Error SystemError(const std::string& what, int code) {
    return Error{what + ": " + std::strerror(code), code};
}

// A file descriptor closed on every way out; closing the lock file releases the lock.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, for the error a delayed write reports only here.
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

Result<Descriptor> LockMachine(const fs::path& folder) {
    const fs::path path = folder / "machine.ini.lock";
    Descriptor lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.get() < 0) return SystemError("cannot open " + path.string(), errno);
    int rc;
    while ((rc = ::flock(lock.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) return SystemError("cannot lock " + path.string(), errno);
    return lock;
}

Result<std::string> ReadMachineText(const fs::path& folder) {
    const fs::path path = folder / kMachineFile;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return SystemError("cannot read " + path.string(), errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return SystemError("cannot read " + path.string(), errno);
    if (!S_ISREG(info.st_mode)) return Error{"cannot read " + path.string() + ": it is not a file", EINVAL};
    std::string text;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError("cannot read " + path.string(), errno);
        if (n == 0) return text;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kLargestMachineFile)
            return Error{path.string() + " is larger than 1 MiB: no machine file is that long", EFBIG};
    }
}

Status WriteFlushed(const fs::path& path, std::string_view text) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0) return SystemError("cannot write " + path.string(), errno);
    while (!text.empty()) {
        const ssize_t n = ::write(file.get(), text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError("cannot write " + path.string(), errno);
        text.remove_prefix(static_cast<size_t>(n));
    }
    if (::fsync(file.get()) != 0) return SystemError("cannot flush " + path.string() + " to disk", errno);
    if (file.Close() != 0) return SystemError("cannot write " + path.string(), errno);
    return Ok();
}

// Puts text in place of machine.ini: a new file beside it, flushed to disk and renamed over the old one, then
// the folder flushed so that the rename outlives a crash. Until the rename the old file is untouched.
Status ReplaceMachineText(const fs::path& folder, std::string_view text) {
    const fs::path target = folder / kMachineFile;
    const fs::path temp = folder / ("machine.ini.new." + std::to_string(::getpid()));
    Status written = WriteFlushed(temp, text);
    if (written && std::rename(temp.c_str(), target.c_str()) != 0)
        written = SystemError("cannot replace " + target.string(), errno);
    if (!written) {
        ::unlink(temp.c_str());
        return written;
    }
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        return SystemError(
            "machine.ini is replaced, but its folder " + folder.string() + " cannot be flushed to disk",
            errno);
    return Ok();
}

// Whether the file's drives, disks and numbers read as a machine in the folder.
Status CheckUsable(const fs::path& folder, IniFile ini) {
    MachineState machine;
    machine.kind = MachineKind::Folder;
    machine.folder = folder;
    machine.ini = std::move(ini);
    return ReadMachineParts(machine);
}

// Writes the file, first checking the text as the next reader will see it, with its own line numbers.
Status WriteMachineFile(const fs::path& folder, const IniFile& ini, bool mustBeUsable) {
    const std::string text = ini.Serialize();
    Result<IniFile> reread = IniFile::Parse(text);
    if (!reread) return Error{"the new machine.ini would not read back: " + reread.error().message, EINVAL};
    if (mustBeUsable)
        if (Status usable = CheckUsable(folder, std::move(*reread)); !usable) return usable;
    return ReplaceMachineText(folder, text);
}

}  // namespace

Result<IniFile> ReadMachineFile(const fs::path& folder) {
    Result<std::string> text = ReadMachineText(folder);
    if (!text) return text.error();
    Result<IniFile> ini = IniFile::Parse(*text);
    if (!ini) return Error{"machine.ini " + ini.error().message, ini.error().code};
    return ini;
}

Status UpdateMachineFile(const fs::path& folder, const std::function<void(IniFile&)>& change) {
    Result<Descriptor> lock = LockMachine(folder);
    if (!lock) return lock.error();
    Result<IniFile> ini = ReadMachineFile(folder);
    if (!ini) return ini.error();
    // A file that is wrong already may be mended bit by bit; a usable one is never spoilt.
    const bool wasUsable = CheckUsable(folder, *ini).ok();
    change(*ini);
    return WriteMachineFile(folder, *ini, wasUsable);
}

Status CreateMachineFile(const fs::path& folder, const IniFile& ini) {
    Result<Descriptor> lock = LockMachine(folder);
    if (!lock) return lock.error();
    struct stat info {};
    if (::lstat((folder / kMachineFile).c_str(), &info) == 0)
        return Error{"a machine exists already in " + folder.string(), EEXIST};
    return WriteMachineFile(folder, ini, true);
}

Status AppendMachineEvent(const fs::path& folder, std::string_view tool, std::string_view what) {
    if (folder.empty()) return Ok();
    // One write of a whole line with O_APPEND keeps lines from concurrent tools apart.
    const std::string line = EscapeControlCharacters(tool) + ": " + EscapeControlCharacters(what) + "\n";
    const fs::path path = folder / "events.log";
    Descriptor log(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (log.get() < 0) return SystemError("cannot open " + path.string(), errno);
    const ssize_t written = ::write(log.get(), line.data(), line.size());
    if (written < 0) return SystemError("cannot write " + path.string(), errno);
    if (static_cast<size_t>(written) != line.size())
        return Error{"cannot write " + path.string() + ": disk full", ENOSPC};
    return Ok();
}

}  // namespace orla
