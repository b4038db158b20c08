/*
 * Reads the imaging tool's output lines and turns its progress number into the percent and time
 * left the caller shows. The phase chooses which marker ends the number and how the number maps to
 * the caller's percent. The creator's two phases share one range of 0 to 100, unpacking in the
 * first half and capturing in the second.
 */
#include "ImagingToolLines.h"

#include <cctype>
#include <climits>

namespace {

constexpr std::string_view kProgressStart = "Image, ";
constexpr std::string_view kImageStart = "Success. refName=";

// A decimal integer as the C library reads one: leading blanks, an optional sign, then digits; anything
// else ends it, and no digits give 0.
int ReadInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::optional<int> ImagingProgressNumber(std::string_view line, ImagingPhase phase) {
    // Only the capture phase prints a Backup marker; restore and the creator's unpacking both
    // print the Restore marker.
    const std::string_view marker =
        phase == ImagingPhase::CreatorCapture ? "%, Backup Processing" : "%, Restore Processing";
    const size_t start = line.find(kProgressStart);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t numberStart = start + kProgressStart.size();
    // The marker is searched only after the number's start, so a marker that appears before
    // "Image, " does not end the number.
    const size_t end = line.find(marker, numberStart);
    if (end == std::string_view::npos) return std::nullopt;
    return ReadInteger(line.substr(numberStart, end - numberStart));
}

bool IsImagingImageStart(std::string_view line) { return line.find(kImageStart) != std::string_view::npos; }

ImagingProgress ImagingProgressFor(ImagingPhase phase, int toolNumber, double elapsedSeconds) {
    ImagingProgress progress;
    switch (phase) {
        case ImagingPhase::RestoreApply:
            progress.percent = toolNumber;
            break;
        case ImagingPhase::CreatorUnpack:
            // Halving maps the tool's 0 to 100 onto 0 to 50 for unpacking and onto 50 to 100 for
            // capturing, so tool number 37 gives 18 and 68.
            progress.percent = toolNumber / 2;
            break;
        case ImagingPhase::CreatorCapture:
            progress.percent = toolNumber / 2 + 50;
            break;
    }
    // At 0 percent there is nothing to stretch from and no division is done; secondsLeft stays 0.
    if (progress.percent >= 1) {
        // The time so far stretched to the whole job, less the time so far; never below zero.
        const double left = elapsedSeconds / progress.percent * 100.0 - elapsedSeconds;
        // For example, 30 seconds at 25 percent give 30 / 25 * 100 - 30 = 90 seconds left.
        progress.secondsLeft = left > 0 ? static_cast<int>(left) : 0;
    }
    return progress;
}

bool ImagingPostsProgress(ImagingPhase phase, int percent, int lastPosted) {
    // Because unpacking halves the tool's number, tool numbers 36 and 37 both give 18; only a
    // change is posted, while the other phases post every line.
    return phase != ImagingPhase::CreatorUnpack || percent != lastPosted;
}
