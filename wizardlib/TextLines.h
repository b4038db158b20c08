// Single-byte text read as the platform's text streams do: lines end at LF, a CR before it is dropped.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The lines of the text without their line ends; a last line without a line feed counts when not empty.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The lines as a script file holds them: each one ended with CR LF, blanks kept as given.
std::string ScriptLines(std::initializer_list<std::string> lines);

// Decimal value of the text: leading white space skipped, digits up to the first non-digit, 0 when there
// are none; a value beyond the int range is held at its largest value.
int LeadingNumber(std::string_view text);
