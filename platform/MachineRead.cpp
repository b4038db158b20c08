// The machine file's drives, disks and numbers, checked as they are read: a machine is used whole or not at
// all, so a slip in a hand-edited file is named with its line instead of quietly changing the machine.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <map>
#include <span>
#include <utility>

#include "Machine.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

// Largest disk number, shared by [disk.N], [volume.D.P] and a drive's disk key.
constexpr long long kLastDisk = 255;

// An inclusive range for an optional key: CheckNumbers skips a rule whose key the section lacks.
struct NumberRule {
    std::string_view key;
    long long least;
    long long most;
    std::string_view unit = "";  // what the number counts, for the message
};

constexpr long long kLastPartition = 128;

// size_mb may reach 1073741824; the unit makes the message read "size_mb must be a whole number of
// megabytes from 0 to 1073741824".
constexpr NumberRule kSizeRule = {"size_mb", 0, 1LL << 30, " of megabytes"};
// Drive media is the number 0 or 1 that becomes hasMedium, unlike a disk's media word.
constexpr NumberRule kDriveNumbers[] = {
    kSizeRule, {"media", 0, 1}, {"disk", 0, kLastDisk}, {"partition", 1, kLastPartition}};
constexpr NumberRule kVolumeNumbers[] = {kSizeRule};
constexpr NumberRule kDiskNumbers[] = {{"rotation", 0, 0xFFFF}};
// System, firmware and battery numbers are only range-checked; nothing in MachineState keeps them.
constexpr NumberRule kSystemNumbers[] = {{"platform", 0, 3}, {"major", 0, 255}, {"minor", 0, 255}};
constexpr NumberRule kFirmwareNumbers[] = {{"smbios_major", 0, 255}, {"smbios_minor", 0, 255}};
// The management service's battery status values.
constexpr NumberRule kBatteryNumbers[] = {{"status", 1, 11}};

// The only names a file can give; Unknown and NoRootDir are absent, so neither can be chosen. This
// order is also the order of names in the type error.
constexpr std::pair<std::string_view, DriveType> kDriveTypes[] = {
    {"fixed", DriveType::Fixed},   {"removable", DriveType::Removable}, {"cdrom", DriveType::Cdrom},
    {"remote", DriveType::Remote}, {"ramdisk", DriveType::Ramdisk},
};

Error At(int line, const std::string& what) {
    return Error{"machine.ini line " + std::to_string(line) + ": " + what, EINVAL};
}

// Escaping keeps a value with line breaks from splitting the one-line message.
std::string Quoted(std::string_view text) { return "\"" + EscapeControlCharacters(text) + "\""; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The line of the key in the section, or of the section when the key is absent (its default applies).
int LineOf(const IniFile& ini, const IniFile::Section& section, std::string_view key) {
    const IniFile::Entry* entry = ini.FindEntry(section.name, key);
    return entry ? entry->line : section.line;
}

// The first rule in table order whose value is bad ends the check. For example media = 2 gives
// "media must be a whole number from 0 to 1, not \"2\"".
Status CheckNumbers(const IniFile& ini, const IniFile::Section& section, std::span<const NumberRule> rules) {
    for (const NumberRule& rule : rules) {
        const IniFile::Entry* entry = ini.FindEntry(section.name, rule.key);
        if (!entry) continue;
        // Only an optional "-" and digits pass, so "+5", "1e3" and "0x10" are all out of range.
        const std::optional<long long> number = ParseWholeNumber(entry->value);
        if (!number || *number < rule.least || *number > rule.most)
            return At(entry->line, std::string(rule.key) + " must be a whole number" +
                                       std::string(rule.unit) + " from " + std::to_string(rule.least) +
                                       " to " + std::to_string(rule.most) + ", not " + Quoted(entry->value));
    }
    return Ok();
}

// Whether target (canonical) lies strictly below root (canonical).
bool Beneath(const fs::path& root, const fs::path& target) {
    // With root /m: /m/drives/C gives "drives/C" and passes, /m itself gives "." and fails, and /x
    // gives "../x" and fails. An empty result, where no relative path exists, fails too.
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Whether a path of the machine file, taken from the machine folder, stays inside it once ".." and every
// link on the way are followed.
bool InsideMachine(const MachineState& machine, const fs::path& root, const fs::path& path) {
    // NUL would end the name for system calls, which would then see a different, shorter path.
    if (path.native().find('\0') != std::string::npos) return false;  // the host would see less of it
    std::error_code ec;
    // weakly_canonical resolves ".." and the links of the part that exists, so "drives/../../x" or
    // a link leading out is caught. An absolute path replaces the folder under operator/ and is
    // checked as it is.
    const fs::path target = fs::weakly_canonical(machine.folder / path, ec);
    return !ec && Beneath(root, target);
}

// A block device under /dev, or a name there with nothing behind it yet (a stick not plugged in).
bool BlockDevice(const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) return false;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    // The path must be absolute and resolve below /dev; a relative name is never a device.
    if (ec || !path.is_absolute() || !Beneath("/dev", target)) return false;
    const fs::file_status status = fs::status(target, ec);
    // A missing name passes, but an existing non-block file such as a character device fails.
    return !fs::exists(status) || fs::is_block_file(status);
}

Error Outside(int line, std::string_view key, std::string_view path) {
    return At(line, std::string(key) + " " + Quoted(path) + " does not stay inside the machine folder");
}

// "0, 53" or "0 53": sector numbers separated by commas or blanks.
Result<std::set<std::uint64_t>> SectorList(std::string_view text) {
    // A set, so duplicates collapse and the sectors come out sorted; empty or blank text gives no
    // bad sectors.
    std::set<std::uint64_t> sectors;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ',' || text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::uint64_t sector = 0;
        // from_chars into an unsigned type takes no sign, and overflow reports an error, so "-1"
        // and numbers past 64 bits fail.
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), sector);
        const size_t next = static_cast<size_t>(end - text.data());
        // The number must end at a separator or at the end of the text: "0, 53" gives {0, 53},
        // while "5x" fails at the "x".
        if (error != std::errc() ||
            (next < text.size() && text[next] != ',' && text[next] != ' ' && text[next] != '\t'))
            return Error{"bad_sectors must list sector numbers separated by commas, not " + Quoted(text),
                         EINVAL};
        sectors.insert(sector);
        i = next;
    }
    return sectors;
}

