#include "sim/machine/MachineBuilder.h"

#include <cerrno>
#include <cstdio>

#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/Paths.h"

namespace orla::sim {

namespace fs = std::filesystem;

namespace {

// The names the stand-in tools are installed under in the system folder.
constexpr std::string_view kStandIns[] = {"cmd.exe",     "Redir.exe",  "xcopy.exe",  "msiexec.exe", "diskpart.exe",
                                          "drvload.exe", "cscript.exe", "attrib.exe", "EjectOdd.exe"};

struct DriveSpec {
    char letter;
    std::string_view type;
    std::string_view label;
    long long sizeMb;
};

fs::path AddDrive(IniFile& ini, const fs::path& folder, const DriveSpec& drive) {
    const std::string section = std::string("drive.") + drive.letter;
    const std::string path = std::string("drives/") + drive.letter;
    ini.Set(section, "type", drive.type);
    ini.Set(section, "path", path);
    ini.Set(section, "label", drive.label);
    ini.Set(section, "fs", "NTFS");
    ini.Set(section, "size_mb", std::to_string(drive.sizeMb));
    std::error_code ec;
    fs::create_directories(folder / path, ec);  // a failure shows when files are put there
    return folder / path;
}

Status CopyStandIns(const fs::path& system32) {
    const fs::path wintools = BuiltProgramsFolder() / "wintools";
    for (std::string_view name : kStandIns)
        if (Status copied = CopyHostFile(wintools, system32 / name); !copied) return copied;
    return Ok();
}

// The preinstallation environment on X: with the stand-in tools, and an empty system disk C:.
Status MakeBlank(IniFile& ini, const fs::path& folder) {
    ini.Set("system", "platform", "2");
    ini.Set("system", "major", "6");
    ini.Set("system", "minor", "0");
    ini.Set("env", "SystemDrive", "X:");
    ini.Set("env", "SystemRoot", "X:\\Windows");
    ini.Set("env", "Temp", "X:\\Temp");
    ini.Set("env", "ComSpec", "X:\\Windows\\System32\\cmd.exe");
    ini.Set("env", "Path", "X:\\Windows\\System32;X:\\Windows");
    const fs::path x = AddDrive(ini, folder, {'X', "ramdisk", "PE", 512});
    std::error_code ec;
    fs::create_directories(x / "Temp", ec);
    AddDrive(ini, folder, {'C', "fixed", "OS", 65536});
    return CopyStandIns(x / "Windows" / "System32");
}

}  // namespace

fs::path BuiltProgramsFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

Status CopyHostFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), ec.value()};
    return Ok();
}

Status CreateMachine(const fs::path& folder, const CreateOptions& options) {
    std::error_code ec;
    if (fs::exists(folder / "machine.ini", ec)) return Error{"a machine exists already in " + folder.string(), EEXIST};
    if (options.layout != "blank" && options.layout != "launcher")
        return Error{"unknown layout '" + options.layout + "' (blank, launcher)", EINVAL};
    fs::create_directories(folder, ec);
    if (ec) return Error{"cannot create " + folder.string() + ": " + ec.message(), ec.value()};
    Status made = Ok();
    Status written = UpdateMachineFile(folder, [&](IniFile& ini) { made = MakeBlank(ini, folder); });
    if (!written) return written;
    if (!made) return made;
    if (options.layout == "launcher") {
        // The launcher's package, and the launcher beside it once it is built.
        const fs::path kit = folder / "drives" / "C" / "Program Files" / "Kit";
        fs::create_directories(kit, ec);
        FILE* package = std::fopen((kit / "Mavrel.msi").c_str(), "wb");
        if (!package) return Error{"cannot write " + (kit / "Mavrel.msi").string(), errno};
        std::fputs("Mavrel package\r\n", package);
        std::fclose(package);
        if (fs::exists(BuiltProgramsFolder() / "Starlo", ec))
            return InstallProgram("Starlo", "C:\\Program Files\\Kit\\Starlo.exe");
    }
    return Ok();
}

Status InstallProgram(const std::string& program, std::string_view windowsPath) {
    const fs::path source = BuiltProgramsFolder() / program;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return Error{"no built program " + source.string(), ENOENT};
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    if (Status copied = CopyHostFile(source, *target); !copied) return copied;
    return CopyHostFile(BuiltProgramsFolder() / "wintools", target->parent_path() / "Redir.exe");
}

}  // namespace orla::sim
