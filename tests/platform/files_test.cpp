#include "platform/Files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "platform/Drives.h"
#include "platform/Environment.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

class FilesTest : public MachineTest {};

template <typename T>
Status Outcome(const Result<T>& result) {
    return result ? Status(Ok()) : Status(result.error());
}

// Every file below folder with its content, and the folders (as "name/").
std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            tree[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = ReadFile(entry.path());
    }
    return tree;
}

TEST_F(FilesTest, TextModeWritesCrLfAndReadsItBack) {
    ASSERT_TRUE(WriteWholeFile("X:\\a.txt", "one\ntwo\r\n\nthree", true));
    EXPECT_EQ(ReadFile(Host("drives/X/a.txt")), "one\r\ntwo\r\r\n\r\nthree");
    auto file = OpenFile("X:\\A.TXT", OpenMode::Read, true);
    ASSERT_TRUE(file);
    std::string back;
    int c;
    while ((c = std::fgetc(file->get())) != EOF) back += static_cast<char>(c);
    EXPECT_EQ(back, "one\ntwo\r\n\nthree");
}

TEST_F(FilesTest, AppendModeKeepsWhatWasThere) {
    ASSERT_TRUE(WriteWholeFile("X:\\log.txt", "a\n", true));
    auto file = OpenFile("x:\\LOG.txt", OpenMode::Append, true);
    ASSERT_TRUE(file);
    std::fputs("b\n", file->get());
    file->reset();
    EXPECT_EQ(ReadFile(Host("drives/X/log.txt")), "a\r\nb\r\n");
}

TEST_F(FilesTest, FindFilesReportsNamesSizesAndAttributesInOrder) {
    WriteFile(Host("drives/C/b.wim"), "12345");
    WriteFile(Host("drives/C/A.WIM"), "1");
    WriteFile(Host("drives/C/sys.wim"), "");
    WriteFile(Host("drives/C/other.txt"), "");
    std::filesystem::create_directories(Host("drives/C/sub.wim"));
    ASSERT_TRUE(SetAttributes("C:\\sys.wim", attrib::kSystem | attrib::kHidden));
    auto found = FindFiles("c:\\*.wim");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "A.WIM");
    EXPECT_EQ(found[1].name, "b.wim");
    EXPECT_EQ(found[1].size, 5u);
    EXPECT_EQ(found[2].name, "sub.wim");
    EXPECT_TRUE(found[2].IsFolder());
    EXPECT_EQ(found[3].attributes & (attrib::kSystem | attrib::kHidden), attrib::kSystem | attrib::kHidden);
    EXPECT_TRUE(FindFiles("C:\\missing\\*.*").empty());
}

TEST_F(FilesTest, CopyReportsProgressRefusesOverwriteAndKeepsHoles) {
    {
        std::ofstream big(Host("drives/X/big.bin"), std::ios::binary);
        big.seekp((64 << 20) - 4);
        big << "tail";
    }
    std::vector<std::uint64_t> seen;
    ASSERT_TRUE(CopyFileWithProgress(
        "X:\\big.bin", "C:\\big.bin", [&](std::uint64_t done, std::uint64_t) { seen.push_back(done); },
        true));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 64u << 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::filesystem::file_size(Host("drives/C/big.bin")), 64u << 20);
    EXPECT_EQ(ReadFile(Host("drives/C/big.bin")).substr((64 << 20) - 4), "tail");

    auto again = CopyFileWithProgress("X:\\big.bin", "C:\\BIG.bin", nullptr, true);
    EXPECT_FALSE(again);
    EXPECT_EQ(ReadFile(Host("drives/C/big.bin")).substr((64 << 20) - 4), "tail");
    EXPECT_FALSE(CopyFileWithProgress("X:\\none.bin", "C:\\none.bin", nullptr, true));
    EXPECT_FALSE(std::filesystem::exists(Host("drives/C/none.bin")));
}