// The keys of every volume record: where its files are, label, file system and size.
Status ReadVolumeKeys(const MachineState& machine, const fs::path& root, const IniFile::Section& section,
                      const std::string& path, DriveInfo& volume) {
    // The caller has already range-checked size_mb, so GetInt below reads a valid number.
    const IniFile& ini = machine.ini;
    if (!InsideMachine(machine, root, path)) return Outside(LineOf(ini, section, "path"), "path", path);
    volume.hostPath = machine.folder / path;
    volume.label = ini.GetOr(section.name, "label", "");
    // Without fs the file system is NTFS; without size_mb, sizeMb stays empty.
    volume.fileSystem = ini.GetOr(section.name, "fs", "NTFS");
    if (ini.Get(section.name, "size_mb")) volume.sizeMb = ini.GetInt(section.name, "size_mb", 0);
    return Ok();
}

Result<DriveInfo> ReadDrive(const MachineState& machine, const fs::path& root,
                            const IniFile::Section& section) {
    const std::string& name = section.name;
    // "drive." is six characters, so a letter section is exactly seven long; "drive.CD" and
    // "drive." give no letter and are refused.
    const char letter = name.size() == 7 ? name[6] : '\0';
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return At(section.line, "[" + EscapeControlCharacters(name) +
                                    "] names no drive: drive sections are [drive.A] to [drive.Z]");
    const IniFile& ini = machine.ini;
    DriveInfo drive;
    // Upper-casing makes [drive.c] the same drives key as [drive.C].
    drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::string type = ini.GetOr(name, "type", "fixed");
    drive.type = ParseDriveType(type);
    if (drive.type == DriveType::Unknown) {
        // Builds "fixed, removable, cdrom, remote, ramdisk" from the table.
        std::string names;
        for (const auto& [text, value] : kDriveTypes)
            names += (names.empty() ? "" : ", ") + std::string(text);
        return At(LineOf(ini, section, "type"), "type must be one of " + names + ", not " + Quoted(type));
    }
    if (Status numbers = CheckNumbers(ini, section, kDriveNumbers); !numbers) return numbers.error();
    // Drive C without a path key lives in drives/C of the machine folder.
    const std::string path = ini.GetOr(name, "path", std::string("drives/") + drive.letter);
    if (Status keys = ReadVolumeKeys(machine, root, section, path, drive); !keys) return keys.error();
    drive.hasMedium = ini.GetInt(name, "media", 1) != 0;
    // disk and partition are set only when written; only both together enter the volume records.
    if (ini.Get(name, "disk")) drive.disk = static_cast<int>(ini.GetInt(name, "disk", 0));
    if (ini.Get(name, "partition")) drive.partition = static_cast<int>(ini.GetInt(name, "partition", 0));
    return drive;
}

