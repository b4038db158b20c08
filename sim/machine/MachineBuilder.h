// Building machine folders: layouts of drives and disks, the stand-in tools, programs installed by copy.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "sim/machine/SmbiosWriter.h"

namespace orla::sim {

struct CreateOptions {
    std::string layout = "blank";  // blank | launcher | restore | creator
    std::string mode = "RP";       // restore: the media mode flag (RP, SSRD, UCRD)
    std::vector<std::string> languages = {"de-DE", "en-US", "fr-FR", "ja-JP"};  // Lang.List of the media
    long long diskGb = 128;                       // restore: size of each internal disk
    bool ssd = false;                             // restore: the system disk is solid state
    bool secondDisk = false;                      // restore: a second internal disk
    int systemDisk = 0;                           // restore: 1: the stick is disk 0, the system disk disk 1
    long long upSizeMb = 58000;                   // restore: the system partition's size in UPSIZE.INI
    long long stickMb = 7800;                     // restore, creator: size of the USB stick
    std::filesystem::path fromStick;              // restore: the creator machine whose stick it boots from
    char stickLetter = 'E';                       // restore: that stick's drive letter there
    std::string recoveryLabel = "RECOVERY_DATA";  // creator: label of the recovery partition
    bool boot32 = false;                          // creator: a boot image without Windows\SysWOW64
    bool noBootmgr = false;                       // creator: boo.mgr instead of bootmgr on the tools root
    long long wimParts = 1;                       // creator: BASE.WIM, BASE2.WIM, ... on D:\PRELOAD
    std::string temp;                             // creator: the Temp folder (Windows path); empty: C:\Temp
    bool cardReader = false;                      // creator: an empty card-reader slot on E:, the stick on H:
    bool recoveryDisc = false;                    // creator: a recovery disc in G:
    bool userDefineLang = false;                  // creator: the language setting marker beside Mediant
    long long wimMb = 4;                          // size of each WIM file
    bool battery = true;                          // restore, creator: a battery on mains
    SystemIdentity identity = {"Orla", "Vantor N14", "VN14-0001#ABU"};
    std::string baseboard = "30F2";
};

// The folder holding orla-machine and the other built programs.
std::filesystem::path BuiltProgramsFolder();

// Copies a host file (creating the destination's folders), replacing an existing one; never links.
Status CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a host folder's tree into another (made when missing), replacing existing files.
Status CopyHostFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes a new machine in folder, which must not hold one yet. ORLA_MACHINE names the folder. A machine that
// cannot be made whole is removed again: the folder is left as it was.
Status CreateMachine(const std::filesystem::path& folder, const CreateOptions& options);

// Copies the built program to the machine's Windows path, and the stand-in tools as Redir.exe beside it;
// a wizard also gets its Lang and resources folders beside it. ORLA_MACHINE names the machine.
Status InstallProgram(const std::string& program, std::string_view windowsPath);

}  // namespace orla::sim
