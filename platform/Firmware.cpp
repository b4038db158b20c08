// Firmware strings and the raw SMBIOS table: the machine's [firmware] section, or the host's DMI data.
#include <cerrno>
#include <fstream>
#include <iterator>

#include "Machine.h"
#include "SystemInfo.h"

namespace orla {

namespace {

namespace fs = std::filesystem;

// Any failure to open is reported as ENOENT, whatever its cause; a stream that went bad while
// reading gives EIO.
Result<std::string> ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read " + path.string(), ENOENT};
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"cannot read " + path.string(), EIO};
    return content;
}

// A DMI attribute file holds one line; the line end is the file's, not the firmware's.
std::string HostDmiString(const char* name) {
    // A missing or unreadable attribute gives an empty string instead of an error, so the other
    // firmware fields are still returned.
    auto text = ReadHostFile(fs::path("/sys/class/dmi/id") / name);
    if (!text) return {};
    if (!text->empty() && text->back() == '\n') text->pop_back();
    return *text;
}

// The anchor at the start of the entry point decides which pair of bytes holds the major and minor
// version. The size checks keep both reads within the text. Any other anchor is refused with
// EINVAL before the table is read.
Result<SmbiosTable> HostSmbiosTable() {
    auto entry = ReadHostFile("/sys/firmware/dmi/tables/smbios_entry_point");
    if (!entry) return entry.error();
    SmbiosTable table;
    const std::string& point = *entry;
    if (point.size() >= 9 && point.compare(0, 5, "_SM3_") == 0) {
        table.majorVersion = static_cast<unsigned char>(point[7]);
        table.minorVersion = static_cast<unsigned char>(point[8]);
    } else if (point.size() >= 8 && point.compare(0, 4, "_SM_") == 0) {
        table.majorVersion = static_cast<unsigned char>(point[6]);
        table.minorVersion = static_cast<unsigned char>(point[7]);
    } else {
        return Error{"unknown SMBIOS entry point", EINVAL};
    }
    auto data = ReadHostFile("/sys/firmware/dmi/tables/DMI");
    if (!data) return data.error();
    table.data.assign(data->begin(), data->end());
    return table;
}

// No machine warns and fails with ENOENT; a machine that failed to load returns its own error. A
// folder machine must have a [firmware] section, while a host machine passes straight through.
Result<MachineState> FirmwareMachine() {
    MachineState machine = LoadMachine();
    if (machine.kind == MachineKind::None) {
        WarnNoMachine();
        return Error{"no machine, no firmware", ENOENT};
    }
    if (machine.error) return *machine.error;
    if (machine.kind == MachineKind::Folder && !machine.ini.HasSection("firmware"))
        return Error{"the machine has no [firmware] section", ENOENT};
    return machine;
}

}  // namespace

Result<FirmwareInfo> GetFirmwareInfo() {
    auto machine = FirmwareMachine();
    if (!machine) return machine.error();
    if (machine->kind == MachineKind::Host)
        return FirmwareInfo{HostDmiString("sys_vendor"), HostDmiString("product_name"),
                            HostDmiString("board_name")};
    const IniFile& ini = machine->ini;
    return FirmwareInfo{ini.GetOr("firmware", "manufacturer", ""), ini.GetOr("firmware", "model", ""),
                        ini.GetOr("firmware", "baseboard", "")};
}

Result<SmbiosTable> GetSmbiosTable() {
    auto machine = FirmwareMachine();
    if (!machine) return machine.error();
    if (machine->kind == MachineKind::Host) return HostSmbiosTable();
    const IniFile& ini = machine->ini;
    auto file = ini.Get("firmware", "smbios");
    if (!file) return Error{"the machine's [firmware] names no smbios table", ENOENT};
    const fs::path path(*file);
    // A relative smbios path is taken from the machine's folder; an absolute one is used as it is.
    auto data = ReadHostFile(path.is_absolute() ? path : machine->folder / path);
    if (!data) return data.error();
    SmbiosTable table;
    // A version that is missing or is not a whole number becomes 0.
    table.majorVersion = static_cast<int>(ini.GetInt("firmware", "smbios_major", 0));
    table.minorVersion = static_cast<int>(ini.GetInt("firmware", "smbios_minor", 0));
    table.data.assign(data->begin(), data->end());
    return table;
}

}  // namespace orla
