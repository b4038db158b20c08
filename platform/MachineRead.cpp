// The machine file's drives, disks and numbers, checked as they are read: a machine is used whole or not at
// all, so a slip in a hand-edited file is named with its line instead of quietly changing the machine.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <span>

#include "Machine.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

constexpr long long kLastDisk = 255;

struct NumberRule {
    std::string_view key;
    long long least;
    long long most;
    std::string_view unit = "";  // what the number counts, for the message
};

constexpr NumberRule kDriveNumbers[] = {{"size_mb", 0, 1LL << 30, " of megabytes"},
                                        {"media", 0, 1},
                                        {"disk", 0, kLastDisk},
                                        {"partition", 1, 128}};
constexpr NumberRule kDiskNumbers[] = {{"rotation", 0, 0xFFFF}};
constexpr NumberRule kSystemNumbers[] = {{"platform", 0, 3}, {"major", 0, 255}, {"minor", 0, 255}};
constexpr NumberRule kFirmwareNumbers[] = {{"smbios_major", 0, 255}, {"smbios_minor", 0, 255}};
// The management service's battery status values.
constexpr NumberRule kBatteryNumbers[] = {{"status", 1, 11}};

constexpr std::pair<std::string_view, DriveType> kDriveTypes[] = {
    {"fixed", DriveType::Fixed},   {"removable", DriveType::Removable}, {"cdrom", DriveType::Cdrom},
    {"remote", DriveType::Remote}, {"ramdisk", DriveType::Ramdisk},
};

Error At(int line, const std::string& what) {
    return Error{"machine.ini line " + std::to_string(line) + ": " + what, EINVAL};
}

std::string Quoted(std::string_view text) { return "\"" + EscapeControlCharacters(text) + "\""; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The line of the key in the section, or of the section when the key is absent (its default applies).
int LineOf(const IniFile& ini, const IniFile::Section& section, std::string_view key) {
    const IniFile::Entry* entry = ini.FindEntry(section.name, key);
    return entry ? entry->line : section.line;
}

Status CheckNumbers(const IniFile& ini, const IniFile::Section& section, std::span<const NumberRule> rules) {
    for (const NumberRule& rule : rules) {
        const IniFile::Entry* entry = ini.FindEntry(section.name, rule.key);
        if (!entry) continue;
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
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Whether a path of the machine file, taken from the machine folder, stays inside it once ".." and every
// link on the way are followed.
bool InsideMachine(const MachineState& machine, const fs::path& root, const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) return false;  // the host would see less of it
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(machine.folder / path, ec);
    return !ec && Beneath(root, target);
}

// A block device under /dev, or a name there with nothing behind it yet (a stick not plugged in).
bool BlockDevice(const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) return false;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec || !path.is_absolute() || !Beneath("/dev", target)) return false;
    const fs::file_status status = fs::status(target, ec);
    return !fs::exists(status) || fs::is_block_file(status);
}

Error Outside(int line, std::string_view key, std::string_view path) {
    return At(line, std::string(key) + " " + Quoted(path) + " does not stay inside the machine folder");
}

// "0, 53" or "0 53": sector numbers separated by commas or blanks.
Result<std::set<std::uint64_t>> SectorList(std::string_view text) {
    std::set<std::uint64_t> sectors;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ',' || text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::uint64_t sector = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), sector);
        const size_t next = static_cast<size_t>(end - text.data());
        if (error != std::errc() ||
            (next < text.size() && text[next] != ',' && text[next] != ' ' && text[next] != '\t'))
            return Error{"bad_sectors must list sector numbers separated by commas, not " + Quoted(text),
                         EINVAL};
        sectors.insert(sector);
        i = next;
    }
    return sectors;
}

