#include "sim/machine/Layouts.h"

#include <cerrno>
#include <functional>
#include <initializer_list>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "sim/machine/MachineParts.h"

namespace orla::sim {

namespace fs = std::filesystem;

namespace {

constexpr int kBatteryOnMains = 2;
constexpr int kSolidState = 1;
constexpr int kRotating = 5400;

Status RunSteps(std::initializer_list<std::function<Status()>> steps) {
    for (const auto& step : steps)
        if (Status done = step(); !done) return done;
    return Ok();
}

Status AddIdentity(IniFile& ini, const fs::path& folder, const CreateOptions& options) {
    if (options.battery) AddBattery(ini, kBatteryOnMains);
    return AddFirmware(ini, folder, options.identity, options.baseboard);
}

// The language list as the preinstalled system reports its languages.
std::string LanguageList(const std::vector<std::string>& languages) {
    std::string text = "Installed languages:\nThe installed languages are:\n";
    for (const std::string& language : languages) {
        text += "    " + language + "\n        Type: Fully localized language.\n";
        if (language != "en-US") text += "        Fallback Languages en-US\n";
    }
    return text + "The default system UI language is: en-US\n";
}

// A program of the kit at its place, once it is built (the sim is built before the programs may be).
Status InstallBuilt(const std::string& program, std::string_view windowsPath) {
    std::error_code ec;
    if (!fs::exists(BuiltProgramsFolder() / program, ec)) return Ok();
    return InstallProgram(program, windowsPath);
}

// --- blank: the preinstallation environment on X: and an empty system disk C:.

Status ConfigureBlank(IniFile& ini, const fs::path& folder, const CreateOptions&) {
    SetSystem(ini, 'X');
    AddDrive(ini, folder, {'X', "ramdisk", "PE", 512});
    AddDrive(ini, folder, {'C', "fixed", "OS", 65536});
    return Ok();
}

Status PopulatePreinstallation() {
    return RunSteps(
        {[] { return InstallStandIns("X:\\Windows\\System32"); }, [] { return MakeFolder("X:\\Temp"); }});
}

Status PopulateBlank(const CreateOptions&) { return PopulatePreinstallation(); }

// --- launcher: blank, with the launcher's package and the launcher beside it once it is built.

Status PopulateLauncher(const CreateOptions&) {
    return RunSteps({
        [] { return PopulatePreinstallation(); },
        [] { return WriteText("C:\\Program Files\\Kit\\Mavrel.msi", "Mavrel package\n"); },
        [] { return InstallBuilt("Starlo", "C:\\Program Files\\Kit\\Starlo.exe"); },
    });
}

// --- restore: the preinstallation environment booted from a recovery stick E:, internal disks to restore to.

// The tools folder of the stick, which the restore copies to X:\KOLA-TOOL at start-up.
std::string UpSizeIni(long long megabytes) { return "[UPSIZE]\n" + std::to_string(megabytes) + "\n"; }

constexpr std::string_view kRemoveLetterZ = "SELECT VOLUME=Z\nREMOVE LETTER=Z\nEXIT\n";
constexpr std::string_view kRunTk2 = "@ECHO OFF\nREM First-boot tasks of the restored system.\nEXIT /B 0\n";
constexpr std::string_view kMarkMedia = "' Marks the recovery media as used once the restored system starts.\n"
                                        "Option Explicit\nWScript.Quit 0\n";
constexpr std::string_view kReadWriteIni = "' RWINI.VBS write FILE SECTION VALUE KEY: writes KEY=VALUE into [SECTION].\n"
                                           "Option Explicit\n";
constexpr std::string_view kDiskOrder = "' Creates %SystemDrive%\\HD_SWAP.FLG when the system disk is disk 1.\n"
                                        "Option Explicit\n";

Status ConfigureRestore(IniFile& ini, const fs::path& folder, const CreateOptions& options) {
    if (options.mode != "RP" && options.mode != "SSRD" && options.mode != "UCRD")
        return Error{"unknown media mode '" + options.mode + "' (RP, SSRD, UCRD)", EINVAL};
    if (options.systemDisk != 0 && options.systemDisk != 1)
        return Error{"the system disk is disk 0 or disk 1", EINVAL};
    // With the system disk as disk 1 the firmware counts the stick first, so disk 0 is the stick and
    // there is no place for a second internal disk.
    if (options.systemDisk == 1 && options.secondDisk)
        return Error{"a second internal disk needs the system disk as disk 0", EINVAL};
    SetSystem(ini, 'X');
    ini.Set("system", "system_disk", std::to_string(options.systemDisk));
    AddDrive(ini, folder, {'X', "ramdisk", "PE", 512});
    AddDrive(ini, folder, {'E', "removable", "RECOVERY", options.stickMb});
    const long long diskMb = options.diskGb * 1024;
    const DiskSpec system{options.systemDisk, diskMb, options.ssd ? kSolidState : kRotating};
    return RunSteps({
        [&] { return AddDisk(ini, folder, system); },
        [&] { return options.secondDisk ? AddDisk(ini, folder, {1, diskMb, kRotating}) : Ok(); },
        [&] {
            return options.systemDisk == 1 ? AddDisk(ini, folder, {0, options.stickMb, 0, true}) : Ok();
        },
        [&] { return AddIdentity(ini, folder, options); },
    });
}

Status PopulateRestore(const CreateOptions& options) {
    return RunSteps({
        [] { return PopulatePreinstallation(); },
        [] {
            return WriteText("X:\\Windows\\inf\\battery.inf",
                             "[Version]\nSignature=\"$Windows NT$\"\nClass=Battery\n");
        },
        [] { return WriteText("E:\\PRELOAD\\MARK.MD5", "Mavrel \n"); },
        [&] { return WriteText("E:\\PRELOAD\\Lang.List", LanguageList(options.languages)); },
        [] { return WriteText("E:\\PRELOAD\\SSRD.dat", "[Preload]\nNumberOfDiscs=1\n"); },
        [&] { return WriteText("E:\\PRELOAD\\Mode_" + options.mode + ".FLG", "FLAG \n"); },
        [&] { return WriteText("E:\\PRELOAD\\UPSIZE.cmd", "SET UP_SIZE=" + std::to_string(options.upSizeMb) + "\n"); },
        [&] { return WriteWim("E:\\PRELOAD\\BASE.WIM", WimKind::System, options.wimMb); },
        [] { return WriteText("E:\\TOOL\\RmLetterZ.sp", kRemoveLetterZ); },
        [&] { return WriteText("E:\\TOOL\\UPSIZE.INI", UpSizeIni(options.upSizeMb)); },
        [] { return WriteText("E:\\TOOL\\RunTK2.cmd", kRunTk2); },
        [] { return WriteText("E:\\TOOL\\MRKORLACD.vbs", kMarkMedia); },
        [] { return WriteText("E:\\TOOL\\RWINI.VBS", kReadWriteIni); },
        [] { return WriteText("E:\\TOOL\\MBRINST.VBS", kDiskOrder); },
        [] { return InstallStandIn("E:\\TOOL\\Image.exe"); },
        [] { return WriteText("E:\\BOOT\\BCD", "boot configuration\n"); },
        [] { return WriteText("E:\\EFI\\Boot\\bootx64.efi", "efi loader\n"); },
        [&] { return WriteWim("E:\\SOURCES\\BOOT.WIM", WimKind::Boot64, options.wimMb); },
        [] { return WriteText("E:\\bootmgr", "boot manager\n"); },
        // The preinstallation environment carries the restore program in its tools folder.
        [] { return InstallBuilt("Revald", "X:\\KOLA-TOOL\\Revald.exe"); },
    });
}

// --- creator: the installed system on C:, the recovery partition, an empty USB stick, an empty optical
// drive.

// The boot files live on a partition of their own when the recovery partition carries the data label.
bool SeparateToolsPartition(const CreateOptions& options) {
    return ToUpperAscii(options.recoveryLabel) == "RECOVERY_DATA";
}

Status ConfigureCreator(IniFile& ini, const fs::path& folder, const CreateOptions& options) {
    SetSystem(ini, 'C');
    AddDrive(ini, folder, {'C', "fixed", "OS", 65536});
    AddDrive(ini, folder, {'D', "fixed", options.recoveryLabel, 20480});
    AddDrive(ini, folder, {'E', "removable", "USB DISK", options.stickMb});
    if (SeparateToolsPartition(options)) AddDrive(ini, folder, {'F', "fixed", "RECOVERY_TOOL", 1024});
    AddDrive(ini, folder, {'G', "cdrom", "", 0, false});
    return AddIdentity(ini, folder, options);
}

Status PopulateCreator(const CreateOptions& options) {
    const std::string tools = SeparateToolsPartition(options) ? "F:" : "D:";
    return RunSteps({
        [] { return InstallStandIns("C:\\Windows\\System32"); },
        [] { return MakeFolder("C:\\Temp"); },
        [&] { return WriteWim("D:\\Preload\\Base.wim", WimKind::System, options.wimMb); },
        [&] {
            return WriteWim(tools + "\\SOURCES\\boot.wim", options.boot32 ? WimKind::Boot32 : WimKind::Boot64,
                            options.wimMb);
        },
        [&] { return WriteText(tools + "\\BOOT\\BCD", "boot configuration\n"); },
        [&] { return WriteText(tools + "\\bootmgr", "boot manager\n"); },
        [&] { return SetAttributes(tools + "\\bootmgr", attrib::kHidden | attrib::kSystem); },
    });
}

constexpr Layout kLayouts[] = {
    {"blank", ConfigureBlank, PopulateBlank},
    {"launcher", ConfigureBlank, PopulateLauncher},
    {"restore", ConfigureRestore, PopulateRestore},
    {"creator", ConfigureCreator, PopulateCreator},
};

}  // namespace

const Layout* FindLayout(std::string_view name) {
    for (const Layout& layout : kLayouts)
        if (layout.name == name) return &layout;
    return nullptr;
}

std::string LayoutNames() {
    std::string names;
    for (const Layout& layout : kLayouts) names += (names.empty() ? "" : ", ") + std::string(layout.name);
    return names;
}

Status BuildLayout(const Layout& layout, const fs::path& folder, const CreateOptions& options) {
    IniFile ini;
    if (Status configured = layout.configure(ini, folder, options); !configured) return configured;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Error{"cannot create " + folder.string() + ": " + ec.message(), ec.value()};
    if (Status written = CreateMachineFile(folder, ini); !written) return written;
    return layout.populate(options);
}

}  // namespace orla::sim
