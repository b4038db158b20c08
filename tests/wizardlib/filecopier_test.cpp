// The file copier: enumeration, destinations, the free-space check, the retry prompt and progress rates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServiceMachine.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// One gibibyte, 2^30 bytes, so 3 * kGiB and 5 * kGiB can be used as sizes of sparse test files.
constexpr std::uint64_t kGiB = 1ull << 30;

// A posted message reduced to its id and two parameters, so a whole message sequence can be
// compared with EXPECT_EQ; the defaulted operator== compares all three fields.
struct Posted {
    unsigned id;
    std::intptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Posted&) const = default;
};

// Lets gtest print a failing Posted as id(wParam, lParam) instead of raw bytes.
void PrintTo(const Posted& p, std::ostream* os) { *os << p.id << "(" << p.wParam << ", " << p.lParam << ")"; }

class FileCopierTest : public ServiceMachineTest {
  protected:
    // Source stick E:, target Z: of size_mb MiB.
    void Machine(long long sizeMb) {
        // Only E: and Z: are configured, and only Z: gets a size, so the free-space check sees Z:
        // as size_mb MiB.
        WriteMachine(Drive('E', "removable") +
                     Drive('Z', "fixed", "size_mb = " + std::to_string(sizeMb) + "\n"));
    }

    // A file of the given size on a drive, all hole but the first data bytes.
    fs::path Sparse(char letter, const std::string& relative, std::uint64_t size,
                    const std::string& data = "") {
        // Put writes the data first and resize_file then extends the file to size; a data string
        // longer than size would be cut back to size.
        const fs::path path = Put(letter, relative, data);
        fs::resize_file(path, size);
        return path;
    }

    // Runs the copy on the calling thread, keeps the destination list for the test, and returns
    // the recorded messages in posting order.
    std::vector<Posted> Run(const std::string& pattern, const std::string& destination, int recurse = 1,
                            OrlaProgram program = OrlaProgram::Restore) {
        OrlaFileCopier copier(window_, pattern, destination, recurse, program);
        copier.Run();
        destinations_ = copier.DestinationFiles();
        std::vector<Posted> posted;
        for (const Message& m : window_.Messages()) posted.push_back({m.id, m.wParam, m.lParam});
        // Clearing the recorder lets a second Run in the same test see only its own messages.
        window_.Clear();
        return posted;
    }

    // Keeps only the progress reports, in their posting order.
    static std::vector<Posted> Progress(const std::vector<Posted>& posted) {
        std::vector<Posted> progress;
        for (const Posted& p : posted)
            if (p.id == MSG_COPY_PROGRESS) progress.push_back(p);
        return progress;
    }

    MessageRecorder window_;
    Strings destinations_;
};

TEST_F(FileCopierTest, ThreeAndOneGibibytesStandAtThreeQuartersAfterTheFirstFile) {
    // 8192 MiB on Z: leaves room for the 4 GiB job.
    Machine(8192);
    Sparse('E', "PRELOAD/a.wim", 3 * kGiB, std::string(1 << 20, 'a'));
    Sparse('E', "PRELOAD/b.wim", 1 * kGiB, "b");
    const auto posted = Run("E:\\PRELOAD\\*.WIM", "Z:\\System Recovery\\Preload\\");
    EXPECT_EQ(destinations_,
              (Strings{"Z:\\System Recovery\\Preload\\a.wim", "Z:\\System Recovery\\Preload\\b.wim"}));
    EXPECT_EQ(fs::file_size(DriveFolder('Z') / "System Recovery/Preload/a.wim"), 3 * kGiB);
    EXPECT_EQ(fs::file_size(DriveFolder('Z') / "System Recovery/Preload/b.wim"), 1 * kGiB);

    const auto progress = Progress(posted);
    ASSERT_GE(progress.size(), 3u);
    // The first data megabyte of a.wim is 1/4096 of the job: 0.0244 %.
    EXPECT_EQ(progress.front(), (Posted{MSG_COPY_PROGRESS, 2, 0}));
    // Its lParam of 2 shows no report was posted between the first megabyte and the end of a.wim.
    EXPECT_NE(std::find(progress.begin(), progress.end(), Posted{MSG_COPY_PROGRESS, 7500, 2}),
              progress.end());
    // Each report names the previous one.
    for (size_t i = 1; i + 1 < progress.size(); ++i) EXPECT_EQ(progress[i].lParam, progress[i - 1].wParam);
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[posted.size() - 2], (Posted{MSG_COPY_PROGRESS, 10000, 10000}));
    EXPECT_EQ(posted.back(), (Posted{MSG_COPY_DONE, 0, 0}));
}

