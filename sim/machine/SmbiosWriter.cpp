/*
 * Builds the SMBIOS table byte by byte from fixed BIOS fields and the identity's strings. Each
 * structure is a formatted area followed by its own string set. StringSet collects and numbers
 * those strings while the formatted bytes are assembled, so string indexes restart at 1 in every
 * structure.
 */
#include "sim/machine/SmbiosWriter.h"

namespace orla::sim {

namespace {

// Collects a structure's strings and hands out their 1-based indexes (0 for an empty string).
class StringSet {
  public:
    // The index is the string's position after adding it, so the first string gets 1; an empty
    // string is not stored and gets 0.
    std::uint8_t Add(const std::string& text) {
        if (text.empty()) return 0;
        strings_.push_back(text);
        return static_cast<std::uint8_t>(strings_.size());
    }
    // Each string ends in a NUL and the set ends in one more NUL; a set without strings writes two
    // NULs, the smallest string area a structure can have.
    void AppendTo(std::vector<std::uint8_t>& table) const {
        for (const std::string& text : strings_) {
            table.insert(table.end(), text.begin(), text.end());
            table.push_back(0);
        }
        if (strings_.empty()) table.push_back(0);
        table.push_back(0);
    }

  private:
    std::vector<std::string> strings_;
};

// Type, length of the formatted area, handle, the rest of the formatted area, then the strings.
void AddStructure(std::vector<std::uint8_t>& table, std::uint8_t type, std::uint16_t handle,
                  const std::vector<std::uint8_t>& rest, const StringSet& strings) {
    table.push_back(type);
    // The length counts the four header bytes and the rest but not the strings, so the BIOS
    // structure's 20 rest bytes give 24.
    table.push_back(static_cast<std::uint8_t>(4 + rest.size()));
    // The handle is stored low byte first, so 0xFEFF becomes FF followed by FE.
    table.push_back(static_cast<std::uint8_t>(handle & 0xFF));
    table.push_back(static_cast<std::uint8_t>(handle >> 8));
    table.insert(table.end(), rest.begin(), rest.end());
    strings.AppendTo(table);
}

}  // namespace

std::vector<std::uint8_t> MakeSmbiosTable(const SystemIdentity& identity) {
    std::vector<std::uint8_t> table;

    StringSet bios;
    const std::uint8_t vendor = bios.Add(identity.manufacturer);
    const std::uint8_t biosVersion = bios.Add("F.10");
    const std::uint8_t releaseDate = bios.Add("03/15/2010");
    AddStructure(table, 0, 0x0000,
                 {vendor,      biosVersion, 0x00, 0xE0,  // starting address segment 0xE000
                  releaseDate, 0x1F,                     // ROM size: 2 MiB
                  0x80,        0x98,        0x8B, 0x3F, 0x01, 0x00, 0x00, 0x00,  // characteristics
                  0x03,        0x0F,                                             // extension bytes
                  0x0F,        0x0A,        0xFF, 0xFF},  // BIOS release 15.10, no embedded controller
                 bios);

    // The manufacturer is added again here because each structure refers only to its own strings.
    StringSet system;
    const std::uint8_t manufacturer = system.Add(identity.manufacturer);
    const std::uint8_t product = system.Add(identity.model);
    const std::uint8_t version = system.Add(identity.version);
    const std::uint8_t serial = system.Add(identity.serial);
    const std::uint8_t sku = system.Add(identity.sku);
    const std::uint8_t family = system.Add(identity.family);
    std::vector<std::uint8_t> rest = {manufacturer, product, version, serial};
    const std::uint8_t uuid[16] = {0x4F, 0x52, 0x4C, 0x41, 0x00, 0x01, 0x40, 0x00,
                                   0x80, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
    rest.insert(rest.end(), std::begin(uuid), std::end(uuid));
    rest.push_back(0x06);  // woken by the power switch
    // Four string indexes, 16 UUID bytes and the wake byte after the 4-byte header put the SKU at
    // 4 + 4 + 16 + 1 = 25, which is 0x19, with family next at 0x1A.
    rest.push_back(sku);   // offset 0x19
    rest.push_back(family);
    AddStructure(table, 1, 0x0001, rest, system);

    // The end-of-table structure has no formatted fields, so its length is 4 and two NULs follow
    // it.
    AddStructure(table, 127, 0xFEFF, {}, StringSet{});
    return table;
}

}  // namespace orla::sim
