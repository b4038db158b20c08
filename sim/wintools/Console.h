// Console conventions shared by the stand-in tools: CR LF line ends, yes/no questions, raw command lines.
#pragma once

#include <cstdio>
#include <string_view>

namespace orla::sim {

// Writes the text and CR LF, as a Windows console program ends its lines, and flushes.
void WriteLine(std::FILE* stream, std::string_view text);

// Writes the question to standard output and reads one answer line from standard input; returns its first
// character in upper case, or 0 at the end of input.
char Ask(std::string_view question);

// The part of a raw command line after its program token, leading blanks removed.
std::string_view ArgumentsOf(std::string_view commandLine);

}  // namespace orla::sim
