// Reading and storing the fields of a record: little-endian numbers, floats and fixed-width texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "UiaLayout.h"

namespace sekto {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

std::uint16_t Get16(ConstBytes record, std::size_t offset);
std::uint32_t Get32(ConstBytes record, std::size_t offset);
float GetFloat(ConstBytes record, std::size_t offset);
void Set16(Bytes record, std::size_t offset, std::uint16_t value);
void Set32(Bytes record, std::size_t offset, std::uint32_t value);
void SetFloat(Bytes record, std::size_t offset, float value);
void Zero(Bytes record, std::size_t offset, std::size_t count);
void ClearUia(UiaRecord& uia);

// The text from offset up to its first zero byte, cut to maxChars, and never past the end of the record
// (a record without any zero byte must not be read beyond).
std::string ReadText(ConstBytes record, std::size_t offset, std::size_t maxChars = SIZE_MAX);
inline std::string ReadText(ConstBytes record, TextField field) { return ReadText(record, field.offset); }

// The rule of the flag words: a value of 0 clears every flag, any other value sets its bits.
inline std::uint32_t SetOrClearBits(std::uint32_t flags, std::uint32_t bits) {
    return bits == 0 ? 0 : flags | bits;
}

// At most field.width characters: a shorter value is followed by zero bytes up to the width; a longer one
// keeps its first width characters and gets no terminator.
void StoreText(Bytes record, TextField field, std::string_view value);
// The value cut to field.width characters and one zero byte after it.
void StoreTerminatedText(Bytes record, TextField field, std::string_view value);

}  // namespace sekto
