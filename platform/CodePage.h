// The single-byte code page of tool output and logs (Windows-1252) and UTF-8/UTF-16 conversions.
#pragma once

#include <string>
#include <string_view>

namespace orla {

// One Windows-1252 byte as UTF-8 (undefined bytes become '?').
std::string Cp1252ByteToUtf8(unsigned char byte);
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; characters without a mapping become '?'.
std::string Utf8ToCp1252(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace orla
