// The checks before anything is written: the rule on tables of facts, and the facts read from a machine
// with real WIM files.
#include "restore/Preflight.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WimFile.h"
#include "tests/support/TestSupport.h"

using namespace revald;
using orla::test::TestMachine;

namespace {

// One MiB in bytes; the figures in the expected messages below are counted in this unit.
constexpr std::uint64_t kMb = 1 << 20;

// Builds an image fact from whole-MiB sizes; an empty error marks the image as readable.
ImageFact Image(const std::string& path, std::uint64_t fileMb, std::uint64_t expandedMb,
                const std::string& error = "") {
    ImageFact image;
    image.path = path;
    image.fileBytes = fileMb * kMb;
    image.firstImageBytes = expandedMb * kMb;
    image.error = error;
    return image;
}

// A passing baseline. The copy is 60 + 40 = 100 MB; expansion counts only the base image's 100 MB,
// as the verdict text shows. That makes 200 MB, exactly the 200 MB partition. The disk's 1000 MB
// covers the 201 MB of partitions, which include 1 MB of alignment.
PreflightFacts GoodFacts() {
    PreflightFacts facts;
    facts.baseImage = "E:\\PRELOAD\\BASE.WIM";
    facts.images = {Image("E:\\PRELOAD\\BASE.WIM", 60, 100), Image("E:\\PRELOAD\\APPS.WIM", 40, 70)};
    facts.disk = 1;
    facts.diskBytes = 1000 * kMb;
    facts.upSizeMb = 200;
    return facts;
}

}  // namespace

TEST(PreflightRuleTest, TheFirstProblemIsNamedAndGoodFactsPassWithTheirFigures) {
    struct Case {
        const char* name;
        void (*change)(PreflightFacts&);
        const char* problem;  // null: passes
    } cases[] = {
        {"good", [](PreflightFacts&) {}, nullptr},
        {"copy plus expansion exactly fill the partition",
         [](PreflightFacts& f) { f.images[0].firstImageBytes = 100 * kMb; }, nullptr},
        {"one byte more than the partition", [](PreflightFacts& f) { f.images[1].fileBytes += 1; },
         "The new system partition of 200 MB cannot hold the recovery images: 101 MB to copy and 100 MB to "
         "expand."},
        {"the base image's name in another case",
         [](PreflightFacts& f) { f.images[0].path = "E:\\PRELOAD\\base.wim"; }, nullptr},
        {"an unreadable image comes first",
         [](PreflightFacts& f) {
             // Both an image error and a disk error are set; the image error must win, so images
             // are judged before the disk.
             f.images[1].error = "E:\\PRELOAD\\APPS.WIM is no readable WIM: bad magic";
             f.diskBytes = orla::Error{"no disk", 2};
         },
         "E:\\PRELOAD\\APPS.WIM is no readable WIM: bad magic"},
        {"no base image", [](PreflightFacts& f) { f.images.erase(f.images.begin()); },
         "The recovery media holds no E:\\PRELOAD\\BASE.WIM."},
        {"no image at all", [](PreflightFacts& f) { f.images.clear(); },
         "The recovery media holds no E:\\PRELOAD\\BASE.WIM."},
        {"no disk",
         [](PreflightFacts& f) {
             f.diskBytes = orla::Error{"\\\\.\\PhysicalDrive1: No such device", 19};
         },
         "Disk 1 cannot be opened: \\\\.\\PhysicalDrive1: No such device"},
        {"the disk holds the partition and its alignment exactly",
         [](PreflightFacts& f) { f.diskBytes = 201 * kMb; }, nullptr},
        {"the disk lacks the alignment", [](PreflightFacts& f) { f.diskBytes = 201 * kMb - 1; },
         "Disk 1 holds 200 MB, but the new partitions need 201 MB."},
        {"SSRD media need the SDV partition too on disk 0",
         [](PreflightFacts& f) {
             // With SSRD media on disk 0, the need rises from 201 to 601 MB, so a 600 MB disk
             // fails.
             f.ssrd = true;
             f.disk = 0;
             f.diskBytes = 600 * kMb;
         },
         "Disk 0 holds 600 MB, but the new partitions need 601 MB."},
        // Its scripts name disk 0 always: with the system disk as disk 1 it is not made there.
        {"the SDV partition is not on system disk 1",
         [](PreflightFacts& f) {
             f.ssrd = true;
             f.diskBytes = 201 * kMb;
         },
         nullptr},
        {"sizes that would wrap count as too large",
         [](PreflightFacts& f) { f.images[1].fileBytes = UINT64_MAX - 10 * kMb; },
         "The new system partition of 200 MB cannot hold the recovery images: 17592186044416 MB to copy and "
         "100 MB to expand."},
    };
    for (const Case& c : cases) {
        PreflightFacts facts = GoodFacts();
        c.change(facts);
        const orla::Result<std::string> verdict = JudgePreflight(facts);
        if (c.problem) {
            ASSERT_FALSE(verdict) << c.name;
            EXPECT_EQ(verdict.error().message, c.problem) << c.name;
        } else {
            // Streams the unexpected failure's message, so the case shows why it did not pass.
            ASSERT_TRUE(verdict) << c.name << ": " << verdict.error().message;
        }
    }
    // A passing verdict carries a summary line with the copy, expansion, partition and disk
    // figures and a trailing newline.
    EXPECT_EQ(
        *JudgePreflight(GoodFacts()),
        "Preflight passed: the recovery images take 100 MB to copy and 100 MB to expand in the 200 MB system "
        "partition; Disk 1 holds 1000 MB for 201 MB of partitions.\n");
}

