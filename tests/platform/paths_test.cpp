/*
 * Checks how Windows-style paths map onto host paths beneath the chosen machine's drive folders,
 * through the MachineTest fixture's Host() paths. Path components are matched without regard to
 * case, relative and rooted paths use the drive of the current folder, and ".." never climbs above
 * a drive's root. UNC and device forms, links leading out of the machine, link loops and names the
 * platform reserves are refused with errno codes. Other tests cover the host-machine mode, the
 * single warning given when no machine is chosen (run in a re-executed copy of the test program),
 * the mapping back to drive letters and wildcard matching.
 */
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

class PathsTest : public MachineTest {};

// Changes the process's current folder for the lifetime of the object.
class ScopedCurrentFolder {
  public:
    // old_ is initialised where it is declared, before this body runs, so the previous folder is
    // saved before it is changed.
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) {
        std::filesystem::current_path(folder);
    }
    // Restoring in the destructor also happens when an ASSERT leaves the test early.
    ~ScopedCurrentFolder() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_ = std::filesystem::current_path();
};

TEST_F(PathsTest, ResolvesComponentsCaseInsensitively) {
    std::filesystem::create_directories(Host("drives/X/KOLA-TOOL"));
    WriteFile(Host("drives/X/KOLA-TOOL/01error.flg"), "x");
    // Two case variants: the exact one wins, else the first in byte order.
    std::filesystem::create_directories(Host("drives/C/Data"));
    // Both spellings exist. "C:\\data" matches neither exactly, so the first in byte order wins:
    // "DATA", since 'A' (0x41) sorts before 'a' (0x61). "C:\\Data" matches exactly.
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
        // Components that do not exist keep their spelling, and ".." at a drive's root stays at
        // that root.
        auto resolved = ResolvePath(c.windows);
        ASSERT_TRUE(resolved) << c.windows;
        EXPECT_EQ(*resolved, Host(c.host)) << c.windows;
    }
}

TEST_F(PathsTest, RelativeAndRootedPathsStayOnTheCurrentDrive) {
    std::filesystem::create_directories(Host("drives/X/Windows/System32/sub"));
    std::filesystem::create_directories(Host("drives/X/TOOL"));
    const auto old = std::filesystem::current_path();
    // The current folder inside drives/X makes X the current drive for relative and rooted paths.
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
    // With the current folder back outside every drive, a rooted or relative path has no drive to
    // land on and fails.
    EXPECT_FALSE(ResolvePath("\\TOOL"));  // outside every drive there is no current drive
    EXPECT_FALSE(ResolvePath("file.txt"));
}