// A whole number written without sign or leading zeros, so that no two section names mean the same thing.
std::optional<long long> SectionNumber(std::string_view digits) {
    // "0" and "7" pass, while "07", "", "-1" and "+7" fail, so [disk.7] and [disk.07] can never
    // both name disk 7.
    const bool canonical = !digits.empty() && (digits.size() == 1 || digits[0] != '0') &&
                           digits.find_first_not_of("0123456789") == std::string_view::npos;
    return canonical ? ParseWholeNumber(digits) : std::nullopt;
}

// [volume.D.P]: the volume of partition P of disk D while it has no drive letter.
Result<DriveInfo> ReadVolume(const MachineState& machine, const fs::path& root,
                             const IniFile::Section& section) {
    // Skips the seven characters of "volume.". For example "volume.0.2" gives disk "0" and
    // partition "2".
    const std::string_view numbers = std::string_view(section.name).substr(7);
    const size_t dot = numbers.find('.');
    const std::optional<long long> disk = SectionNumber(numbers.substr(0, dot));
    // With no dot the partition is empty and fails, and "0.2.3" leaves "2.3", which is no number.
    const std::optional<long long> partition =
        SectionNumber(dot == std::string_view::npos ? std::string_view() : numbers.substr(dot + 1));
    if (!disk || *disk > kLastDisk || !partition || *partition < 1 || *partition > kLastPartition)
        return At(section.line, "[" + EscapeControlCharacters(section.name) +
                                    "] names no volume: volume sections are [volume.D.P], disk D from 0 to " +
                                    std::to_string(kLastDisk) + ", partition P from 1 to " +
                                    std::to_string(kLastPartition));
    // Unlike a drive, a volume has no default path.
    const IniFile::Entry* path = machine.ini.FindEntry(section.name, "path");
    if (!path) return At(section.line, "[" + EscapeControlCharacters(section.name) + "] names no path");
    if (Status checked = CheckNumbers(machine.ini, section, kVolumeNumbers); !checked) return checked.error();
    DriveInfo volume;
    // Every letterless volume is Fixed.
    volume.type = DriveType::Fixed;
    volume.disk = static_cast<int>(*disk);
    volume.partition = static_cast<int>(*partition);
    if (Status keys = ReadVolumeKeys(machine, root, section, path->value, volume); !keys) return keys.error();
    return volume;
}

// The section naming each partition's volume so far: a partition holds one volume, so one record names it,
// a [drive.L] with its disk and partition or its [volume.D.P].
using Records = std::map<std::pair<int, int>, std::string>;

// A [drive.L] or [volume.D.P] section: a volume with or without a drive letter.
Status ReadVolumeRecord(MachineState& machine, const fs::path& root, const IniFile::Section& section,
                        Records& recorded) {
    const bool drive = StartsWithNoCase(section.name, "drive.");
    Result<DriveInfo> volume = drive ? ReadDrive(machine, root, section) : ReadVolume(machine, root, section);
    if (!volume) return volume.error();
    if (volume->disk && volume->partition) {
        // try_emplace keeps the first claimant, so the message names both sections, for example
        // [drive.C] with disk 0 partition 1 and a later [volume.0.1].
        const auto [place, added] = recorded.try_emplace({*volume->disk, *volume->partition}, section.name);
        if (!added)
            return At(section.line, "[" + EscapeControlCharacters(section.name) +
                                        "] records the volume of disk " + std::to_string(*volume->disk) +
                                        " partition " + std::to_string(*volume->partition) + ", which [" +
                                        EscapeControlCharacters(place->second) + "] records already");
    }
    // A drive goes under its upper-case letter; a letterless volume goes into the list in file
    // order.
    if (drive)
        machine.drives[volume->letter] = std::move(*volume);
    else
        machine.volumes.push_back(std::move(*volume));
    return Ok();
}