namespace {

// A restore machine with its real WIM files and disks.
class PreflightMachineTest : public ::testing::Test {
  protected:
    // A 1 MB WIM and a 1 GB disk. UPSIZE.INI is rewritten to 200, so upSizeMb is known. scoped_ is
    // declared after machine_, so it is built from the finished machine's folder.
    PreflightMachineTest()
        : machine_("restore", {"--languages", "en-US", "--wim-mb", "1", "--disk-gb", "1"}),
          scoped_(machine_.folder()) {
        orla::test::WriteFile(machine_.Drive('X') / "KOLA-TOOL/UPSIZE.INI", "[UPSIZE]\r\n200\r\n");
    }

    std::filesystem::path Preload(const std::string& name) const {
        return machine_.Drive('E') / "PRELOAD" / name;
    }

    TestMachine machine_;
    orla::test::ScopedMachine scoped_;
};

}  // namespace

TEST_F(PreflightMachineTest, ARealImageReadsWithItsExpandedSize) {
    // A lower-case path still reaches BASE.WIM.
    auto summary = orla::ReadWimSummary("e:\\preload\\base.wim");
    ASSERT_TRUE(summary) << summary.error().message;
    ASSERT_EQ(summary->imageBytes.size(), 1u);
    EXPECT_GE(summary->imageBytes[0], kMb) << "about 1 MiB of content";
    EXPECT_LT(summary->imageBytes[0], 4 * kMb);

    // This gathers for disk 0 without SSRD. The 1 GB disk should read as 1024 MiB, and the one
    // image's figures should match the file and the WIM reader.
    const PreflightFacts facts = GatherPreflightFacts("E:", 0, false);
    ASSERT_EQ(facts.images.size(), 1u);
    EXPECT_EQ(facts.images[0].path, "E:\\PRELOAD\\BASE.WIM");
    EXPECT_EQ(facts.images[0].fileBytes, std::filesystem::file_size(Preload("BASE.WIM")));
    EXPECT_EQ(facts.images[0].firstImageBytes, summary->imageBytes[0]);
    EXPECT_EQ(facts.baseImage, "E:\\PRELOAD\\BASE.WIM");
    ASSERT_TRUE(facts.diskBytes);
    EXPECT_EQ(*facts.diskBytes, 1024 * kMb);
    EXPECT_EQ(facts.upSizeMb, 200);
    EXPECT_TRUE(JudgePreflight(facts));
}

TEST_F(PreflightMachineTest, DamagedImagesFailWithTheirPathAndWimlibsReason) {
    const std::string good = orla::test::ReadFile(Preload("BASE.WIM"));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(4096, 'x')},
        {"empty", ""},
        {"cut after its header", good.substr(0, 208)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
    };
    // For every damaged form, the reader's message must start with the image path and a space, and
    // the verdict must repeat it unchanged.
    for (const Case& c : cases) {
        orla::test::WriteFile(Preload("BASE.WIM"), c.bytes);
        auto summary = orla::ReadWimSummary("E:\\PRELOAD\\BASE.WIM");
        ASSERT_FALSE(summary) << c.name;
        EXPECT_TRUE(summary.error().message.starts_with("E:\\PRELOAD\\BASE.WIM ")) << summary.error().message;
        const orla::Result<std::string> verdict = JudgePreflight(GatherPreflightFacts("E:", 0, false));
        ASSERT_FALSE(verdict) << c.name;
        EXPECT_EQ(verdict.error().message, summary.error().message) << c.name;
    }
}

TEST_F(PreflightMachineTest, AnImageReachedThroughALinkOutOfTheMachineIsNotRead) {
    // The copy sits in the machine folder's parent, outside the machine. It is removed before the
    // asserts, so a failure does not leave it behind.
    const std::filesystem::path outside = machine_.folder().parent_path() / "outside.wim";
    std::filesystem::copy_file(Preload("BASE.WIM"), outside,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(Preload("BASE.WIM"));
    std::filesystem::create_symlink(outside, Preload("BASE.WIM"));
    auto summary = orla::ReadWimSummary("E:\\PRELOAD\\BASE.WIM");
    std::filesystem::remove(outside);
    ASSERT_FALSE(summary);
    // Reading through the link must be refused with EACCES.
    EXPECT_EQ(summary.error().code, EACCES) << summary.error().message;
}

TEST_F(PreflightMachineTest, AMissingDiskAndATooSmallDiskAreNamed) {
    // This machine has only disk 0, so asking for disk 1 must fail with the disk named.
    const orla::Result<std::string> noDisk = JudgePreflight(GatherPreflightFacts("E:", 1, false));
    ASSERT_FALSE(noDisk);
    EXPECT_TRUE(noDisk.error().message.starts_with("Disk 1 cannot be opened: ")) << noDisk.error().message;

    // With UPSIZE.INI at 1024, the 1025 MB needed exceeds the 1024 MB disk.
    orla::test::WriteFile(machine_.Drive('X') / "KOLA-TOOL/UPSIZE.INI", "[UPSIZE]\r\n1024\r\n");
    const orla::Result<std::string> small = JudgePreflight(GatherPreflightFacts("E:", 0, false));
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error().message, "Disk 0 holds 1024 MB, but the new partitions need 1025 MB.");
}
