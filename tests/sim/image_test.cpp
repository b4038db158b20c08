// Image.exe on a machine: applies and captures real WIM files, prints the lines the wizards read, refuses
// what it cannot use without touching the target, and keeps an image's links inside the folder it applies to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wimlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/wintools/ImageLinks.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::ReadFile;
using orla::test::TempDir;
using orla::test::ToolResult;
using orla::test::WriteFile;

// Files by their path below a root ('/' between names) with their content; a folder ends in '/'.
using Tree = std::map<std::string, std::string>;

// Creates root first, so an empty tree still leaves an existing folder that ReadTree can walk. A
// key ending in '/' becomes a folder and its content is ignored; any other key becomes a file
// holding its content.
void MakeTree(const fs::path& root, const Tree& tree) {
    fs::create_directories(root);
    for (const auto& [path, content] : tree) {
        if (path.ends_with('/'))
            fs::create_directories(root / path);
        else
            WriteFile(root / path, content);
    }
}

// The files and folders below root; links are left out.
Tree ReadTree(const fs::path& root) {
    Tree tree;
    // The iterator is not told to follow directory links, so it never descends through a link into
    // whatever the link leads to.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // generic_string gives '/' between names on every platform, which matches the keys
        // MakeTree and the tests use; a folder gets a trailing '/' below, so the folder Windows
        // reads back as "Windows/".
        const std::string path = entry.path().lexically_relative(root).generic_string();
        // This must come before the is_directory test, because is_directory follows the link: a
        // link to a folder would otherwise appear as a folder entry in the tree.
        if (entry.is_symlink()) continue;
        if (entry.is_directory())
            tree[path + "/"] = "";
        else
            tree[path] = ReadFile(entry.path());
    }
    return tree;
}

// A tree of several files, large enough for wimlib to report its progress more than once.
Tree SampleTree() {
    // Only some folders are named here, while ReadTree also lists the folders in between, such as
    // "Windows/System32/". Tests therefore compare ReadTree with ReadTree of the source, never
    // with SampleTree itself.
    Tree tree{
        {"Windows/", ""}, {"Windows/System32/config/SYSTEM", ""}, {"Users/Public/", ""}, {"empty.txt", ""}};
    // Twelve files of 40000 to 40011 bytes, filled with 'a' through 'l'. Each file has a different
    // size and letter, so a swapped or truncated file changes the tree.
    for (int i = 0; i < 12; ++i)
        tree["Windows/System32/file" + std::to_string(i) + ".dll"] =
            std::string(40000 + i, static_cast<char>('a' + i));
    // This overwrites the empty content given in the initializer above; the key has to be listed
    // there anyway.
    tree["Windows/System32/config/SYSTEM"] = "registry hive";
    return tree;
}

// wimlib returns 0 on success. Any other code becomes an exception carrying wimlib's message,
// which GoogleTest reports as a failure of the running test.
void Check(int rc, const std::string& what) {
    if (rc)
        throw std::runtime_error(what + ": " + wimlib_get_error_string(static_cast<wimlib_error_code>(rc)));
}

// Captures source into a one-image WIM named name (none: an unnamed image). With base, the WIM holds only
// the data base lacks: it is applied with base as a resource.
void WriteWim(const fs::path& source, const fs::path& wim, const char* name, const fs::path& base = {}) {
    WIMStruct* baseWim = nullptr;
    WIMStruct* out = nullptr;
    // XPRESS compression is used for every WIM these tests write with this helper.
    Check(wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_XPRESS, &out), "create");
    if (!base.empty()) {
        Check(wimlib_open_wim(base.c_str(), 0, &baseWim), "open " + base.string());
        // Lets the new WIM find blobs already stored in base. Together with SKIP_EXTERNAL_WIMS in
        // the write below, blobs found in base are left out of the file, which is why DELTA.WIM
        // ends up far smaller than BASE.WIM.
        Check(wimlib_reference_resources(out, &baseWim, 1, 0), "reference");
    }
    // A null name gives an unnamed image. Flags are 0, so no UNIX modes or special files are
    // stored; the special-file test passes WIMLIB_ADD_FLAG_UNIX_DATA for that.
    Check(wimlib_add_image(out, source.c_str(), name, nullptr, 0), "capture " + source.string());
    // The WIM's folder, such as C:\System Recovery\Preload, usually does not exist yet on the
    // machine.
    fs::create_directories(wim.parent_path());
    Check(wimlib_write(out, wim.c_str(), WIMLIB_ALL_IMAGES,
                       base.empty() ? 0 : WIMLIB_WRITE_FLAG_SKIP_EXTERNAL_WIMS, 0),
          "write " + wim.string());
    wimlib_free(out);
    // Freed only after out, which refers to base's resources until it is freed.
    wimlib_free(baseWim);
}

