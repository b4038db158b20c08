// Setting one entry in the text of an INI file, as the tools' RWINI.VBS writes it.
#pragma once

#include <string>
#include <string_view>

namespace orla::sim {

// The text with "key=value" in [section]: an entry of the same key (compared without regard to ASCII case,
// blanks around it ignored) is replaced, else the entry follows the section's last line that is not blank;
// a missing section is added at the end. Section names compare as keys do. Every other line is kept as it
// is; lines end in CR LF. The names and the value are single-byte text that a line can hold.
std::string SetIniEntry(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace orla::sim
