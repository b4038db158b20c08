// The parser of the media's Lang.List: the installed languages as product language codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The codes of the culture names listed after "The installed languages are" and before "The default system
// UI language is", in order and with duplicates; "US" is appended when it is not among them, so the result
// is never empty. An empty text (no file) gives "US" alone.
std::vector<std::string> ParseLangList(std::string_view text);