TEST_F(FilesTest, DrivesReportTypeVolumeAndSpace) {
    EXPECT_EQ(GetDriveType("C:\\"), DriveType::Fixed);
    EXPECT_EQ(GetDriveType("x:"), DriveType::Ramdisk);
    EXPECT_EQ(GetDriveType("Q:\\"), DriveType::NoRootDir);
    auto volume = GetVolumeInformation("X:\\");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "PE");
    EXPECT_FALSE(GetVolumeInformation("D:\\"));  // no medium
    WriteFile(Host("drives/C/used.bin"), std::string(1000, 'x'));
    auto space = GetDiskFreeSpace("C:\\");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->totalBytes, 1u << 20);
    EXPECT_EQ(space->freeBytes, (1u << 20) - 1000);
    EXPECT_EQ(LogicalDrives(), "CDX");
}

TEST_F(FilesTest, EnvironmentExpansionFollowsThePlatformRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%SystemDrive%\\KOLA-TOOL", "X:\\KOLA-TOOL"}, {"%systemroot%", "X:\\Windows"},
        {"%NoSuchName%\\x", "%NoSuchName%\\x"},        {"100%", "100%"},
        {"%NoSuch%Temp%", "%NoSuchX:\\Temp"},          {"%%", "%%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.out) << c.in;
    EXPECT_EQ(SystemFolder(), "X:\\Windows\\System32");
}

// The read-only attribute, not the host's permission check, decides: root may write anywhere on the host, but
// no writer of the platform touches a read-only file.
TEST_F(FilesTest, ReadOnlyFileRefusesEveryWriterAndKeepsItsContent) {
    WriteFile(Host("drives/C/ro.txt"), "kept");
    WriteFile(Host("drives/X/src.txt"), "new");
    std::filesystem::permissions(Host("drives/C/ro.txt"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    const std::pair<const char*, std::function<Status()>> writers[] = {
        {"open to write", [] { return Outcome(OpenFile("C:\\ro.txt", OpenMode::Write, false)); }},
        {"open to append", [] { return Outcome(OpenFile("C:\\RO.TXT", OpenMode::Append, true)); }},
        {"open to read and write",
         [] { return Outcome(OpenFile("C:\\ro.txt", OpenMode::ReadWrite, false)); }},
        {"write whole file", [] { return WriteWholeFile("C:\\ro.txt", "x", true); }},
        {"copy over it", [] { return CopyFileWithProgress("X:\\src.txt", "C:\\ro.txt", nullptr, false); }},
        {"move over it", [] { return MoveFileReplace("X:\\src.txt", "C:\\ro.txt"); }},
    };
    for (const auto& [name, write] : writers) {
        Status status = write();
        EXPECT_FALSE(status) << name;
        EXPECT_EQ(status.error().code, EACCES) << name << ": " << status.error().message;
        EXPECT_EQ(ReadFile(Host("drives/C/ro.txt")), "kept") << name;
    }
    EXPECT_EQ(ReadFile(Host("drives/X/src.txt")), "new");
}

// The same file under any name (the same path, another case, a hard link, a link) is never emptied by a copy.
TEST_F(FilesTest, CopyOntoItselfIsRefusedAndKeepsTheFile) {
    WriteFile(Host("drives/C/f.txt"), "precious");
    std::filesystem::create_hard_link(Host("drives/C/f.txt"), Host("drives/C/hard.txt"));
    std::filesystem::create_symlink(Host("drives/C/f.txt"), Host("drives/X/link.txt"));
    const std::pair<const char*, const char*> copies[] = {
        {"C:\\f.txt", "C:\\f.txt"},    {"C:\\f.txt", "c:\\F.TXT"},    {"C:\\f.txt", "C:\\hard.txt"},
        {"X:\\link.txt", "C:\\f.txt"}, {"C:\\f.txt", "X:\\link.txt"},
    };
    for (const auto& [from, to] : copies) {
        Status status = CopyFileWithProgress(from, to, nullptr, false);
        EXPECT_FALSE(status) << from << " -> " << to;
        EXPECT_EQ(status.error().code, EBUSY) << from << " -> " << to << ": " << status.error().message;
        EXPECT_EQ(ReadFile(Host("drives/C/f.txt")), "precious") << from << " -> " << to;
    }
}

// A shorter sparse source over a longer file: nothing of the old content survives in the holes or past the
// end.
TEST_F(FilesTest, CopyOverALongerFileLeavesNoOldBytes) {
    {
        std::ofstream sparse(Host("drives/X/sparse.bin"), std::ios::binary);
        sparse.seekp((1 << 20) - 4);
        sparse << "tail";
    }
    WriteFile(Host("drives/C/old.bin"), std::string(2 << 20, 'o'));
    ASSERT_TRUE(CopyFileWithProgress("X:\\sparse.bin", "C:\\old.bin", nullptr, false));
    EXPECT_EQ(ReadFile(Host("drives/C/old.bin")), std::string((1 << 20) - 4, '\0') + "tail");
}

// What is in the destination's place is judged before it is opened for writing: a read-only file that is
// the source is "onto itself" (never "access denied", which would let xcopy /R delete it), for root and
// for a user the host's permissions stop.
TEST_F(FilesTest, ReadOnlySourceOntoItselfIsRefusedAsItselfForEveryUser) {
    WriteFile(Host("drives/X/ro.txt"), "precious");
    std::filesystem::permissions(Host("drives/X/ro.txt"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    Status status = CopyFileWithProgress("X:\\ro.txt", "X:\\RO.TXT", nullptr, false);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, EBUSY) << status.error().message;
    if (::geteuid() != 0) return;  // the case above already ran as a user the host's permissions stop
    // As root, the same copy once more as nobody: the machine's folders must be open to nobody.
    for (const char* folder : {"", "drives", "drives/X"}) ::chmod(Host(folder).c_str(), 0755);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) _exit(200);
        Status asNobody = CopyFileWithProgress("X:\\ro.txt", "X:\\RO.TXT", nullptr, false);
        _exit(asNobody ? 0 : asNobody.error().code);
    }
    int wait = 0;
    ::waitpid(child, &wait, 0);
    ASSERT_TRUE(WIFEXITED(wait));
    if (WEXITSTATUS(wait) == 200) GTEST_SKIP() << "cannot become nobody here";
    EXPECT_EQ(WEXITSTATUS(wait), EBUSY) << std::strerror(WEXITSTATUS(wait));
    EXPECT_EQ(ReadFile(Host("drives/X/ro.txt")), "precious");
}

// A copy that fails part way (here the file size limit) leaves a destination that existed whole, and no
// file of its own beside it.
TEST_F(FilesTest, FailedCopyKeepsTheDestinationThatWasThere) {
    WriteFile(Host("drives/X/big.bin"), std::string(1 << 20, 'x'));
    WriteFile(Host("drives/C/keep.txt"), "old content");
    const auto before = Tree(Host("drives/C"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Status copied = CopyFileWithProgress("X:\\big.bin", "C:\\keep.txt", nullptr, false);
        Status fresh = CopyFileWithProgress("X:\\big.bin", "C:\\fresh.txt", nullptr, false);
        _exit(!copied && !fresh ? 0 : 1);
    }
    int wait = 0;
    ::waitpid(child, &wait, 0);
    ASSERT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), 0) << "a copy over the size limit succeeded";
    EXPECT_EQ(Tree(Host("drives/C")), before);
}

// A rename to the same name in another case renames the entry to the name as written.
TEST_F(FilesTest, CaseOnlyRenameTakesTheNameAsWritten) {
    WriteFile(Host("drives/X/a.txt"), "a");
    ASSERT_TRUE(MoveFileReplace("X:\\a.txt", "X:\\A.TXT"));
    EXPECT_EQ(Tree(Host("drives/X")), (std::map<std::string, std::string>{
                                          {"A.TXT", "a"}, {"Windows/", ""}, {"Windows/System32/", ""}}));
}

// A host name no Windows path can hold (a '\\' steering a copy out of its folder, a device name) is not
// shown by a search and is taken by no path.
TEST_F(FilesTest, HostNamesNoPathCanHoldAreNotFound) {
    WriteFile(Host("drives/X/Media/..\\..\\Windows\\evil.txt"), "decoy");
    WriteFile(Host("drives/X/Media/con"), "device");
    WriteFile(Host("drives/X/Media/ok.txt"), "ok");
    const std::vector<FindEntry> found = FindFiles("X:\\Media\\*");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "ok.txt");
    EXPECT_FALSE(PathExists("X:\\Media\\CON"));
}