int BootIndex(const fs::path& wim) {
    WIMStruct* opened = nullptr;
    Check(wimlib_open_wim(wim.c_str(), 0, &opened), "open " + wim.string());
    wimlib_wim_info info{};
    wimlib_get_wim_info(opened, &info);
    wimlib_free(opened);
    // boot_index is 0 when no image is marked bootable and 1 when image 1 is; the backup test
    // expects 0 without /BOOT and 1 with it.
    return static_cast<int>(info.boot_index);
}

// What the tool prints for a whole job: the image's name first, then one line for every percent.
std::string JobLines(const std::string& refName, const std::string& phase) {
    // Produces 102 lines in all: the name line, then percents 0 through 100 inclusive, each ending
    // in CRLF. For example, "Image, 0%, Restore Processing\r\n".
    std::string out = "Success. refName=" + refName + "\r\n";
    for (int percent = 0; percent <= 100; ++percent)
        out += "Image, " + std::to_string(percent) + "%, " + phase + "\r\n";
    return out;
}

// Each test gets a fresh blank machine and its own host scratch folder. C names the host file
// behind a path on the machine's C:, so files can be staged directly without running a tool.
class ImageTest : public ::testing::Test {
  protected:
    TestMachine machine{"blank"};
    TempDir scratch;
    fs::path C(const std::string& path) const { return HostPath(machine, "C:\\" + path); }
};

// As the restore runs it: a path with a blank, the target twice and /REF.
TEST_F(ImageTest, AppliesTheImageAndPrintsEveryPercentOnce) {
    MakeTree(scratch / "src", SampleTree());
    WriteWim(scratch / "src", C("System Recovery/Preload/BASE.WIM"), "Preload");
    // The executable path is quoted because it contains a blank, and the target appears twice;
    // both forms must be accepted as the restore writes them.
    ToolResult result = machine.Run(
        "\"X:\\Windows\\System32\\Image.exe\" /restore \"C:\\System Recovery\\Preload\\BASE.WIM\" C:\\Target "
        "C:\\Target /REF");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // refName is the image name given at capture, "Preload", not the file name.
    EXPECT_EQ(result.out, JobLines("Preload", "Restore Processing"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadTree(C("Target")), ReadTree(scratch / "src"));
    EXPECT_EQ(machine.Events(), "Image: applied C:\\System Recovery\\Preload\\BASE.WIM to C:\\Target\n");
}

TEST_F(ImageTest, AnUnnamedImageGoesByItsFileName) {
    MakeTree(scratch / "src", {{"a.txt", "a"}});
    WriteWim(scratch / "src", C("Media/base.wim"), nullptr);
    // The command types BASE.WIM under c:\media, but the file was written as Media/base.wim.
    // Lookup ignores case, and refName comes from the name as stored on disk.
    ToolResult result = machine.Run("Image.exe /RESTORE c:\\media\\BASE.WIM C:\\Target");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, JobLines("base.wim", "Restore Processing"));
    EXPECT_EQ(ReadFile(C("Target/a.txt")), "a");
}

