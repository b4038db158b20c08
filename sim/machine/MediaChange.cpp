/*
 * Parses a drive name, then flips the media flag of that drive in machine.ini under the file's
 * lock and appends an event. The decision is made inside the update callback and passed out
 * through an optional. A refusal therefore leaves the ini entries unchanged and records no event.
 */
#include "sim/machine/MediaChange.h"

#include <cerrno>
#include <string>

#include "platform/Machine.h"

namespace orla::sim {

// "e" and "e:" both give 'E'; an empty string, "E:\" or "1" give no letter.
std::optional<char> ParseDriveLetter(std::string_view drive) {
    if (drive.size() != 1 && !(drive.size() == 2 && drive[1] == ':')) return std::nullopt;
    const char letter = drive[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

Status ChangeMedium(const std::filesystem::path& machine, std::string_view drive, bool insert) {
    const std::optional<char> letter = ParseDriveLetter(drive);
    if (!letter)
        return Error{"\"" + EscapeControlCharacters(std::string(drive)) + "\" is no drive letter such as E:",
                     EINVAL};
    const std::string name = std::string(1, *letter) + ":";
    const std::string section = "drive." + std::string(1, *letter);
    // Judged on the file as it is read under the lock, so two changes at once cannot both pass.
    std::optional<Error> refused;
    Status written = UpdateMachineFile(machine, [&](IniFile& ini) {
        if (!ini.HasSection(section)) {
            refused = Error{"the machine has no drive " + name, ENOENT};
            return;
        }
        const std::string type = ini.GetOr(section, "type", "");
        if (type != "removable" && type != "cdrom") {
            refused = Error{name + " is a " + type + " drive; only removable and optical drives take media",
                            EINVAL};
            return;
        }
        // A missing media key counts as a medium being present.
        const bool hasMedium = ini.GetInt(section, "media", 1) != 0;
        if (hasMedium == insert) {
            refused = Error{insert ? name + " holds a medium already" : name + " holds no medium", EEXIST};
            return;
        }
        ini.Set(section, "media", insert ? "1" : "0");
    });
    // A refusal is reported ahead of the write status, and the event is recorded only after a
    // change was written.
    if (refused) return *refused;
    if (!written) return written;
    return AppendMachineEvent(machine, "orla-machine",
                              insert ? "medium inserted in " + name : "medium removed from " + name);
}

}  // namespace orla::sim