// A link inside a drive that leads out of the machine is followed by no operation; removing the link itself
// (or a folder holding it) leaves what it leads to alone.
TEST_F(FilesTest, LinksOutOfTheMachineAreRefusedByEveryOperation) {
    TempDir outside;
    WriteFile(outside / "victim.txt", "victim");
    WriteFile(outside / "sub/inner.txt", "inner");
    std::filesystem::create_symlink(outside.path(), Host("drives/X/out"));
    std::filesystem::create_symlink(outside / "victim.txt", Host("drives/X/outfile"));
    std::filesystem::create_symlink(outside / "new.txt", Host("drives/X/dangling"));
    std::filesystem::create_directories(Host("drives/X/tree"));
    std::filesystem::create_symlink(outside.path(), Host("drives/X/tree/out"));
    WriteFile(Host("drives/C/src.txt"), "src");
    const auto before = Tree(outside.path());
    const std::pair<const char*, std::function<Status()>> operations[] = {
        {"read through a file link", [] { return Outcome(ReadWholeFile("X:\\outfile")); }},
        {"read through a folder link", [] { return Outcome(ReadWholeFile("X:\\out\\victim.txt")); }},
        {"write into a folder link", [] { return WriteWholeFile("X:\\out\\new.txt", "x", false); }},
        {"write through a dangling link", [] { return WriteWholeFile("X:\\dangling", "x", false); }},
        {"append through a file link",
         [] { return Outcome(OpenFile("X:\\outfile", OpenMode::Append, true)); }},
        {"create a folder", [] { return CreateFolder("X:\\out\\made"); }},
        {"create a folder tree", [] { return CreateFolderTree("X:\\out\\a\\b"); }},
        {"delete", [] { return DeleteFileAt("X:\\out\\victim.txt"); }},
        {"remove a folder", [] { return RemoveFolderTree("X:\\out\\sub"); }},
        {"set attributes", [] { return SetAttributes("X:\\outfile", attrib::kHidden); }},
        {"read attributes", [] { return Outcome(GetAttributes("X:\\outfile")); }},
        {"copy from", [] { return CopyFileWithProgress("X:\\outfile", "C:\\copy.txt", nullptr, false); }},
        {"copy into",
         [] { return CopyFileWithProgress("C:\\src.txt", "X:\\out\\copy.txt", nullptr, false); }},
        {"copy onto a dangling link",
         [] { return CopyFileWithProgress("C:\\src.txt", "X:\\dangling", nullptr, true); }},
        {"move from", [] { return MoveFileReplace("X:\\out\\victim.txt", "C:\\moved.txt"); }},
        {"move into", [] { return MoveFileReplace("C:\\src.txt", "X:\\out\\moved.txt"); }},
    };
    for (const auto& [name, operation] : operations) EXPECT_FALSE(operation()) << name;
    EXPECT_FALSE(PathExists("X:\\outfile"));
    EXPECT_FALSE(IsFolder("X:\\out"));
    EXPECT_TRUE(FindFiles("X:\\out\\*").empty());
    std::vector<std::string> listed;
    for (const FindEntry& entry : FindFiles("X:\\*")) listed.push_back(entry.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Windows", "tree"}));
    EXPECT_EQ(Tree(outside.path()), before);
    EXPECT_LT(::getxattr((outside / "victim.txt").c_str(), "user.orla.attrib", nullptr, 0), 0);
    EXPECT_EQ(ReadFile(Host("drives/C/src.txt")), "src");
    EXPECT_FALSE(std::filesystem::exists(Host("drives/C/copy.txt")));
    EXPECT_FALSE(std::filesystem::exists(Host("drives/C/moved.txt")));

    EXPECT_TRUE(DeleteFileAt("X:\\outfile"));
    EXPECT_TRUE(RemoveFolderTree("X:\\out"));
    EXPECT_TRUE(RemoveFolderTree("X:\\tree"));
    EXPECT_FALSE(std::filesystem::is_symlink(Host("drives/X/outfile")));
    EXPECT_FALSE(std::filesystem::is_symlink(Host("drives/X/out")));
    EXPECT_FALSE(std::filesystem::exists(Host("drives/X/tree")));
    EXPECT_EQ(Tree(outside.path()), before);
}

// Links that stay inside the machine work as the folders and files they lead to; deleting one deletes the
// link.
TEST_F(FilesTest, LinksInsideTheMachineAreFollowed) {
    WriteFile(Host("drives/C/data.txt"), "data");
    std::filesystem::create_symlink("Windows", Host("drives/X/win"));
    std::filesystem::create_symlink(Host("drives/C/data.txt"), Host("drives/X/cdata"));
    ASSERT_TRUE(WriteWholeFile("X:\\WIN\\new.txt", "new", false));
    EXPECT_EQ(ReadFile(Host("drives/X/Windows/new.txt")), "new");
    Result<std::string> data = ReadWholeFile("X:\\cdata");
    ASSERT_TRUE(data) << data.error().message;
    EXPECT_EQ(*data, "data");
    const std::vector<FindEntry> found = FindFiles("X:\\*");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "Windows");
    EXPECT_EQ(found[1].name, "cdata");
    EXPECT_EQ(found[1].size, 4u);
    EXPECT_EQ(found[2].name, "win");
    EXPECT_TRUE(found[2].IsFolder());
    ASSERT_TRUE(DeleteFileAt("X:\\cdata"));
    EXPECT_FALSE(std::filesystem::is_symlink(Host("drives/X/cdata")));
    EXPECT_EQ(ReadFile(Host("drives/C/data.txt")), "data");
}