// A delta image: its unchanged files lie in the base WIM beside it.
TEST_F(ImageTest, ReferenceTakesTheDataANeighbourWimHolds) {
    Tree base = SampleTree();
    MakeTree(scratch / "base", base);
    Tree delta = base;
    delta["Windows/System32/new.dll"] = "only in the delta";
    MakeTree(scratch / "delta", delta);
    WriteWim(scratch / "base", C("Preload/BASE.WIM"), "Base");
    WriteWim(scratch / "delta", C("Preload/DELTA.WIM"), "Delta", C("Preload/BASE.WIM"));
    WriteFile(C("Preload/notes.txt"), "not an image");
    // Confirms the delta really depends on BASE.WIM. Otherwise the lone restore below could
    // succeed, and the /ref case would prove nothing.
    ASSERT_LT(fs::file_size(C("Preload/DELTA.WIM")), fs::file_size(C("Preload/BASE.WIM")) / 4);

    ToolResult alone = machine.Run("Image.exe /restore C:\\Preload\\DELTA.WIM C:\\Alone");
    EXPECT_EQ(alone.exitCode, 3);
    EXPECT_TRUE(alone.err.starts_with("Image: cannot apply C:\\Preload\\DELTA.WIM to C:\\Alone: "))
        << alone.err;
    EXPECT_EQ(alone.out, "");
    // A restore that cannot find its data must not create even the target folder.
    EXPECT_FALSE(fs::exists(C("Alone")));

    // notes.txt lies beside the WIMs, and /ref still succeeds with this non-image file among them.
    ToolResult referenced = machine.Run("Image.exe /restore C:\\Preload\\DELTA.WIM C:\\Target /ref");
    ASSERT_EQ(referenced.exitCode, 0) << referenced.err;
    EXPECT_EQ(referenced.out, JobLines("Delta", "Restore Processing"));
    EXPECT_EQ(ReadTree(C("Target")), ReadTree(scratch / "delta"));
}

