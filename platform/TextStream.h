// Text-mode streams: LF written as CR LF, CR LF read back as LF, as the platform's text files behave.
#pragma once

#include <cstdio>

namespace orla {

// Wraps an open file descriptor in a FILE* that translates line ends; the stream owns the descriptor.
std::FILE* OpenTextStream(int fd, const char* mode);

}  // namespace orla