// Every path a hostile script or medium could write either lands beneath a drive's folder or is refused:
// host paths, "..", UNC and device forms, drive-relative paths, links out of the drive, long paths.
TEST_F(PathsTest, HostilePathsResolveInsideTheMachineOrAreRefused) {
    TempDir outside;
    WriteFile(outside / "secret.txt", "secret");
    const auto link = [&](const char* name, const std::filesystem::path& target) {
        std::filesystem::create_symlink(target, Host("drives/X") / name);
    };
    link("toRoot", "/");
    link("toParent", "../..");
    link("toOutside", outside.path());
    link("dangling", outside / "new.txt");
    link("toWindows", "Windows");
    link("toDriveC", Host("drives/C"));
    link("loop", "loop");
    link("toBackslashName", "..\\..\\outside");  // one host name no Windows path can hold
    std::filesystem::create_directories(Host("drives/X/Windows/System32"));
    ScopedCurrentFolder current(Host("drives/X/Windows/System32"));
    // Each of the 3000 iterations adds five characters to climbing ("\..\a"), which ends as
    // drives/X/a since every ".." undoes one "a". deep reaches 3000 levels.
    std::string climbing = "X:", deep = "X:", deepHost = "drives/X";
    for (int i = 0; i < 3000; ++i) {
        climbing += "\\..\\a";
        deep += "\\a";
        deepHost += "/a";
    }
    struct Case {
        std::string windows;
        // Cases without a code must resolve to Host(host); code 0 marks such a case.
        std::string host;  // below the machine folder, when not refused
        int code = 0;      // refused with this code
    } cases[] = {
        {"/etc/passwd", "drives/X/etc/passwd"},
        {"\\etc\\passwd", "drives/X/etc/passwd"},
        {"/", "drives/X"},
        {"..\\..\\..\\..\\..\\etc", "drives/X/etc"},
        {"C:..\\..\\x", "drives/C/x"},
        {"X:..\\x", "drives/X/Windows/x"},
        {"X:\\Windows\\..\\..\\..\\machine.ini", "drives/X/machine.ini"},
        {climbing, "drives/X/a"},
        {deep, deepHost},
        {"X:\\toWindows\\System32", "drives/X/Windows/System32"},
        {"X:\\TOWINDOWS", "drives/X/Windows"},
        {"X:\\toDriveC\\a.txt", "drives/C/a.txt"},
        {"//etc/passwd", "", ENOENT},
        {"\\\\?\\C:\\x", "", ENOENT},
        {"\\\\.\\C:", "", ENOENT},
        {"\\\\server\\share\\x", "", ENOENT},
        {"X:\\toRoot\\etc\\passwd", "", EACCES},
        {"X:\\toParent\\machine.ini", "", EACCES},
        {"X:\\toOutside\\secret.txt", "", EACCES},
        {"X:\\toOutside", "", EACCES},
        {"X:\\dangling", "", EACCES},
        {"X:\\loop", "", ELOOP},
        {"X:\\toBackslashName", "", EINVAL},
    };
    // Host-style paths are read as rooted on the current drive. "C:..\\..\\x" cannot climb above
    // C's root. "X:..\\x" starts from X's current folder Windows/System32. Links staying in the
    // machine are followed, even into drive C. UNC and device forms give ENOENT, links leading out
    // EACCES, the self-link ELOOP and the backslashed link target EINVAL.
    for (const Case& c : cases) {
        Result<std::filesystem::path> resolved = ResolvePath(c.windows);
        // The long cases run past 15000 characters, so messages show only the first 60.
        const std::string shown = c.windows.substr(0, 60);
        if (!c.code) {
            ASSERT_TRUE(resolved) << shown << ": " << resolved.error().message;
            EXPECT_EQ(*resolved, Host(c.host)) << shown;
        } else {
            EXPECT_FALSE(resolved) << shown << " gave " << (resolved ? resolved->string() : "");
            EXPECT_EQ(resolved.error().code, c.code) << shown;
        }
    }
}

TEST_F(PathsTest, NamesThePlatformRefusesAreRefused) {
    // Reserved device names are refused in any case and with any extension ("prn.txt", "con
    // .txt"), as are the characters : * ? < > | " and tab.
    for (const char* name : {"a:b.txt",  "x*y.txt",        "x?y",  "a<b",      "a>b",     "a|b",
                             "a\"b",     "tab\there",      "con",  "CON",      "prn.txt", "Aux.log",
                             "nul",      "NUL.TXT",        "com1", "COM9.dat", "lpt1",    "lpt9.x",
                             "con .txt", "stream.txt:ads", "a\\b", "a/b"}) {
        EXPECT_TRUE(InvalidName(name)) << name;
        // In a path a separator would split the name into two components, so these names are
        // checked by InvalidName only.
        if (std::string_view(name).find_first_of("\\/") != std::string_view::npos) continue;  // separators
        Result<std::filesystem::path> resolved = ResolvePath(std::string("X:\\sub\\") + name);
        EXPECT_FALSE(resolved) << name;
        EXPECT_EQ(resolved.error().code, EINVAL) << name;
        EXPECT_EQ(resolved.error().message.rfind(
                      "The filename, directory name, or volume label syntax is incorrect", 0),
                  0u)
            << resolved.error().message;
    }
    // Names that only resemble reserved ones pass: a reserved word with more characters or another
    // digit, or used as an extension.
    for (const char* name :
         {"console.txt", "com10", "lpt0", "com", "nul_", "a.b.c", "name with blanks", "x.con"})
        EXPECT_FALSE(InvalidName(name)) << name;
}

// A machine reached through a symbolic link: ".." from its current folder stops at the drive's root.
TEST_F(PathsTest, MachineFolderThroughALinkKeepsDotDotInside) {
    TempDir elsewhere;
    const std::filesystem::path link = elsewhere / "mlink";
    // ScopedMachine gets the link, not the real folder, and the current folder is also set through
    // the link.
    std::filesystem::create_symlink(dir_.path(), link);
    ScopedMachine linked(link);
    std::filesystem::create_directories(Host("drives/X/Temp"));
    ScopedCurrentFolder current(link / "drives/X/Temp");
    Result<std::filesystem::path> resolved = ResolvePath("..\\..\\..\\..\\outside.txt");
    ASSERT_TRUE(resolved) << resolved.error().message;
    // Four ".." from drives/X/Temp would climb past the drive, so the result stops at the
    // canonical drives/X.
    EXPECT_EQ(*resolved, std::filesystem::canonical(Host("drives/X")) / "outside.txt");
}

