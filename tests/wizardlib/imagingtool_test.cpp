// The imaging tool's output lines and what the three callers derive from them.
#include <gtest/gtest.h>

#include "wizardlib/ImagingToolLines.h"

namespace orla {
namespace {

// One line, the phase whose markers apply to it, and the number expected from it, or none.
struct NumberCase {
    const char* line;
    ImagingPhase phase;
    std::optional<int> number;
};

// The number is read after the first "Image, " and must be followed by the phase's marker.
// RestoreApply and CreatorUnpack use "Restore Processing", and CreatorCapture uses "Backup
// Processing". Leading spaces and text before the first marker are allowed.
TEST(ImagingToolLinesTest, TheProgressNumberStandsBetweenTheTwoMarkers) {
    const std::vector<NumberCase> cases = {
        {"Image, 42%, Restore Processing\r\n", ImagingPhase::RestoreApply, 42},
        {"[ 12:00 ] Image, 7%, Restore Processing", ImagingPhase::CreatorUnpack, 7},
        {"Image, 100%, Backup Processing", ImagingPhase::CreatorCapture, 100},
        {"Image,  3%, Restore Processing", ImagingPhase::RestoreApply, 3},
        {"Image, 0%, Restore Processing", ImagingPhase::RestoreApply, 0},
        // An unreadable number counts as 0; digits stop at the first other character.
        {"Image, abc%, Restore Processing", ImagingPhase::RestoreApply, 0},
        {"Image, %, Restore Processing", ImagingPhase::RestoreApply, 0},
        {"Image, 12.5%, Restore Processing", ImagingPhase::RestoreApply, 12},
        // The first "Image, " counts, and the second marker must come after it.
        {"Image, x Image, 9%, Restore Processing", ImagingPhase::RestoreApply, 0},
        // One marker alone, or the other phase's marker: no progress line.
        {"Image, 50%", ImagingPhase::RestoreApply, std::nullopt},
        {"50%, Restore Processing", ImagingPhase::RestoreApply, std::nullopt},
        {"Image, 50%, Backup Processing", ImagingPhase::RestoreApply, std::nullopt},
        {"Image, 50%, Restore Processing", ImagingPhase::CreatorCapture, std::nullopt},
        {"%, Restore Processing Image, 5", ImagingPhase::RestoreApply, std::nullopt},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ImagingProgressNumber(c.line, c.phase), c.number) << c.line;
}

// The second line lacks "Apply " and spells refname differently, and it is rejected.
TEST(ImagingToolLinesTest, TheImageStartLineRestartsTheCount) {
    EXPECT_TRUE(IsImagingImageStart("Apply Success. refName=BASE.WIM\r\n"));
    EXPECT_FALSE(IsImagingImageStart("Success. refname=BASE.WIM"));
    EXPECT_FALSE(IsImagingImageStart("Image, 5%, Restore Processing"));
}

// Inputs of one mapping, the imaging tool's number and the seconds elapsed, and the percent and
// whole seconds left expected.
struct ProgressCase {
    ImagingPhase phase;
    int number;
    double elapsed;
    int percent;
    int secondsLeft;
};

// RestoreApply takes the number as the percent, CreatorUnpack halves it (51 becomes 25), and
// CreatorCapture maps it to 50 + n/2. Seconds left are elapsed * (100 - p) / p from that percent,
// for example 100 * 75 / 25 = 300; at 0 % the result is 0.
TEST(ImagingToolLinesTest, EachCallerMapsTheNumberToPercentAndSecondsLeft) {
    const std::vector<ProgressCase> cases = {
        {ImagingPhase::RestoreApply, 0, 30, 0, 0},       {ImagingPhase::RestoreApply, 25, 60, 25, 180},
        {ImagingPhase::RestoreApply, 60, 50, 60, 33},  // 83.3 - 50, whole seconds
        {ImagingPhase::RestoreApply, 100, 90, 100, 0},   {ImagingPhase::CreatorUnpack, 1, 10, 0, 0},
        {ImagingPhase::CreatorUnpack, 51, 100, 25, 300}, {ImagingPhase::CreatorUnpack, 100, 10, 50, 10},
        {ImagingPhase::CreatorCapture, 0, 20, 50, 20},   {ImagingPhase::CreatorCapture, 100, 20, 100, 0},
        {ImagingPhase::CreatorCapture, 51, 75, 75, 25},
    };
    for (const ProgressCase& c : cases) {
        const ImagingProgress progress = ImagingProgressFor(c.phase, c.number, c.elapsed);
        EXPECT_EQ(progress.percent, c.percent) << static_cast<int>(c.phase) << " " << c.number;
        EXPECT_EQ(progress.secondsLeft, c.secondsLeft) << static_cast<int>(c.phase) << " " << c.number;
    }
}

// The last argument is the percent posted before, with -1 meaning none yet. Only CreatorUnpack
// refuses to post the same percent twice.
TEST(ImagingToolLinesTest, OnlyTheCreatorsUnpackingSkipsAnUnchangedPercent) {
    EXPECT_TRUE(ImagingPostsProgress(ImagingPhase::CreatorUnpack, 0, -1));
    EXPECT_TRUE(ImagingPostsProgress(ImagingPhase::CreatorUnpack, 3, 2));
    EXPECT_FALSE(ImagingPostsProgress(ImagingPhase::CreatorUnpack, 3, 3));
    EXPECT_TRUE(ImagingPostsProgress(ImagingPhase::RestoreApply, 3, 3));
    EXPECT_TRUE(ImagingPostsProgress(ImagingPhase::CreatorCapture, 60, 60));
}

}  // namespace
}  // namespace orla