TEST_F(FilesTest, NamesThePlatformRefusesAreNotCreated) {
    WriteFile(Host("drives/C/src.txt"), "src");
    const auto before = Tree(Host("drives/C"));
    for (const std::string name : {"a:b.txt", "x*y.txt", "x?y", "<>|\"", "con", "NUL.txt", "com1", "lpt9.log",
                                   "stream.txt:ads", "bell\a.txt"}) {
        const std::string path = "C:\\" + name;
        const std::pair<const char*, std::function<Status()>> creators[] = {
            {"write", [&] { return WriteWholeFile(path, "x", false); }},
            {"append", [&] { return Outcome(OpenFile(path, OpenMode::Append, false)); }},
            {"copy", [&] { return CopyFileWithProgress("C:\\src.txt", path, nullptr, false); }},
            {"folder", [&] { return CreateFolder(path); }},
            {"folder tree", [&] { return CreateFolderTree(path + "\\sub"); }},
        };
        for (const auto& [how, create] : creators) {
            Status status = create();
            EXPECT_FALSE(status) << how << " " << name;
            EXPECT_EQ(status.error().code, EINVAL) << how << " " << name << ": " << status.error().message;
        }
    }
    EXPECT_EQ(Tree(Host("drives/C")), before);
}

// Free space counts the bytes stored in the drive's folder, not those a link there leads to.
TEST_F(FilesTest, FreeSpaceCountsNoLinkedFile) {
    TempDir outside;
    WriteFile(outside / "big.bin", std::string(300000, 'x'));
    WriteFile(Host("drives/C/used.bin"), std::string(1000, 'x'));
    std::filesystem::create_symlink(outside / "big.bin", Host("drives/C/big.bin"));
    std::filesystem::create_symlink(Host("drives/C/used.bin"), Host("drives/C/again.bin"));
    auto space = GetDiskFreeSpace("C:\\");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->freeBytes, (1u << 20) - 1000);
}