// The creator captures its work folder into the boot image and applies it back later.
TEST_F(ImageTest, BackupThenRestoreGivesTheFolderBack) {
    MakeTree(C("Temp/MOUNT"), SampleTree());
    const struct {
        const char* flag;
        int bootIndex;
    } cases[] = {{"", 0}, {" /BOOT", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // Clears the previous pass's restore, so the comparison below cannot pass on leftover
        // files.
        fs::remove_all(C("Back"));
        ToolResult backup =
            machine.Run(std::string("Image.exe /Backup \"C:\\Temp\\MOUNT\" C:\\SOURCES\\BOOT.WIM") + c.flag);
        ASSERT_EQ(backup.exitCode, 0) << backup.err;
        // With /Backup the name reported is "BOOT", the image file's stem.
        EXPECT_EQ(backup.out, JobLines("BOOT", "Backup Processing"));
        EXPECT_EQ(BootIndex(C("SOURCES/BOOT.WIM")), c.bootIndex);
        // SOURCES must hold BOOT.WIM alone, with no temporary or leftover file beside it.
        EXPECT_EQ(ReadTree(C("SOURCES")), (Tree{{"BOOT.WIM", ReadFile(C("SOURCES/BOOT.WIM"))}}));

        ToolResult restore = machine.Run("Image.exe /restore C:\\SOURCES\\BOOT.WIM C:\\Back");
        ASSERT_EQ(restore.exitCode, 0) << restore.err;
        EXPECT_EQ(ReadTree(C("Back")), ReadTree(C("Temp/MOUNT")));
    }
    // Each pass adds one capture and one apply. The second capture replaces the same BOOT.WIM, so
    // the four lines repeat in pairs.
    EXPECT_EQ(machine.Events(),
              "Image: captured C:\\Temp\\MOUNT into C:\\SOURCES\\BOOT.WIM\n"
              "Image: applied C:\\SOURCES\\BOOT.WIM to C:\\Back\n"
              "Image: captured C:\\Temp\\MOUNT into C:\\SOURCES\\BOOT.WIM\n"
              "Image: applied C:\\SOURCES\\BOOT.WIM to C:\\Back\n");
}

// Modes travel through a capture: a program captured into an image runs once the image is applied again.
TEST_F(ImageTest, CapturedProgramsStayExecutable) {
    fs::create_directories(C("Temp/MOUNT/Kola-Tool"));
    fs::copy_file(HostPath(machine, "X:\\Windows\\System32\\cmd.exe"), C("Temp/MOUNT/Kola-Tool/cmd.exe"));
    WriteFile(C("Temp/MOUNT/Kola-Tool/data.txt"), "data");
    // A mode other than the usual default, so the check after the round trip shows that modes are
    // carried and not just reset.
    fs::permissions(C("Temp/MOUNT/Kola-Tool/data.txt"), fs::perms(0640));
    ASSERT_EQ(machine.Run("Image.exe /Backup C:\\Temp\\MOUNT C:\\SOURCES\\BOOT.WIM /BOOT").exitCode, 0);
    ASSERT_EQ(machine.Run("Image.exe /restore C:\\SOURCES\\BOOT.WIM C:\\Back").exitCode, 0);
    EXPECT_EQ(fs::status(C("Back/Kola-Tool/data.txt")).permissions(), fs::perms(0640));
    // Exit code 7 can only come from the restored copy running, which shows its execute permission
    // survived capture and apply.
    const ToolResult ran = machine.Run("C:\\Back\\Kola-Tool\\cmd.exe /c EXIT 7");
    EXPECT_EQ(ran.exitCode, 7) << ran.err;
}

// An image may carry modes and special files a capture elsewhere stored; a set-ID program or a pipe would be
// more than files, so such an image is not applied at all.
TEST_F(ImageTest, AnImageWithSpecialFilesIsNotApplied) {
    const struct {
        const char* what;
        void (*make)(const fs::path& file);
    } cases[] = {
        {"set-user-ID", [](const fs::path& file) { fs::permissions(file, fs::perms(04755)); }},
        {"set-group-ID", [](const fs::path& file) { fs::permissions(file, fs::perms(02755)); }},
        {"pipe",
         [](const fs::path& file) {
             // mkfifo fails on an existing path, so the regular file MakeTree wrote must go first.
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path source = scratch / c.what;
        MakeTree(source, {{"ok.txt", "ok"}, {"odd", "odd"}});
        c.make(source / "odd");
        WIMStruct* wim = nullptr;
        Check(wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_XPRESS, &wim), "create");
        // WIMLIB_ADD_FLAG_UNIX_DATA stores mode bits and the file type; without it, the set-ID
        // bits and the pipe would not reach the image at all.
        Check(wimlib_add_image(wim, source.c_str(), "odd", nullptr, WIMLIB_ADD_FLAG_UNIX_DATA), "capture");
        Check(wimlib_write(wim, C("ODD.WIM").c_str(), WIMLIB_ALL_IMAGES, 0, 0), "write");
        wimlib_free(wim);
        const ToolResult result = machine.Run("Image.exe /restore C:\\ODD.WIM C:\\Target");
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.err,
                  "Image: cannot apply C:\\ODD.WIM to C:\\Target: it holds /odd, which is a device, "
                  "pipe, socket or set-ID file\r\n");
        // The image is checked before anything is written, so the target folder is never created.
        EXPECT_FALSE(fs::exists(C("Target")));
        // Removed so the next case writes a fresh ODD.WIM.
        fs::remove(C("ODD.WIM"));
    }
}

struct FailureCase {
    const char* name;
    const char* commandLine;
    int exitCode;
    // Only a prefix is compared, because several messages end in wimlib text or a reason that is
    // not fixed here. For example, TruncatedWim checks only up to "C:\CUT.WIM: ".
    const char* errStart;  // the start of standard error
};

// On C: lie GOOD.WIM, GARBAGE.WIM, CUT.WIM (GOOD.WIM cut short), the folder Src, and Out, a link to a host
// folder outside the machine.
const FailureCase kFailures[] = {
    {"MissingWim", "Image.exe /restore C:\\NONE.WIM C:\\Target", 3,
     "Image: cannot open the image file C:\\NONE.WIM: No such file or directory\r\n"},
    {"GarbageWim", "Image.exe /restore C:\\GARBAGE.WIM C:\\Target", 3,
     "Image: cannot open the image file C:\\GARBAGE.WIM: The file did not begin with the magic characters"},
    {"TruncatedWim", "Image.exe /restore C:\\CUT.WIM C:\\Target", 3,
     "Image: cannot open the image file C:\\CUT.WIM: "},
    {"FolderAsWim", "Image.exe /restore C:\\Src C:\\Target", 3,
     "Image: cannot open the image file C:\\Src: it is not a file\r\n"},
    {"WimOutsideTheMachine", "Image.exe /restore C:\\Out\\GOOD.WIM C:\\Target", 3,
     "Image: cannot open the image file C:\\Out\\GOOD.WIM: Access is denied: C:\\Out\\GOOD.WIM (leads "
     "outside"},
    {"TargetOutsideTheMachine", "Image.exe /restore C:\\GOOD.WIM C:\\Out\\Target", 3,
     "Image: cannot apply C:\\GOOD.WIM to C:\\Out\\Target: Access is denied: C:\\Out\\Target (leads outside"},
    {"TargetOnNoDrive", "Image.exe /restore C:\\GOOD.WIM Q:\\Target", 3,
     "Image: cannot apply C:\\GOOD.WIM to Q:\\Target: The system cannot find the path specified: "
     "Q:\\Target\r\n"},
    {"MissingFolder", "Image.exe /Backup C:\\NoSuch C:\\Target\\x.wim", 3,
     "Image: cannot capture C:\\NoSuch into C:\\Target\\x.wim: No such file or directory\r\n"},
    {"FileAsFolder", "Image.exe /Backup C:\\GOOD.WIM C:\\Target\\x.wim", 3,
     "Image: cannot capture C:\\GOOD.WIM into C:\\Target\\x.wim: it is not a folder\r\n"},
    {"FolderOutsideTheMachine", "Image.exe /Backup C:\\Out C:\\Target\\x.wim", 3,
     "Image: cannot capture C:\\Out into C:\\Target\\x.wim: Access is denied"},
    {"CaptureOutsideTheMachine", "Image.exe /Backup C:\\Src C:\\Out\\x.wim", 3,
     "Image: cannot capture C:\\Src into C:\\Out\\x.wim: "},
    {"CaptureOntoAFolder", "Image.exe /Backup C:\\Src C:\\", 3,
     "Image: cannot capture C:\\Src into C:\\: a folder has that name\r\n"},
    {"NoAction", "Image.exe", 2, "Image: no action given.\r\nUsage: Image.exe /restore WIM TARGET"},
    {"UnknownAction", "Image.exe /apply C:\\GOOD.WIM C:\\Target", 2, "Image: unknown action '/apply'.\r\n"},
    {"NoTarget", "Image.exe /restore C:\\GOOD.WIM", 2,
     "Image: /restore takes an image file and a target folder.\r\n"},
    {"BootOnRestore", "Image.exe /restore C:\\GOOD.WIM C:\\Target /BOOT", 2,
     "Image: unknown option '/BOOT' for /restore.\r\n"},
    {"ExtraPathOnBackup", "Image.exe /Backup C:\\Src C:\\Target\\x.wim C:\\more", 2,
     "Image: /Backup takes a folder and an image file, nothing more.\r\n"},
};

class ImageFailureTest : public ImageTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageFailureTest, SaysWhyAndLeavesTheTargetAlone) {
    const FailureCase& c = GetParam();
    MakeTree(scratch / "src", SampleTree());
    WriteWim(scratch / "src", C("GOOD.WIM"), "Good");
    WriteFile(C("GARBAGE.WIM"), std::string(4096, 'x'));
    // The first 2000 bytes of a valid WIM: the header can be read, but the file is cut short.
    WriteFile(C("CUT.WIM"), ReadFile(C("GOOD.WIM")).substr(0, 2000));
    MakeTree(C("Src"), {{"a.txt", "a"}});
    fs::create_directories(scratch / "outside");
    fs::create_directory_symlink(scratch / "outside", C("Out"));
    // A valid WIM outside the machine, reachable as C:\Out\GOOD.WIM only through the link, so the
    // refusal is due to the link and not to a missing file.
    WriteWim(scratch / "src", scratch / "outside/GOOD.WIM", "Outside");
    const Tree outside = ReadTree(scratch / "outside");

