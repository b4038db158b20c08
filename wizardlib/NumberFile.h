// Parsers of the media's number files: a number per line (UPSIZE.INI) and the disc count of SSRD.dat.
#pragma once

#include <string_view>

// The number of the last line of the text (0 for an empty text or a last line without digits).
int ParseNumberFile(std::string_view text);

// The value of the last line that holds "NumberOfDiscs=", read after every occurrence of the key is removed
// from it; 0 when no line holds the key.
int ParseNumberOfDiscs(std::string_view text);
