// The media's partition size line (PRELOAD\UPSIZE.cmd) and the echo that puts it into the log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace revald {

// The value of the first line whose key is exactly "SET UP_SIZE": each line is trimmed on both sides and
// split at its first "=" when one or more characters stand before it. None when no line has that key.
std::optional<std::string> FindUpSize(std::string_view text);

// The text as the command interpreter must be given it to echo it unchanged and run nothing else: & | < >
// ^ ( ) and " are each escaped with ^; a % is followed by ^, since ^ cannot escape % on a command line: no
// variable name begins with ^, so %NAME% stays as written and the interpreter then drops the ^.
std::string EscapeForEcho(std::string_view text);

// "ECHO UP_SIZE=" with the escaped value.
std::string EchoUpSizeCommand(std::string_view value);

}  // namespace revald
