// The time stamp in front of every log text.
#pragma once

#include <ctime>
#include <string>

namespace orla::ui {

// "[%d/%02d/%02d %02d:%02d:%02d]" and the text; a text that starts with "[" stays as it is.
std::string StampLogText(const std::string& text, const std::tm& localTime);

}  // namespace orla::ui