    ToolResult result = machine.Run(c.commandLine);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
    EXPECT_EQ(result.out, "");
    // Holds for every case, including backups into C:\Target\x.wim, whose parent folder must not
    // be created either.
    EXPECT_FALSE(fs::exists(C("Target")));
    EXPECT_EQ(ReadTree(scratch / "outside"), outside);
    // A failed job records no event.
    EXPECT_EQ(machine.Events(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Links made on purpose to lead out: to an absolute host folder, up past the root, and up from a folder.
// An absolute link into the captured folder is stored from the image's root and must land in the target.
TEST_F(ImageTest, AHostileImageLeavesNothingOutsideItsTarget) {
    const fs::path source = scratch / "hostile";
    const fs::path outside = scratch / "outside";
    MakeTree(source, {{"sub/file.txt", "inside"}});
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, source / "abs");
    // A relative link that climbs past the image's root; "sub/deep" below climbs from one level
    // down.
    fs::create_directory_symlink("../..", source / "up");
    fs::create_symlink("../../../x", source / "sub/deep");
    // An absolute link into the captured folder itself, which must come back as a link to sub
    // inside the target.
    fs::create_directory_symlink(source / "sub", source / "self");
    WriteWim(source, C("HOSTILE.WIM"), "Hostile");

    ToolResult result = machine.Run("Image.exe /restore C:\\HOSTILE.WIM C:\\Target");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_empty(outside));
    // The machine folder may itself be reached through links, so both sides of the containment
    // check are resolved the same way.
    const fs::path target = fs::canonical(C("Target"));
    // abs keeps its absolute host path minus the leading '/', now read from the target's root; up
    // clamps to the root, "."; deep's three steps up from sub stop at the root, giving "../x".
    const std::map<std::string, std::string> expected = {{"abs", outside.relative_path().generic_string()},
                                                         {"up", "."},
                                                         {"sub/deep", "../x"},
                                                         {"self", "sub"}};
    for (const auto& [link, text] : expected) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(fs::is_symlink(target / link));
        EXPECT_EQ(fs::read_symlink(target / link).generic_string(), text);
        const fs::path reached = fs::weakly_canonical(target / link);
        // rfind("..", 0) tests whether the path starts with "..". A resolved path that starts with
        // ".." relative to the target would lie outside it.
        EXPECT_EQ(reached.lexically_relative(target).generic_string().rfind("..", 0), std::string::npos)
            << reached;
    }
    // Reading through self shows that the re-rooted absolute link still reaches the captured data.
    EXPECT_EQ(ReadFile(target / "self/file.txt"), "inside");
}

struct LinkCase {
    const char* link;
    const char* target;
    // The expected result: where target leads, relative to the link's own folder, once no step has
    // gone above the root.
    const char* confined;
};

TEST(ImageLinks, ConfinedTargetsStayBelowTheRoot) {
    // For example, "x/../../../y" from a goes into x, back up to a, up to the root, and stops
    // there for the third "..", reaching /y, written as "../y" from a. An absolute "/a/x" from a/l
    // is read from the root, giving "x".
    const LinkCase cases[] = {
        {"l", "b", "b"},
        {"a/l", "../b", "../b"},
        {"a/b/l", "../b/c", "c"},
        {"l", "../../etc/passwd", "etc/passwd"},
        {"a/l", "x/../../../y", "../y"},
        {"a/b/l", "/Users/Public", "../../Users/Public"},
        {"a/l", "/a/x", "x"},
        {"l", "/", "."},
        {"a/l", "..", ".."},
        {"a/l", "./x//y/.", "x/y"},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(ConfinedLinkTarget(c.link, c.target), c.confined) << c.link << " -> " << c.target;
}

}  // namespace
}  // namespace orla::sim::test
