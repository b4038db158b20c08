// The imaging tool's output lines: its progress number, the start of a new image, and what each caller
// makes of them.
#pragma once

#include <optional>
#include <string_view>

// The phases that run the imaging tool and read its progress.
enum class ImagingPhase {
    RestoreApply,    // restore 5217: applies the base image
    CreatorUnpack,   // creator 5229: unpacks the boot image
    CreatorCapture,  // creator 5231: captures the boot image
};

// The tool's percent from a progress line: the number between "Image, " and the phase's marker
// ("%, Restore Processing" or "%, Backup Processing"). No value when either marker is missing; an
// unreadable number is 0.
std::optional<int> ImagingProgressNumber(std::string_view line, ImagingPhase phase);

// A line announcing that the tool starts a new image: the caller restarts its elapsed-time count.
bool IsImagingImageStart(std::string_view line);

struct ImagingProgress {
    int percent = 0;
    int secondsLeft = 0;
};

// The caller's percent and estimated seconds left for the tool's number after elapsedSeconds of the
// current image.
ImagingProgress ImagingProgressFor(ImagingPhase phase, int toolNumber, double elapsedSeconds);

// Whether the caller posts this percent: the creator's unpacking only when it differs from the last one
// posted (lastPosted: -1 before the first), the others on every progress line.
bool ImagingPostsProgress(ImagingPhase phase, int percent, int lastPosted);
