/*
 * Gives byte-level access to records held as spans: numbers are little-endian, floats are stored
 * as their 32-bit pattern, and texts sit in fixed-width TextField slots. Each Set function mirrors
 * its Get function, so a value round-trips through the pair. Offsets are expected to lie inside
 * the record.
 */
#include "RecordFields.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sekto {

std::uint16_t Get16(ConstBytes record, std::size_t offset) {
    // Example: bytes 0x34 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

std::uint32_t Get32(ConstBytes record, std::size_t offset) {
    return static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
           static_cast<std::uint32_t>(record[offset + 2]) << 16 |
           static_cast<std::uint32_t>(record[offset + 3]) << 24;
}

// The bits are reinterpreted, not converted: bytes 00 00 80 3F read as 1.0f.
float GetFloat(ConstBytes record, std::size_t offset) { return std::bit_cast<float>(Get32(record, offset)); }

void Set16(Bytes record, std::size_t offset, std::uint16_t value) {
    record[offset] = static_cast<std::uint8_t>(value);
    record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Set32(Bytes record, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SetFloat(Bytes record, std::size_t offset, float value) {
    Set32(record, offset, std::bit_cast<std::uint32_t>(value));
}

void Zero(Bytes record, std::size_t offset, std::size_t count) {
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset), count, std::uint8_t{0});
}

void ClearUia(UiaRecord& uia) { uia.fill(0); }

std::string ReadText(ConstBytes record, std::size_t offset, std::size_t maxChars) {
    // The offset must not exceed the record size. room caps strnlen so that a text with no zero
    // byte stops at the record's end.
    const std::size_t room = std::min(record.size() - offset, maxChars);
    const auto* start = reinterpret_cast<const char*>(record.data() + offset);
    return std::string(start, strnlen(start, room));
}

void StoreText(Bytes record, TextField field, std::string_view value) {
    const std::size_t count = std::min(value.size(), field.width);
    std::memcpy(record.data() + field.offset, value.data(), count);
    // The rest of the width is zeroed so no earlier, longer text survives. When the value fills
    // the field, the count is 0.
    Zero(record, field.offset + count, field.width - count);
}

void StoreTerminatedText(Bytes record, TextField field, std::string_view value) {
    const std::size_t count = std::min(value.size(), field.width);
    std::memcpy(record.data() + field.offset, value.data(), count);
    // The zero byte goes at offset+count, so a value that fills the width uses the byte just after
    // the field; the layout must leave that byte free.
    record[field.offset + count] = 0;
}

}  // namespace sekto