// Z: is 1 MiB. A shortage is posted as the total bytes needed split into a high 32-bit half in
// wParam and a low half in lParam. For example, 5 GiB + 7 = 0x1_4000_0007 gives wParam 1 and
// lParam kGiB + 7.
TEST_F(FileCopierTest, FreeSpace) {
    const struct {
        const char* name;
        std::uint64_t sizes[2];
        Posted last;  // the only message when there is no room
        bool copied;
    } cases[] = {
        {"exactly enough", {512 * 1024, 512 * 1024}, {MSG_COPY_DONE, 0, 0}, true},
        {"one byte short", {512 * 1024, 512 * 1024 + 1}, {MSG_COPY_NOSPACE, 0, 1024 * 1024 + 1}, false},
        {"beyond 32 bits", {5 * kGiB, 7}, {MSG_COPY_NOSPACE, 1, static_cast<std::intptr_t>(kGiB + 7)}, false},
    };
    for (const auto& c : cases) {
        // Each case starts from empty drives, so files copied by one case cannot affect the next.
        fs::remove_all(dir_ / "drives");
        Machine(1);
        Sparse('E', "PRELOAD/a.wim", c.sizes[0], "a");
        Sparse('E', "PRELOAD/b.wim", c.sizes[1], "b");
        const auto posted = Run("E:\\PRELOAD\\*.WIM", "Z:\\System Recovery\\Preload\\");
        ASSERT_FALSE(posted.empty()) << c.name;
        EXPECT_EQ(posted.back(), c.last) << c.name;
        // When there is no room, nothing else is posted, not even a progress report.
        EXPECT_EQ(posted.size() == 1, !c.copied) << c.name;
        EXPECT_EQ(fs::exists(DriveFolder('Z') / "System Recovery/Preload/b.wim"), c.copied) << c.name;
    }
}

// With no matching files and a 0 MiB target, the job needs 0 bytes and passes the space check. It
// still posts a final 100 % report and then done.
TEST_F(FileCopierTest, NothingToCopyStillEndsWithDone) {
    Machine(0);
    EXPECT_EQ(Run("E:\\PRELOAD\\*.WIM", "Z:\\Preload\\"),
              (std::vector<Posted>{{MSG_COPY_PROGRESS, 10000, 10000}, {MSG_COPY_DONE, 0, 0}}));
}

// The system file's 3000 bytes are left out of the total, so the 1000-byte hidden file alone is
// 100 %. Its first report has lParam 0 because there is no earlier report.
TEST_F(FileCopierTest, SystemFilesAreNeitherCountedNorCopiedHiddenOnesAre) {
    Machine(1);
    Put('E', "PRELOAD/hidden.wim", std::string(1000, 'h'));
    Put('E', "PRELOAD/system.wim", std::string(3000, 's'));
    ASSERT_TRUE(SetAttributes("E:\\PRELOAD\\hidden.wim", attrib::kHidden));
    ASSERT_TRUE(SetAttributes("E:\\PRELOAD\\system.wim", attrib::kSystem));
    const auto posted = Run("E:\\PRELOAD\\*.WIM", "Z:\\Preload\\");
    EXPECT_EQ(destinations_, Strings{"Z:\\Preload\\hidden.wim"});
    EXPECT_EQ(posted.front(), (Posted{MSG_COPY_PROGRESS, 10000, 0}));  // 1000 of 1000 bytes
    EXPECT_TRUE(fs::exists(DriveFolder('Z') / "Preload/hidden.wim"));
    EXPECT_FALSE(fs::exists(DriveFolder('Z') / "Preload/system.wim"));
}

