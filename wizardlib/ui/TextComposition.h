// Page texts composed from numbered text items, each appended through its format.
#pragma once

#include <string>
#include <vector>

class OrlaResStrManager;

namespace orla::ui {

enum class Join { Plain, Paragraph, Line };  // "%s", "%s\n\n", "%s\n"

struct TextPiece {
    int item;
    Join join;
};

// The items in the current language, each followed by what its join adds.
std::string ComposeText(OrlaResStrManager& texts, const std::vector<TextPiece>& pieces);

}  // namespace orla::ui
