// Environment strings as the programs see them on the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orla {

// The variable from the process environment (names are case-insensitive).
std::optional<std::string> GetEnvironmentVariable(std::string_view name);

// %NAME% expansion as the platform's environment-string expansion: a known name is replaced, an unknown
// one stays as written with its percent signs, a lone '%' stays.
std::string ExpandEnvironmentStrings(std::string_view text);

// Whether a variable is one the C library's loader and startup act on in a way no outside input may steer
// (its list of variables unsafe for privileged programs: LD_*, GCONV_PATH, MALLOC_*, TMPDIR, ...).
bool UnsafeForPrograms(std::string_view name);

// The system folder ("%SystemRoot%\System32").
std::string SystemFolder();

}  // namespace orla