// Drive T: on a file system of its own: a tmpfs mounted on its folder inside the machine, in a mount
// namespace of this test process alone, so nothing of it is seen outside. Skipped where the process may
// not make one.
class OtherFileSystemTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        std::filesystem::create_directories(T(""));
        if (!PrivateMounts()) GTEST_SKIP() << "no mount namespace for this process: " << std::strerror(errno);
        if (::mount("orla-test", T("").c_str(), "tmpfs", 0, "size=16m") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        mounted_ = true;
        WriteFile(dir_ / "machine.ini", ReadFile(dir_ / "machine.ini") + "[drive.T]\npath = drives/T\n");
    }
    void TearDown() override {
        if (mounted_) ::umount2(T("").c_str(), MNT_DETACH);
        FilesTest::TearDown();
    }
    std::filesystem::path T(const std::string& name) const { return dir_ / "drives" / "T" / name; }

  private:
    // Once per process: mounts made afterwards stay in this process.
    static bool PrivateMounts() {
        static const bool made =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return made;
    }
    bool mounted_ = false;
};

// A move to another file system copies and then removes the source; when the source cannot be removed, the
// move fails and both copies stay.
TEST_F(OtherFileSystemTest, MoveFailsWhenTheSourceStays) {
    WriteFile(Host("drives/C/free.txt"), "free");
    ASSERT_TRUE(MoveFileReplace("C:\\free.txt", "T:\\free.txt"));
    EXPECT_EQ(ReadFile(T("free.txt")), "free");
    EXPECT_FALSE(std::filesystem::exists(Host("drives/C/free.txt")));

    WriteFile(Host("drives/C/Locked/kept.txt"), "kept");
    const int folder = ::open(Host("drives/C/Locked").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    int flags = 0;
    ::ioctl(folder, FS_IOC_GETFLAGS, &flags);
    const int locked = flags | FS_IMMUTABLE_FL;
    if (::ioctl(folder, FS_IOC_SETFLAGS, &locked) != 0) {
        ::close(folder);
        GTEST_SKIP() << "cannot make a folder immutable here: " << std::strerror(errno);
    }
    Status moved = MoveFileReplace("C:\\Locked\\kept.txt", "T:\\kept.txt");
    ::ioctl(folder, FS_IOC_SETFLAGS, &flags);
    ::close(folder);
    EXPECT_FALSE(moved);
    EXPECT_NE(moved.error().message.find("cannot be removed"), std::string::npos) << moved.error().message;
    EXPECT_EQ(ReadFile(Host("drives/C/Locked/kept.txt")), "kept");
    EXPECT_EQ(ReadFile(T("kept.txt")), "kept");
}

// Across file systems a move does what a rename does: a link in the target's place is replaced, not
// written through; a link moves as the link; a file keeps its read-only, hidden and system attributes.
TEST_F(OtherFileSystemTest, MoveActsAsARename) {
    WriteFile(T("important.txt"), "important");
    std::filesystem::create_symlink("important.txt", T("link.txt"));
    WriteFile(Host("drives/C/new.txt"), "new");
    ASSERT_TRUE(MoveFileReplace("C:\\new.txt", "T:\\link.txt"));
    EXPECT_EQ(ReadFile(T("important.txt")), "important");
    EXPECT_FALSE(std::filesystem::is_symlink(T("link.txt")));
    EXPECT_EQ(ReadFile(T("link.txt")), "new");

    WriteFile(Host("drives/C/data.txt"), "data");
    std::filesystem::create_symlink("data.txt", Host("drives/C/alias.txt"));
    ASSERT_TRUE(MoveFileReplace("C:\\alias.txt", "T:\\alias.txt"));
    ASSERT_TRUE(std::filesystem::is_symlink(T("alias.txt")));
    EXPECT_EQ(std::filesystem::read_symlink(T("alias.txt")), "data.txt");
    EXPECT_FALSE(std::filesystem::is_symlink(Host("drives/C/alias.txt")));
    EXPECT_EQ(ReadFile(Host("drives/C/data.txt")), "data");

    WriteFile(Host("drives/C/ro.txt"), "ro");
    ASSERT_TRUE(SetAttributes("C:\\ro.txt", attrib::kHidden | attrib::kSystem));
    std::filesystem::permissions(Host("drives/C/ro.txt"), std::filesystem::perms::owner_read);
    ASSERT_TRUE(MoveFileReplace("C:\\ro.txt", "T:\\ro.txt"));
    Result<unsigned> attributes = GetAttributes("T:\\ro.txt");
    ASSERT_TRUE(attributes) << attributes.error().message;
    EXPECT_EQ(*attributes, attrib::kReadOnly | attrib::kHidden | attrib::kSystem);
    EXPECT_EQ(ReadFile(T("ro.txt")), "ro");
}

}  // namespace
}  // namespace orla::test
