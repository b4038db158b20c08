#include "sim/machine/Layouts.h"

#include <cerrno>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "sim/machine/MachineParts.h"
#include "sim/machine/StickImport.h"
#include "sim/wintools/DiskpartTable.h"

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

// The recovery media's description files, on the stick a restore starts from and on a recovery disc.
constexpr std::string_view kMediaMark = "Mavrel \n";
constexpr std::string_view kOneDisc = "[Preload]\nNumberOfDiscs=1\n";

// The restore's tool scripts: the stick's TOOL folder, which the restore copies to X:\KOLA-TOOL at start-up,
// and the creator's Script folder, which it puts into the boot image's Kola-Tool.
std::string UpSizeIni(long long megabytes) { return "[UPSIZE]\n" + std::to_string(megabytes) + "\n"; }

constexpr std::string_view kRemoveLetterZ = "SELECT VOLUME=Z\nREMOVE LETTER=Z\nEXIT\n";
constexpr std::string_view kRunTk2 = "@ECHO OFF\nREM First-boot tasks of the restored system.\nEXIT /B 0\n";
constexpr std::string_view kMarkMedia =
    "' Marks the recovery media as used once the restored system starts.\n"
    "Option Explicit\nWScript.Quit 0\n";
constexpr std::string_view kReadWriteIni =
    "' RWINI.VBS write FILE SECTION VALUE KEY: writes KEY=VALUE into [SECTION].\n"
    "Option Explicit\n";
constexpr std::string_view kDiskOrder =
    "' Creates %SystemDrive%\\HD_SWAP.FLG when the system disk is disk 1.\n"
    "Option Explicit\n";

Status WriteToolScripts(const std::string& folder, long long upSizeMb) {
    return RunSteps({
        [&] { return WriteText(folder + "\\RmLetterZ.sp", kRemoveLetterZ); },
        [&] { return WriteText(folder + "\\UPSIZE.INI", UpSizeIni(upSizeMb)); },
        [&] { return WriteText(folder + "\\RunTK2.cmd", kRunTk2); },
        [&] { return WriteText(folder + "\\MRKORLACD.vbs", kMarkMedia); },
        [&] { return WriteText(folder + "\\RWINI.VBS", kReadWriteIni); },
        [&] { return WriteText(folder + "\\MBRINST.VBS", kDiskOrder); },
    });
}

Status ConfigureRestore(IniFile& ini, const fs::path& folder, const CreateOptions& options) {
    if (options.mode != "RP" && options.mode != "SSRD" && options.mode != "UCRD")
        return Error{"unknown media mode '" + options.mode + "' (RP, SSRD, UCRD)", EINVAL};
    if (options.systemDisk != 0 && options.systemDisk != 1)
        return Error{"the system disk is disk 0 or disk 1", EINVAL};
    // With the system disk as disk 1 the firmware counts the stick first, so disk 0 is the stick and
    // there is no place for a second internal disk.
    if (options.systemDisk == 1 && options.secondDisk)
        return Error{"a second internal disk needs the system disk as disk 0", EINVAL};
    // A stick built on a creator machine keeps what that machine's drive record says of it.
    std::optional<StickSource> stick;
    if (!options.fromStick.empty()) {
        Result<StickSource> found = FindStick(options.fromStick, options.stickLetter);
        if (!found) return found.error();
        stick = *found;
    }
    const long long stickMb = stick ? stick->sizeMb : options.stickMb;
    SetSystem(ini, 'X');
    ini.Set("system", "system_disk", std::to_string(options.systemDisk));
    AddDrive(ini, folder, {'X', "ramdisk", "PE", 512});
    if (stick)
        AddDrive(ini, folder, {'E', "removable", stick->label, stickMb, true, stick->fileSystem});
    else
        AddDrive(ini, folder, {'E', "removable", "RECOVERY", stickMb});
    const long long diskMb = options.diskGb * 1024;
    const DiskSpec system{options.systemDisk, diskMb, options.ssd ? kSolidState : kRotating};
    return RunSteps({
        [&] { return AddDisk(ini, folder, system); },
        [&] {
            return options.secondDisk ? AddDisk(ini, folder, {1, diskMb, kRotating}) : Ok();
        },
        [&] {
            return options.systemDisk == 1 ? AddDisk(ini, folder, {0, stickMb, 0, true}) : Ok();
        },
        [&] { return AddIdentity(ini, folder, options); },
    });
}