// The host machine is this computer: rooted paths start at its root, relative ones at the current folder.
TEST_F(PathsTest, HostMachinePathsAreTheHostsOwn) {
    TempDir host;
    WriteFile(host / "opts.txt", "opts");
    // The machine name "host" maps paths onto this computer's own file system instead of a machine
    // folder.
    ScopedMachine hostMachine("host");
    ScopedCurrentFolder current(host.path());
    const std::filesystem::path file = std::filesystem::canonical(host / "opts.txt");
    std::string backslashed = file.string();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    for (const std::string& path :
         {file.string(), backslashed, std::string("opts.txt"), std::string("OPTS.TXT")}) {
        Result<std::filesystem::path> resolved = ResolvePath(path);
        ASSERT_TRUE(resolved) << path << ": " << resolved.error().message;
        EXPECT_EQ(*resolved, file) << path;
    }
    // Drive-letter paths have no meaning on the host machine and fail with ENOENT.
    EXPECT_EQ(ResolvePath("C:\\opts.txt").error().code, ENOENT);
}

// Without a machine no path reaches a file, and the program is told why once, not at every path. The
// paths are tried in a fresh copy of this test program, whose warning has not been given yet.
TEST_F(PathsTest, WithoutAMachineEveryPathFailsWithOneWarning) {
    // Set only in the re-executed child: it unsets ORLA_MACHINE, moves to the prepared folder,
    // tries each path and exits with the number it found, so 0 means all failed.
    if (const char* folder = std::getenv("ORLA_TEST_NO_MACHINE_IN")) {
        ::unsetenv("ORLA_MACHINE");
        if (::chdir(folder) != 0) _exit(90);
        int found = 0;
        for (const std::string& path : {std::string("a.txt"), std::string(folder) + "/a.txt",
                                        std::string("C:\\a.txt"), std::string("\\a.txt")})
            found += PathExists(path) ? 1 : 0;
        // _exit does not flush stdio buffers, so the warning is flushed first or it might never
        // reach the pipe.
        std::fflush(nullptr);
        _exit(found);
    }
    TempDir host;
    WriteFile(host / "a.txt", "a");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(err[1], 2);
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        ::setenv("ORLA_TEST_NO_MACHINE_IN", host.path().c_str(), 1);
        ::execl("/proc/self/exe", "platform_tests",
                "--gtest_filter=PathsTest.WithoutAMachineEveryPathFailsWithOneWarning", nullptr);
        _exit(91);
    }
    ::close(err[1]);
    std::string warnings;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(err[0], buffer, sizeof buffer)) > 0) warnings.append(buffer, static_cast<size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "paths found without a machine, or the test did not run";
    // Four failing paths must give exactly one line of warning, which starts with "No machine
    // chosen".
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_EQ(warnings.rfind("No machine chosen", 0), 0u) << warnings;
}

TEST_F(PathsTest, MissingDriveFailsAsMissingPath) {
    // Q has no drive section, so it fails the same way a missing path does.
    EXPECT_FALSE(ResolvePath("Q:\\anything"));
    EXPECT_FALSE(PathExists("Q:\\"));
}

TEST_F(PathsTest, HostPathMapsBackToDriveLetter) {
    // A drive folder maps to its root "C:\\", and a host path outside every drive comes back
    // unchanged.
    EXPECT_EQ(ToWindowsPath(Host("drives/X/Windows/System32/cmd.exe")), "X:\\Windows\\System32\\cmd.exe");
    EXPECT_EQ(ToWindowsPath(Host("drives/C")), "C:\\");
    EXPECT_EQ(ToWindowsPath("/somewhere/else"), "/somewhere/else");
}

// The cases follow Windows search rules: "*.*" also matches names without a dot, a trailing dot
// matches only names without an extension, letters are compared without regard to case, and "*"
// matches even an empty name.
TEST(Wildcards, MatchAsTheWindowsSearchDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.WIM", "base.wim", true},
        {"*.wim", "base.wim.bak", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"SERVICE.", "SERVICE", true},
        {"SERVICE.", "service.flg", false},
        {"*.", "noext", true},
        {"*.", "has.ext", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"Mavrel_*.ini", "MAVREL_US.INI", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"*", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace orla::test