Status ReadDrive(MachineState& machine, const fs::path& root, const IniFile::Section& section) {
    const std::string& name = section.name;
    const char letter = name.size() == 7 ? name[6] : '\0';
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return At(section.line, "[" + EscapeControlCharacters(name) +
                                    "] names no drive: drive sections are [drive.A] to [drive.Z]");
    const IniFile& ini = machine.ini;
    DriveInfo drive;
    drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::string type = ini.GetOr(name, "type", "fixed");
    drive.type = ParseDriveType(type);
    if (drive.type == DriveType::Unknown) {
        std::string names;
        for (const auto& [text, value] : kDriveTypes)
            names += (names.empty() ? "" : ", ") + std::string(text);
        return At(LineOf(ini, section, "type"), "type must be one of " + names + ", not " + Quoted(type));
    }
    if (Status numbers = CheckNumbers(ini, section, kDriveNumbers); !numbers) return numbers;
    const std::string path = ini.GetOr(name, "path", std::string("drives/") + drive.letter);
    if (!InsideMachine(machine, root, path)) return Outside(LineOf(ini, section, "path"), "path", path);
    drive.hostPath = machine.folder / path;
    drive.label = ini.GetOr(name, "label", "");
    drive.fileSystem = ini.GetOr(name, "fs", "NTFS");
    if (ini.Get(name, "size_mb")) drive.sizeMb = ini.GetInt(name, "size_mb", 0);
    drive.hasMedium = ini.GetInt(name, "media", 1) != 0;
    if (ini.Get(name, "disk")) drive.disk = static_cast<int>(ini.GetInt(name, "disk", 0));
    if (ini.Get(name, "partition")) drive.partition = static_cast<int>(ini.GetInt(name, "partition", 0));
    machine.drives[drive.letter] = drive;
    return Ok();
}

Status ReadDisk(MachineState& machine, const fs::path& root, const IniFile::Section& section) {
    const std::string& name = section.name;
    const std::string_view digits = std::string_view(name).substr(5);
    // No leading zeros, so that no two sections name the same disk.
    const bool canonical = !digits.empty() && (digits.size() == 1 || digits[0] != '0') &&
                           digits.find_first_not_of("0123456789") == std::string_view::npos;
    const std::optional<long long> number = canonical ? ParseWholeNumber(digits) : std::nullopt;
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
    disk.image = machine.folder / image->value;
    const std::string media = ini.GetOr(name, "media", "fixed");
    if (!EqualsNoCase(media, "fixed") && !EqualsNoCase(media, "removable"))
        return At(LineOf(ini, section, "media"), "media must be fixed or removable, not " + Quoted(media));
    disk.removable = EqualsNoCase(media, "removable");
    if (Status numbers = CheckNumbers(ini, section, kDiskNumbers); !numbers) return numbers;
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
    if (Status numbers = CheckNumbers(machine.ini, section, kFirmwareNumbers); !numbers) return numbers;
    const IniFile::Entry* smbios = machine.ini.FindEntry(section.name, "smbios");
    if (smbios && !InsideMachine(machine, root, smbios->value))
        return Outside(smbios->line, "smbios", smbios->value);
    return Ok();
}

// Names of [env] become the environment of every process started on the machine, where "=" ends a name.
Status CheckEnvironment(const IniFile::Section& section) {
    for (const IniFile::Entry& entry : section.entries)
        if (entry.key.find_first_of(std::string_view("=\0", 2)) != std::string::npos)
            return At(entry.line,
                      "the environment variable " + Quoted(entry.key) + " may not hold \"=\" or NUL");
    return Ok();
}

}  // namespace

DriveType ParseDriveType(std::string_view name) {
    for (const auto& [text, type] : kDriveTypes)
        if (EqualsNoCase(name, text)) return type;
    return DriveType::Unknown;
}

std::string_view DriveTypeName(DriveType type) {
    for (const auto& [text, value] : kDriveTypes)
        if (value == type) return text;
    return type == DriveType::NoRootDir ? "none" : "unknown";
}

Status ReadMachineParts(MachineState& machine) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(machine.folder, ec);
    if (ec)
        return Error{"cannot find the machine folder " + machine.folder.string() + ": " + ec.message(),
                     ec.value()};
    for (const IniFile::Section& section : machine.ini.Sections()) {
        Status read = Ok();
        if (StartsWithNoCase(section.name, "drive."))
            read = ReadDrive(machine, root, section);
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
        if (!read) return read;
    }
    return Ok();
}

}  // namespace orla