// Each destination is the destination string followed directly by the path below the pattern's
// folder. No separator is added, so "Z:\\Preload" plus "a.wim" becomes "Z:\\Preloada.wim".
TEST_F(FileCopierTest, DestinationNames) {
    const struct {
        const char* name;
        const char* pattern;
        const char* destination;
        int recurse;
        Strings destinations;
    } cases[] = {
        {"recursion",
         "E:\\PRELOAD\\*.*",
         "Z:\\Out\\",
         1,
         {"Z:\\Out\\a.wim", "Z:\\Out\\sub\\c.wim", "Z:\\Out\\sub\\deeper\\d.txt", "Z:\\Out\\z.wim"}},
        {"no recursion", "E:\\PRELOAD\\*.*", "Z:\\Out\\", 0, {"Z:\\Out\\a.wim", "Z:\\Out\\z.wim"}},
        // The search names only entries matching the pattern, so the folder sub is not entered.
        {"folders must match the pattern",
         "E:\\PRELOAD\\*.WIM",
         "Z:\\Out\\",
         1,
         {"Z:\\Out\\a.wim", "Z:\\Out\\z.wim"}},
        {"no trailing backslash", "E:\\PRELOAD\\a.wim", "Z:\\Preload", 1, {"Z:\\Preloada.wim"}},
    };
    for (const auto& c : cases) {
        // Each case starts from empty drives, so destinations from an earlier case cannot satisfy
        // this case's checks.
        fs::remove_all(dir_ / "drives");
        Machine(1);
        Put('E', "PRELOAD/a.wim", "a");
        Put('E', "PRELOAD/sub/c.wim", "c");
        Put('E', "PRELOAD/sub/deeper/d.txt", "d");
        Put('E', "PRELOAD/z.wim", "z");
        const auto posted = Run(c.pattern, c.destination, c.recurse);
        EXPECT_EQ(destinations_, c.destinations) << c.name;
        EXPECT_EQ(posted.back().id, MSG_COPY_DONE) << c.name;
        for (const std::string& destination : c.destinations)
            EXPECT_TRUE(PathExists(destination)) << c.name << ": " << destination;
    }
    // Checks that the file under the joined name holds the source bytes.
    EXPECT_EQ(ReadFile(DriveFolder('Z') / "Preloada.wim"), "a");
}

// The exact prompt text for the failed a.wim copy. The tests count whole occurrences of it.
const std::string kRetryText =
    "Copy File Fails\n\n From: E:\\PRELOAD\\a.wim\n   To: Z:\\Preload\\a.wim\n\nPress OK to retry.";

// The copy does not overwrite an existing destination. Each failed attempt shows the prompt once.
// Removing the file while the last prompt is showing lets the next attempt succeed, so the prompt
// appears exactly retries times.
TEST_F(FileCopierTest, AnExistingDestinationIsRetriedUntilItIsRemoved) {
    Machine(1);
    Put('E', "PRELOAD/a.wim", "new");
    const fs::path existing = Put('Z', "Preload/a.wim", "old");
    // A person retries as often as it takes, beyond the bound of the unattended prompt.
    const int retries = kUnattendedRepeats + 2;
    int shown = 0;
    // The callback runs each time the prompt is shown and counts the showings.
    prompts_->OnShow([&](const std::string&) {
        if (++shown == retries) fs::remove(existing);
    });
    const auto posted = Run("E:\\PRELOAD\\*.WIM", "Z:\\Preload\\");
    EXPECT_EQ(prompts_->Texts(), Strings(retries, kRetryText));
    EXPECT_EQ(ReadFile(existing), "new");
    EXPECT_EQ(posted.back().id, MSG_COPY_DONE);
}