Status PopulateRestore(const CreateOptions& options) {
    return RunSteps({
        [] { return PopulatePreinstallation(); },
        [] { return WriteText("X:\\Windows\\inf\\battery.inf", kBatteryInfText); },
        [] { return WriteText("E:\\PRELOAD\\MARK.MD5", kMediaMark); },
        [&] { return WriteText("E:\\PRELOAD\\Lang.List", LanguageList(options.languages)); },
        [] { return WriteText("E:\\PRELOAD\\SSRD.dat", kOneDisc); },
        [&] { return WriteText("E:\\PRELOAD\\Mode_" + options.mode + ".FLG", "FLAG \n"); },
        [&] {
            return WriteText("E:\\PRELOAD\\UPSIZE.cmd",
                             "SET UP_SIZE=" + std::to_string(options.upSizeMb) + "\n");
        },
        [&] { return WriteWim("E:\\PRELOAD\\BASE.WIM", WimKind::System, options.wimMb); },
        [&] { return WriteToolScripts("E:\\TOOL", options.upSizeMb); },
        [] { return InstallStandIn("E:\\TOOL\\Image.exe"); },
        [] { return WriteText("E:\\BOOT\\BCD", "boot configuration\n"); },
        [] { return WriteText("E:\\EFI\\Boot\\bootx64.efi", "efi loader\n"); },
        [&] { return WriteWim("E:\\SOURCES\\BOOT.WIM", WimKind::Boot64, options.wimMb); },
        [] { return WriteText("E:\\bootmgr", "boot manager\n"); },
        // The preinstallation environment carries the restore program in its tools folder.
        [] { return InstallBuilt("Revald", "X:\\KOLA-TOOL\\Revald.exe"); },
    });
}

// A restore machine booted from a stick that a creator built: the stick's files on E:, and X: holding what
// its boot image holds (the restore program and the tools come from there), nothing else.
Status PopulateRestoreFromStick(const CreateOptions& options) {
    Result<StickSource> stick = FindStick(options.fromStick, options.stickLetter);
    if (!stick) return stick.error();
    Result<fs::path> stickFiles = ResolvePath("E:\\");
    if (!stickFiles) return stickFiles.error();
    Result<fs::path> system = ResolvePath("X:\\");
    if (!system) return system.error();
    if (Status copied = CopyStickFiles(stick->files, *stickFiles); !copied) return copied;
    return ApplyBootImage(stick->bootImage, *system);
}

Status PopulateRestoreLayout(const CreateOptions& options) {
    return options.fromStick.empty() ? PopulateRestore(options) : PopulateRestoreFromStick(options);
}

// --- creator: the installed system on C:, the recovery partitions, a USB stick, an optical drive.

constexpr std::string_view kCreatorFolder = "C:\\Program Files\\Kit\\Creator";
// The preinstallation environment's start-up file, which the creator adds to the boot image's System32: it
// starts the restore program from the tools folder the creator fills.
constexpr std::string_view kShellLaunch = "[LaunchApps]\n%SystemDrive%\\Kola-Tool\\Revald.exe\n";
constexpr long long kDiscMb = 4482;

// The boot files live on a partition of their own when the recovery partition carries the data label.
bool SeparateToolsPartition(const CreateOptions& options) {
    return ToUpperAscii(options.recoveryLabel) == "RECOVERY_DATA";
}

char StickLetter(const CreateOptions& options) { return options.cardReader ? 'H' : 'E'; }

Status ConfigureCreator(IniFile& ini, const fs::path& folder, const CreateOptions& options) {
    SetSystem(ini, 'C');
    if (!options.temp.empty()) ini.Set("env", "Temp", options.temp);
    std::vector<PartitionSpec> internal = {{{'C', "fixed", "OS", 65536}, kTypeNtfs, true},
                                           {{'D', "fixed", options.recoveryLabel, 20480}, kTypeNtfs}};
    if (SeparateToolsPartition(options))
        internal.push_back({{'F', "fixed", "RECOVERY_TOOL", 1024}, kTypeNtfs});
    // An empty card-reader slot comes first among the removable drives and takes E:.
    if (options.cardReader) AddDrive(ini, folder, {'E', "removable", "", 0, false});
    if (options.recoveryDisc)
        AddDrive(ini, folder, {'G', "cdrom", "RECOVERY_DISC", kDiscMb});
    else
        AddDrive(ini, folder, {'G', "cdrom", "", 0, false});
    // The stick's partition starts 1 MiB in, as the partitioning tool places it, and is --stick-mb long.
    const PartitionSpec stick = {
        {StickLetter(options), "removable", "USB DISK", options.stickMb, true, "FAT32"}, kTypeFat32};
    return RunSteps({
        [&] {
            return AddPartitionedDisk(ini, folder, {0, options.diskGb * 1024, kRotating}, internal);
        },
        [&] {
            return AddPartitionedDisk(ini, folder, {1, options.stickMb + 1, 0, true}, {stick});
        },
        [&] { return AddIdentity(ini, folder, options); },
    });
}

