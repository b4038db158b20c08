#include "platform/Paths.h"

#include "platform/Files.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

class PathsTest : public MachineTest {};

TEST_F(PathsTest, ResolvesComponentsCaseInsensitively) {
    std::filesystem::create_directories(Host("drives/X/KOLA-TOOL"));
    WriteFile(Host("drives/X/KOLA-TOOL/01error.flg"), "x");
    // Two case variants: the exact one wins, else the first in byte order.
    std::filesystem::create_directories(Host("drives/C/Data"));
    std::filesystem::create_directories(Host("drives/C/DATA"));
    struct Case {
        const char* windows;
        const char* host;
    } cases[] = {
        {"X:\\Kola-TOOL\\01Error.FLG", "drives/X/KOLA-TOOL/01error.flg"},
        {"x:\\kola-tool", "drives/X/KOLA-TOOL"},
        {"X:\\KOLA-TOOL\\new\\file.txt", "drives/X/KOLA-TOOL/new/file.txt"},
        {"X:\\KOLA-TOOL\\..\\..\\Windows", "drives/X/Windows"},
        {"X:/Windows/./System32", "drives/X/Windows/System32"},
        {"C:\\data", "drives/C/DATA"},
        {"C:\\Data", "drives/C/Data"},
        {"C:", "drives/C"},
    };
    for (const Case& c : cases) {
        auto resolved = ResolvePath(c.windows);
        ASSERT_TRUE(resolved) << c.windows;
        EXPECT_EQ(*resolved, Host(c.host)) << c.windows;
    }
}

TEST_F(PathsTest, RelativeAndRootedPathsStayOnTheCurrentDrive) {
    std::filesystem::create_directories(Host("drives/X/Windows/System32/sub"));
    std::filesystem::create_directories(Host("drives/X/TOOL"));
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(Host("drives/X/Windows/System32/sub"));
    struct Case {
        const char* windows;
        const char* host;
    } cases[] = {
        {"..\\..\\..\\tool", "drives/X/TOOL"},
        {"..\\..\\..\\..\\..\\TOOL", "drives/X/TOOL"},
        {"\\tool\\a.txt", "drives/X/TOOL/a.txt"},
        {"file.txt", "drives/X/Windows/System32/sub/file.txt"},
    };
    for (const Case& c : cases) {
        auto resolved = ResolvePath(c.windows);
        EXPECT_TRUE(resolved && *resolved == Host(c.host)) << c.windows;
    }
    std::filesystem::current_path(old);
    EXPECT_FALSE(ResolvePath("\\TOOL"));  // outside every drive there is no current drive
}

TEST_F(PathsTest, MissingDriveFailsAsMissingPath) {
    EXPECT_FALSE(ResolvePath("Q:\\anything"));
    EXPECT_FALSE(PathExists("Q:\\"));
}

TEST_F(PathsTest, HostPathMapsBackToDriveLetter) {
    EXPECT_EQ(ToWindowsPath(Host("drives/X/Windows/System32/cmd.exe")), "X:\\Windows\\System32\\cmd.exe");
    EXPECT_EQ(ToWindowsPath(Host("drives/C")), "C:\\");
    EXPECT_EQ(ToWindowsPath("/somewhere/else"), "/somewhere/else");
}

TEST(Wildcards, MatchAsTheWindowsSearchDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.WIM", "base.wim", true},   {"*.wim", "base.wim.bak", false}, {"*.*", "README", true},
        {"*.*", "a.b.c", true},        {"SERVICE.", "SERVICE", true},     {"SERVICE.", "service.flg", false},
        {"*.", "noext", true},         {"*.", "has.ext", false},          {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},    {"Mavrel_*.ini", "MAVREL_US.INI", true}, {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},      {"*", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace orla::test