Status ReadDisk(MachineState& machine, const fs::path& root, const IniFile::Section& section) {
    const std::string& name = section.name;
    // Skips the five characters of "disk.".
    const std::optional<long long> number = SectionNumber(std::string_view(name).substr(5));
    if (!number || *number > kLastDisk)
        return At(section.line, "[" + EscapeControlCharacters(name) +
                                    "] names no disk: disk sections are [disk.0] to [disk." +
                                    std::to_string(kLastDisk) + "]");
    const IniFile& ini = machine.ini;
    DiskInfo disk;
    disk.number = static_cast<int>(*number);
    const IniFile::Entry* image = ini.FindEntry(name, "image");
    if (!image) return At(section.line, "[" + EscapeControlCharacters(name) + "] names no image");
    // A real run may use a whole disk of the host: a block device is the one place outside the folder.
    if (!InsideMachine(machine, root, image->value) && !BlockDevice(image->value))
        return At(image->line,
                  "image " + Quoted(image->value) +
                      " does not stay inside the machine folder and is no block device under /dev");
    // An absolute device path replaces the folder under operator/, so /dev names stay as written.
    disk.image = machine.folder / image->value;
    const std::string media = ini.GetOr(name, "media", "fixed");
    // Here media is a word, fixed or removable, and is compared without regard to case.
    if (!EqualsNoCase(media, "fixed") && !EqualsNoCase(media, "removable"))
        return At(LineOf(ini, section, "media"), "media must be fixed or removable, not " + Quoted(media));
    disk.removable = EqualsNoCase(media, "removable");
    if (Status numbers = CheckNumbers(ini, section, kDiskNumbers); !numbers) return numbers;
    // rotation was checked to 0..65535 above, so the cast to int keeps it whole.
    disk.rotation = static_cast<int>(ini.GetInt(name, "rotation", 0));
    if (const IniFile::Entry* bad = ini.FindEntry(name, "bad_sectors")) {
        Result<std::set<std::uint64_t>> sectors = SectorList(bad->value);
        if (!sectors) return At(bad->line, sectors.error().message);
        disk.badSectors = std::move(*sectors);
    }
    machine.disks[disk.number] = std::move(disk);
    return Ok();
}

Status CheckFirmware(const MachineState& machine, const fs::path& root, const IniFile::Section& section) {
    // The smbios path is checked but not stored.
    if (Status numbers = CheckNumbers(machine.ini, section, kFirmwareNumbers); !numbers) return numbers;
    const IniFile::Entry* smbios = machine.ini.FindEntry(section.name, "smbios");
    if (smbios && !InsideMachine(machine, root, smbios->value))
        return Outside(smbios->line, "smbios", smbios->value);
    return Ok();
}

// Names of [env] become the environment of every process started on the machine, where "=" ends a name.
Status CheckEnvironment(const IniFile::Section& section) {
    // The explicit length 2 keeps NUL in the set; as a plain C string "=\0" would hold only "=".
    for (const IniFile::Entry& entry : section.entries)
        if (entry.key.find_first_of(std::string_view("=\0", 2)) != std::string::npos)
            return At(entry.line,
                      "the environment variable " + Quoted(entry.key) + " may not hold \"=\" or NUL");
    return Ok();
}

}  // namespace

// Case-insensitive; every other name, "none" among them, gives Unknown.
DriveType ParseDriveType(std::string_view name) {
    for (const auto& [text, type] : kDriveTypes)
        if (EqualsNoCase(name, text)) return type;
    return DriveType::Unknown;
}

std::string_view DriveTypeName(DriveType type) {
    for (const auto& [text, value] : kDriveTypes)
        if (value == type) return text;
    // NoRootDir, the default type of a DriveInfo, prints as "none".
    return type == DriveType::NoRootDir ? "none" : "unknown";
}

// The root is resolved once so every path check compares against the same canonical folder.
// Sections are read in file order and the first error stops the read, which can leave the machine
// partly filled.
Status ReadMachineParts(MachineState& machine) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(machine.folder, ec);
    if (ec)
        return Error{"cannot find the machine folder " + machine.folder.string() + ": " + ec.message(),
                     ec.value()};
    Records recorded;
    for (const IniFile::Section& section : machine.ini.Sections()) {
        Status read = Ok();
        // Drives and volumes share one Records, so a partition cannot be named by both kinds.
        if (StartsWithNoCase(section.name, "drive.") || StartsWithNoCase(section.name, "volume."))
            read = ReadVolumeRecord(machine, root, section, recorded);
        else if (StartsWithNoCase(section.name, "disk."))
            read = ReadDisk(machine, root, section);
        else if (EqualsNoCase(section.name, "system"))
            read = CheckNumbers(machine.ini, section, kSystemNumbers);
        else if (EqualsNoCase(section.name, "battery"))
            read = CheckNumbers(machine.ini, section, kBatteryNumbers);
        else if (EqualsNoCase(section.name, "env"))
            read = CheckEnvironment(section);
        else if (EqualsNoCase(section.name, "firmware"))
            read = CheckFirmware(machine, root, section);
        // Sections matching no branch, the unnamed head among them, leave read Ok and are ignored.
        if (!read) return read;
    }
    return Ok();
}

}  // namespace orla