// A folder of the built programs (the language files) copied to the machine, once it is built.
Status InstallBuiltFolder(const std::string& name, std::string_view windowsPath) {
    if (Status made = MakeFolder(windowsPath); !made) return made;
    std::error_code ec;
    if (!fs::is_directory(BuiltProgramsFolder() / name, ec)) return Ok();
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    return CopyHostFolder(BuiltProgramsFolder() / name, *target);
}

// The restore program with the tools it runs, as the creator puts it into the boot image.
Status InstallRestoreFolder(const std::string& folder) {
    return RunSteps({
        [&] { return InstallStandIn(folder + "\\Redir.exe"); },
        [&] { return InstallStandIn(folder + "\\Image.exe"); },
        [&] { return InstallStandIn(folder + "\\EjectOdd.exe"); },
        [&] { return InstallBuilt("Revald", folder + "\\Revald.exe"); },
    });
}

Status PopulateCreatorFolder(const CreateOptions& options) {
    const std::string folder(kCreatorFolder);
    return RunSteps({
        [&] { return InstallStandIn(folder + "\\Redir.exe"); },
        [&] { return InstallBuilt("Mediant", folder + "\\Mediant.exe"); },
        [&] { return InstallRestoreFolder(folder + "\\Restore"); },
        [&] { return InstallRestoreFolder(folder + "\\Restore64"); },
        [&] { return WriteToolScripts(folder + "\\Script", options.upSizeMb); },
        [&] { return InstallBuiltFolder("Lang", folder + "\\LANG"); },
        [&] { return WriteText(folder + "\\UPDATE\\winpeshl.ini", kShellLaunch); },
        [&] { return options.userDefineLang ? WriteText(folder + "\\UserDefineLang.lalala", "") : Ok(); },
    });
}

// BASE.WIM, then BASE2.WIM to BASEN.WIM for an image split in N parts.
Status WritePreloadImages(const CreateOptions& options) {
    for (long long part = 1; part <= options.wimParts; ++part) {
        const std::string number = part == 1 ? "" : std::to_string(part);
        if (Status written = WriteWim("D:\\PRELOAD\\BASE" + number + ".WIM", WimKind::System, options.wimMb);
            !written)
            return written;
    }
    return Ok();
}

Status PopulateCreator(const CreateOptions& options) {
    const std::string tools = SeparateToolsPartition(options) ? "F:" : "D:";
    const WimKind boot = options.boot32 ? WimKind::Boot32 : WimKind::Boot64;
    return RunSteps({
        [] { return InstallStandIns("C:\\Windows\\System32"); },
        [&] { return MakeFolder(options.temp.empty() ? "C:\\Temp" : options.temp); },
        [&] { return WritePreloadImages(options); },
        [&] {
            return WriteWim(tools + "\\SOURCES\\boot.wim", boot, options.wimMb,
                            StandInCopies("Windows/System32"));
        },
        [&] { return WriteText(tools + "\\BOOT\\BCD", "boot configuration\n"); },
        [&] {
            // Some recovery partitions carry the boot manager under another name, neither hidden nor system.
            if (options.noBootmgr) return WriteText(tools + "\\boo.mgr", "boot manager\n");
            const Status written = WriteText(tools + "\\bootmgr", "boot manager\n");
            return written ? SetAttributes(tools + "\\bootmgr", attrib::kHidden | attrib::kSystem) : written;
        },
        [&] { return PopulateCreatorFolder(options); },
        [&] { return options.recoveryDisc ? WriteText("G:\\PRELOAD\\MARK.MD5", kMediaMark) : Ok(); },
        [&] { return options.recoveryDisc ? WriteText("G:\\PRELOAD\\SSRD.DAT", kOneDisc) : Ok(); },
        [&] {
            return options.recoveryDisc ? WriteText("G:\\PRELOAD\\Lang.List", LanguageList(options.languages))
                                        : Ok();
        },
    });
}

constexpr Layout kLayouts[] = {
    {"blank", ConfigureBlank, PopulateBlank},
    {"launcher", ConfigureBlank, PopulateLauncher},
    {"restore", ConfigureRestore, PopulateRestoreLayout},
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