TEST_F(FileCopierTest, WithoutAPersonToRetryAFailedFileEndsTheJobWithItsFailure) {
    // With no prompt installed, the prompt text goes to stderr, which is captured below.
    SetPrompt(nullptr);  // the unattended prompt
    Machine(1);
    Put('E', "PRELOAD/a.wim", "new");
    Put('E', "PRELOAD/b.wim", "b");
    const fs::path existing = Put('Z', "Preload/a.wim", "old");
    testing::internal::CaptureStderr();
    // The copier is built here instead of through Run because Run drops the message text that this
    // test checks.
    OrlaFileCopier copier(window_, "E:\\PRELOAD\\*.WIM", "Z:\\Preload\\", 1, OrlaProgram::Restore);
    copier.Run();
    const std::string shown = testing::internal::GetCapturedStderr();

    // The first try and kUnattendedRepeats retries, each asked once.
    size_t asked = 0;
    // Counts occurrences that do not overlap by moving past each match before searching again.
    for (size_t at = 0; (at = shown.find(kRetryText, at)) != std::string::npos; at += kRetryText.size())
        ++asked;
    EXPECT_EQ(asked, kUnattendedRepeats + 1u) << shown;
    const std::vector<Message> messages = window_.Messages();
    // Only the log line and the failure are posted: no progress report and no done message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, MSG_LOG_TEXT);
    EXPECT_EQ(messages[1].id, MSG_COPY_FAILED);
    for (const Message& m : messages) {
        EXPECT_EQ(m.text.rfind("Copy File Fails: E:\\PRELOAD\\a.wim to Z:\\Preload\\a.wim: ", 0), 0u)
            << m.text;
        EXPECT_NE(m.text.find("not retried, the copy job ends"), std::string::npos) << m.text;
    }
    EXPECT_EQ(ReadFile(existing), "old");
    // b.wim is never attempted, because the job ends at a.wim.
    EXPECT_FALSE(fs::exists(DriveFolder('Z') / "Preload/b.wim"));
}

// 150 files of 1000 bytes each, so every file adds 1/150 = 0.67 %, or 66 hundredths of a percent.
TEST_F(FileCopierTest, TheCreatorReportsOncePerWholePercent) {
    Machine(1);
    constexpr int kFiles = 150;
    for (int i = 0; i < kFiles; ++i)
        Put('E', "PRELOAD/" + std::to_string(1000 + i) + ".wim", std::string(1000, 'x'));

    // Restore and creator copy into separate folders, so the second run finds no existing
    // destinations and raises no retry prompts.
    const auto restore = Progress(Run("E:\\PRELOAD\\*.WIM", "Z:\\R\\", 1, OrlaProgram::Restore));
    // Each file adds 66 hundredths, more than the 1-hundredth step, so every file is reported.
    EXPECT_EQ(restore.size(), kFiles + 1u);  // every file passes the 0.01 % threshold, then the final report

    const auto creator = Progress(Run("E:\\PRELOAD\\*.WIM", "Z:\\C\\", 1, OrlaProgram::Creator));
    // 0.67 % after the first file is still whole percent 0; then each whole percent 1 to 100 once.
    ASSERT_EQ(creator.size(), 101u);
    // Two files give 1.33 %, or 133, the first whole percent. Its lParam is 66, the value after
    // file one, even though that value was not reported. Each file adds less than 1 %, so no whole
    // percent is skipped.
    EXPECT_EQ(creator[0], (Posted{MSG_COPY_PROGRESS, 133, 66}));
    for (size_t i = 1; i + 1 < creator.size(); ++i)
        EXPECT_EQ(creator[i].wParam / 100, creator[i - 1].wParam / 100 + 1) << i;
    EXPECT_EQ(creator.back(), (Posted{MSG_COPY_PROGRESS, 10000, 10000}));
}

TEST_F(FileCopierTest, StartRunsTheJobOnItsOwnThread) {
    Machine(1);
    Put('E', "PRELOAD/a.wim", "a");
    // Start takes ownership of the copier and returns its thread. The test joins before checking,
    // so all messages and copies are complete.
    std::thread worker = OrlaFileCopier::Start(
        std::make_unique<OrlaFileCopier>(window_, "E:\\PRELOAD\\*.WIM", "Z:\\P\\", 1, OrlaProgram::Restore));
    worker.join();
    ASSERT_FALSE(window_.Messages().empty());
    EXPECT_EQ(window_.Messages().back().id, MSG_COPY_DONE);
    EXPECT_EQ(ReadFile(DriveFolder('Z') / "P/a.wim"), "a");
}

}  // namespace
}  // namespace orla::test
