/*
 * Concatenates text items in order, each followed by two newlines (Paragraph), one (Line) or
 * nothing (Plain); no pieces give an empty string.
 */
#include "TextComposition.h"

#include "wizardlib/OrlaResStrManager.h"

namespace orla::ui {

std::string ComposeText(OrlaResStrManager& texts, const std::vector<TextPiece>& pieces) {
    std::string composed;
    for (const TextPiece& piece : pieces) {
        composed += texts.GetText(piece.item);
        composed += piece.join == Join::Paragraph ? "\n\n" : piece.join == Join::Line ? "\n" : "";
    }
    return composed;
}

}  // namespace orla::ui
