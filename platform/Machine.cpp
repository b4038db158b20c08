#include "Machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orla {

namespace {

constexpr const char* kMachineFile = "machine.ini";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<int> OptionalInt(const IniFile& ini, const std::string& section, const char* key) {
    if (!ini.Get(section, key)) return std::nullopt;
    return static_cast<int>(ini.GetInt(section, key, 0));
}

void ReadDrives(MachineState& machine) {
    for (const std::string& section : machine.ini.SectionsWithPrefix("drive.")) {
        if (section.size() != 7 || !std::isalpha(static_cast<unsigned char>(section[6]))) continue;
        DriveInfo drive;
        drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(section[6])));
        drive.type = ParseDriveType(machine.ini.GetOr(section, "type", "fixed"));
        drive.hostPath = machine.folder / machine.ini.GetOr(section, "path", std::string("drives/") + drive.letter);
        drive.label = machine.ini.GetOr(section, "label", "");
        drive.fileSystem = machine.ini.GetOr(section, "fs", "NTFS");
        if (machine.ini.Get(section, "size_mb")) drive.sizeMb = machine.ini.GetInt(section, "size_mb", 0);
        drive.hasMedium = machine.ini.GetInt(section, "media", 1) != 0;
        drive.disk = OptionalInt(machine.ini, section, "disk");
        drive.partition = OptionalInt(machine.ini, section, "partition");
        machine.drives[drive.letter] = drive;
    }
}

void ReadDisks(MachineState& machine) {
    for (const std::string& section : machine.ini.SectionsWithPrefix("disk.")) {
        const std::string number = section.substr(5);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        DiskInfo disk;
        disk.number = std::stoi(number);
        auto image = machine.ini.Get(section, "image");
        if (!image) continue;
        std::filesystem::path imagePath(*image);
        disk.image = imagePath.is_absolute() ? imagePath : machine.folder / imagePath;
        disk.removable = EqualsNoCase(machine.ini.GetOr(section, "media", "fixed"), "removable");
        disk.rotation = static_cast<int>(machine.ini.GetInt(section, "rotation", 0));
        machine.disks[disk.number] = disk;
    }
}

}  // namespace

DriveType ParseDriveType(std::string_view name) {
    static const std::pair<const char*, DriveType> kTypes[] = {
        {"fixed", DriveType::Fixed},   {"removable", DriveType::Removable}, {"cdrom", DriveType::Cdrom},
        {"remote", DriveType::Remote}, {"ramdisk", DriveType::Ramdisk},
    };
    for (const auto& [text, type] : kTypes)
        if (EqualsNoCase(name, text)) return type;
    return DriveType::Unknown;
}

std::string_view DriveTypeName(DriveType type) {
    switch (type) {
        case DriveType::Fixed: return "fixed";
        case DriveType::Removable: return "removable";
        case DriveType::Cdrom: return "cdrom";
        case DriveType::Remote: return "remote";
        case DriveType::Ramdisk: return "ramdisk";
        case DriveType::NoRootDir: return "none";
        case DriveType::Unknown: break;
    }
    return "unknown";
}

MachineState LoadMachine() {
    MachineState machine;
    const char* name = std::getenv("ORLA_MACHINE");
    if (!name || !*name) return machine;
    if (std::string_view(name) == "host") {
        machine.kind = MachineKind::Host;
        return machine;
    }
    machine.kind = MachineKind::Folder;
    machine.folder = std::filesystem::absolute(name).lexically_normal();
    machine.ini = IniFile::Parse(ReadText(machine.folder / kMachineFile));
    ReadDrives(machine);
    ReadDisks(machine);
    return machine;
}

std::filesystem::path MachineFolder() {
    const char* name = std::getenv("ORLA_MACHINE");
    if (!name || !*name || std::string_view(name) == "host") return {};
    return std::filesystem::absolute(name).lexically_normal();
}

Status UpdateMachineFile(const std::filesystem::path& folder, const std::function<void(IniFile&)>& change) {
    const std::filesystem::path lockPath = folder / "machine.ini.lock";
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return Error{"cannot open " + lockPath.string(), errno};
    if (::flock(lock, LOCK_EX) != 0) {
        int code = errno;
        ::close(lock);
        return Error{"cannot lock " + lockPath.string(), code};
    }
    IniFile ini = IniFile::Parse(ReadText(folder / kMachineFile));
    change(ini);
    const std::filesystem::path temp = folder / ("machine.ini.new." + std::to_string(::getpid()));
    Status result = Ok();
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ini.Serialize();
        out.flush();
        if (!out) result = Error{"cannot write " + temp.string(), errno};
    }
    if (result && std::rename(temp.c_str(), (folder / kMachineFile).c_str()) != 0)
        result = Error{"cannot replace machine.ini in " + folder.string(), errno};
    if (!result) std::filesystem::remove(temp);
    ::close(lock);  // releases the lock
    return result;
}

void AppendMachineEvent(const std::filesystem::path& folder, std::string_view tool, std::string_view what) {
    if (folder.empty()) return;
    // One write of a whole line with O_APPEND keeps lines from concurrent tools apart.
    std::string line = std::string(tool) + ": " + std::string(what) + "\n";
    int fd = ::open((folder / "events.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

void WarnNoMachine() {
    static std::atomic<bool> warned{false};
    if (warned.exchange(true)) return;
    std::fputs("No machine chosen: set ORLA_MACHINE to a machine folder (made with orla-machine), "
               "or to 'host' for this computer's own disks.\n",
               stderr);
}

}  // namespace orla
