// Boot-sector copies inside the first track of a disk image, and every failure the user is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceMachine.h"
#include "wizardlib/CHddUtil.h"
#include "wizardlib/CopyBootSector.h"

namespace orla::test {
namespace {

using Strings = std::vector<std::string>;

// Disk 0 is the only disk configured; disks 1 and 2 have no section.
class HddUtilTest : public ServiceMachineTest {
  protected:
    // Disk 0: an image whose sector n is filled with the byte n.
    void Disk(int sectors) {
        original_.clear();
        // Sector s is filled with byte value s. With at most 100 sectors every sector differs, so
        // a copy lands where it can be told apart.
        for (int s = 0; s < sectors; ++s) original_ += std::string(512, static_cast<char>(s));
        WriteFile(dir_ / "disk0.img", original_);
        WriteMachine("[disk.0]\nimage = disk0.img\n");
    }
    std::string Image() const { return ReadFile(dir_ / "disk0.img"); }
    // The 512u keeps the offset unsigned for substr.
    static std::string Sector(const std::string& image, int n) { return image.substr(n * 512u, 512); }

    std::string original_;
};

TEST_F(HddUtilTest, CopyingTheBootSectorChangesOnlyTheTargetSector) {
    Disk(100);
    // A return of 1 is success: sector 2 now holds sector 0's bytes.
    EXPECT_EQ(CopyBootSector(0, 2, 0), 1);
    const std::string image = Image();
    ASSERT_EQ(image.size(), original_.size());
    for (int s = 0; s < 100; ++s) EXPECT_EQ(Sector(image, s), Sector(original_, s == 2 ? 0 : s)) << s;
    EXPECT_TRUE(prompts_->Texts().empty());
}

// Sectors 0 to 63 form the first track, so 64 fails in either position. A 40-sector image cannot
// supply a full track. The expected text lists differ per case: the missing disk 1 shows its
// message twice and disk 2 once. No failing case may change the image.
TEST_F(HddUtilTest, Failures) {
    const struct {
        const char* name;
        int sectors;  // of the image of disk 0
        int from, to, disk;
        Strings texts;
    } cases[] = {
        {"same sector", 100, 1, 1, 0, {"Failed to copy sector.\n"}},
        {"beyond the first track", 100, 0, 64, 0, {"Failed to copy sector.\n"}},
        {"from beyond the first track", 100, 64, 0, 0, {"Failed to copy sector.\n"}},
        {"negative sector", 100, -1, 0, 0, {"Failed to copy sector.\n"}},
        {"short disk", 40, 0, 2, 0, {"Failed to read HDD.\n", "Failed to read the first track.\n"}},
        {"missing disk", 100, 0, 2, 1, {"Failed to open HDD 1.\n", "Failed to open HDD 1.\n"}},
        {"disk number 2", 100, 0, 2, 2, {"Failed to open HDD 2.\n"}},
    };
    for (const auto& c : cases) {
        Disk(c.sectors);
        // A fresh recorder per case keeps each case's texts apart.
        prompts_ = std::make_shared<PromptRecorder>();
        SetPrompt(prompts_);
        EXPECT_EQ(CopyBootSector(c.from, c.to, c.disk), 0) << c.name;
        EXPECT_EQ(prompts_->Texts(), c.texts) << c.name;
        EXPECT_EQ(Image(), original_) << c.name;
    }
}

// A write before Open, a write after Open but before ReadFirstTrack, and a copy before the read
// all return 0. A single read then serves two copies, and sector 64 is refused.
TEST_F(HddUtilTest, WritesNeedAReadTrackAndTheBufferServesSeveralCopies) {
    Disk(64);
    CHddUtil hdd;
    EXPECT_EQ(hdd.WriteSector(0), 0);
    ASSERT_EQ(hdd.Open(0), 1);
    EXPECT_EQ(hdd.WriteSector(0), 0);
    EXPECT_EQ(hdd.CopySector(0, 1), 0);
    ASSERT_EQ(hdd.ReadFirstTrack(), 1);
    EXPECT_EQ(hdd.CopySector(0, 2), 1);
    // After copying 0 to 2, copying 2 to 63 also puts sector 0's original bytes into 63.
    EXPECT_EQ(hdd.CopySector(2, 63), 1);
    EXPECT_EQ(hdd.WriteSector(64), 0);
    EXPECT_TRUE(prompts_->Texts().empty());
    const std::string image = Image();
    EXPECT_EQ(Sector(image, 63), Sector(original_, 0));
    EXPECT_EQ(Sector(image, 2), Sector(original_, 0));
    EXPECT_EQ(Sector(image, 1), Sector(original_, 1));
}

}  // namespace
}  // namespace orla::test
