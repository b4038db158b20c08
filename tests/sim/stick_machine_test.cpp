// orla-machine create --layout restore --from-stick: a restore machine booted from a stick a creator machine
// holds. The sticks are made here: their boot images written with wimlib from small trees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wimlib.h>

#include <functional>
#include <set>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

namespace fs = std::filesystem;
using orla::test::BinDir;
using orla::test::ReadFile;
using orla::test::RunBuilt;
using orla::test::ScopedMachine;
using orla::test::TempDir;
using orla::test::ToolResult;
using orla::test::WriteFile;

// Captures the tree as a one-image WIM with its UNIX modes, as the imaging tool captures a boot image.
void WriteWim(const fs::path& tree, const fs::path& file) {
    // The WIM's folder is made first, because the creator's E:\SOURCES may not exist yet.
    fs::create_directories(file.parent_path());
    WIMStruct* wim = nullptr;
    // No compression keeps the file data stored as written, which lets the damaged-image case find
    // those bytes and alter them.
    ASSERT_EQ(wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_NONE, &wim), 0);
    // WIMLIB_ADD_FLAG_UNIX_DATA stores UNIX owners, modes and special files, so set-user-ID bits
    // and FIFOs in the tree reach the image.
    EXPECT_EQ(wimlib_add_image(wim, tree.c_str(), "Boot", nullptr, WIMLIB_ADD_FLAG_UNIX_DATA), 0);
    // All images are written with no write flags, using one thread.
    EXPECT_EQ(wimlib_write(wim, file.c_str(), WIMLIB_ALL_IMAGES, 0, 1), 0);
    // The WIM is freed whether or not the EXPECTs above failed, since EXPECT does not return.
    wimlib_free(wim);
}

// A small boot image: the command interpreter in System32 and a file of the tools folder.
void WriteBootTree(const fs::path& tree) {
    fs::create_directories(tree / "Windows" / "System32");
    // cmd.exe is a copy of the wintools binary, so running it on the restore machine later shows
    // the image was applied with an executable mode.
    fs::copy_file(BinDir() / "wintools", tree / "Windows" / "System32" / "cmd.exe");
    // The line ends with a blank and CRLF, and the same bytes are expected on X:, so applying the
    // image must not alter line ends.
    WriteFile(tree / "Kola-Tool" / "UpSize.cmd", "SET UP_SIZE=58000 \r\n");
}

// Every machine is made with a 1 GB disk and a 1 MB image; layout defaults to restore so that the
// refused case can pass creator instead.
ToolResult CreateFromStick(const fs::path& restore, const std::string& creator, const std::string& letter,
                           const std::string& layout = "restore") {
    return RunBuilt("orla-machine", {"create", restore.string(), "--layout", layout, "--from-stick", creator,
                                     letter, "--disk-gb", "1", "--wim-mb", "1"});
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // Only the folder's direct entries are listed, by file name, without descending into
    // subfolders.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

TEST(StickMachine, CopiesTheStickAndAppliesItsBootImage) {
    // The 40 MB stick reappears as size_mb 40 on the restore machine's E:.
    TestMachine creator("creator", {"--wim-mb", "1", "--stick-mb", "40"});
    TempDir work;
    WriteBootTree(work / "tree");
    WriteWim(work / "tree", HostPath(creator, "E:\\SOURCES\\BOOT.WIM"));
    WriteText(creator, "E:\\PRELOAD\\Mode_RP.FLG", "FLAG \n");
    WriteText(creator, "E:\\PRELOAD\\Mark.MD5", "Mavrel \n");
    WriteText(creator, "E:\\bootmgr", "boot manager\n");
    {
        // Attribute calls in this block act on the creator machine; the block ends before the
        // restore machine is made.
        ScopedMachine scoped(creator.folder());
        ASSERT_TRUE(SetAttributes("E:\\bootmgr", attrib::kHidden | attrib::kSystem));
    }
    // Owner and group may read and nobody may write, which the copy must show as the read-only
    // attribute.
    fs::permissions(HostPath(creator, "E:\\PRELOAD\\Mark.MD5"),
                    fs::perms::owner_read | fs::perms::group_read);

    const fs::path folder = work / "restore";
    // The letter is given in lower case with a colon, "e:", and must be taken as E.
    ToolResult made = CreateFromStick(folder, creator.folder().string(), "e:");
    ASSERT_EQ(made.exitCode, 0) << made.err;

    Result<IniFile> ini = IniFile::Parse(ReadFile(folder / "machine.ini"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->GetOr("drive.E", "type", ""), "removable");
    EXPECT_EQ(ini->GetOr("drive.E", "label", ""), "USB DISK");
    EXPECT_EQ(ini->GetOr("drive.E", "fs", ""), "FAT32");
    EXPECT_EQ(ini->GetOr("drive.E", "size_mb", ""), "40");
    EXPECT_EQ(ini->GetOr("env", "SystemDrive", ""), "X:");
    EXPECT_TRUE(ini->HasSection("disk.0"));

    // Drive paths in machine.ini are relative to the machine folder.
    const fs::path stick = folder / ini->GetOr("drive.E", "path", "");
    const fs::path system = folder / ini->GetOr("drive.X", "path", "");
    // Exactly the three entries of the creator's stick are copied, and nothing is added.
    EXPECT_EQ(Names(stick), (std::set<std::string>{"PRELOAD", "SOURCES", "bootmgr"}));
    EXPECT_EQ(ReadFile(stick / "PRELOAD" / "Mode_RP.FLG"), "FLAG \r\n");
    // The copied boot image is byte for byte the creator's.
    EXPECT_EQ(ReadFile(stick / "SOURCES" / "BOOT.WIM"), ReadFile(HostPath(creator, "E:\\SOURCES\\BOOT.WIM")));
    // Nothing but the image on X:: no restore program, no stand-ins of the builder.
    EXPECT_EQ(Names(system), (std::set<std::string>{"Kola-Tool", "Windows"}));
    EXPECT_EQ(Names(system / "Windows" / "System32"), (std::set<std::string>{"cmd.exe"}));
    EXPECT_EQ(ReadFile(system / "Kola-Tool" / "UpSize.cmd"), "SET UP_SIZE=58000 \r\n");

    ScopedMachine scoped(folder);
    Result<unsigned> bootmgr = GetAttributes("E:\\bootmgr");
    ASSERT_TRUE(bootmgr);
    EXPECT_EQ(*bootmgr & (attrib::kHidden | attrib::kSystem), attrib::kHidden | attrib::kSystem);
    Result<unsigned> mark = GetAttributes("E:\\PRELOAD\\Mark.MD5");
    ASSERT_TRUE(mark);
    // Of the two bits masked, only read-only may be set; the mode change must not make the file
    // hidden.
    EXPECT_EQ(*mark & (attrib::kReadOnly | attrib::kHidden), attrib::kReadOnly);
    // The image's command interpreter is the machine's: applied executable.
    ToolResult ran = RunBuilt("orla-machine", {"run", folder.string(), "--", "cmd.exe /c ECHO booted"});
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, "booted\r\n");
}

// Each input that cannot make the machine: exit 2, a message saying why, and the folder as it was.
TEST(StickMachine, RefusedWithoutAUsableStick) {
    TestMachine creator("creator", {"--wim-mb", "1", "--stick-mb", "40"});
    TempDir work;
    const std::string c = creator.folder().string();
    const fs::path bootWim = HostPath(creator, "E:\\SOURCES\\BOOT.WIM");
    // 64 KiB of 'p' gives runs that the uncompressed WIM stores as they are; changing the byte 100
    // into the first 4096-byte run to 'q' leaves a file that opens as an image but fails to apply.
    auto corruptImage = [&] {
        WriteFile(work / "tree" / "data.bin", std::string(64 << 10, 'p'));
        WriteWim(work / "tree", bootWim);
        std::string bytes = ReadFile(bootWim);
        const size_t data = bytes.find(std::string(4096, 'p'));
        ASSERT_NE(data, std::string::npos);
        bytes[data + 100] = 'q';
        WriteFile(bootWim, bytes);
    };
    // what names the case, setUp changes the creator before it runs, and said is a fragment of the
    // expected stderr.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string creatorFolder;
        const char* letter;
        const char* layout;
        std::string said;
    } cases[] = {
        {"no machine", [] {}, (work / "none").string(), "E", "restore",
         "no machine in " + (work / "none").string()},
        {"no drive", [] {}, c, "Q", "restore", "the machine " + c + " has no drive Q:"},
        {"no letter", [] {}, c, "1", "restore",
         "--from-stick takes the creator machine's folder and its stick's"},
        {"other layout", [] {}, c, "E", "creator", "--from-stick makes a restore machine"},
        {"no boot image", [] {}, c, "E", "restore", "the machine " + c + " has no E:\\SOURCES\\BOOT.WIM"},
        {"no WIM", [&] { WriteFile(bootWim, "not an image\n"); }, c, "E", "restore", "is no usable image"},
        {"damaged WIM", corruptImage, c, "E", "restore", "cannot apply " + bootWim.string()},
        {"no medium",
         [&] {
             ASSERT_EQ(RunBuilt("orla-machine", {"unplug", c, "E"}).exitCode, 0);
         },
         c, "E", "restore", "E: of the machine " + c + " holds no medium"},
    };
    // Setups run in order and their changes stay: "no boot image" relies on BOOT.WIM not existing
    // yet, the two WIM cases then overwrite it, and unplugging E: stays in effect from the last
    // case onward.
    for (const Case& test : cases) {
        test.setUp();
        // Each case runs twice: into a folder that does not exist and into one that holds a user's
        // file.
        for (const bool existing : {false, true}) {
            const fs::path folder = work / (std::string("restore-") + (existing ? "kept" : "new"));
            if (existing) WriteFile(folder / "notes.txt", "mine\n");
            ToolResult result = CreateFromStick(folder, test.creatorFolder, test.letter, test.layout);
            EXPECT_EQ(result.exitCode, 2) << test.what;
            EXPECT_NE(result.err.find(test.said), std::string::npos) << test.what << ": " << result.err;
            // A refused create must leave an existing folder's contents untouched and must leave
            // no new folder behind.
            if (existing) {
                EXPECT_EQ(Names(folder), (std::set<std::string>{"notes.txt"})) << test.what;
            } else {
                EXPECT_FALSE(fs::exists(folder)) << test.what;
            }
            // The folder is cleared so the next run starts without it.
            fs::remove_all(folder);
        }
    }
}

// Links on the stick and in its boot image that point out, a FIFO and a set-user-ID program in the image:
// after the machine is made every link leads inside it, and only plain files, folders and links are left.
TEST(StickMachine, HostileStickStaysInsideTheMachine) {
    TestMachine creator("creator", {"--wim-mb", "1", "--stick-mb", "40"});
    TempDir work;
    TempDir outside;
    WriteFile(outside / "secret.txt", "host file\n");
    const fs::path tree = work / "tree";
    WriteBootTree(tree);
    // An absolute link in the image to a host folder outside the machine.
    fs::create_symlink(outside.path(), tree / "Windows" / "abs");
    // A relative link with more ".." steps than the folder is deep, followed by the outside path,
    // so it climbs to the root and down into outside.
    fs::create_symlink("../../../../../../../../../../" + outside.path().relative_path().string(),
                       tree / "Windows" / "rel");
    // A FIFO in the image, which the UNIX data flag stores.
    ASSERT_EQ(mkfifo((tree / "Windows" / "pipe").c_str(), 0644), 0);
    WriteFile(tree / "Windows" / "System32" / "su.exe", "x");
    // replace sets exactly set-user-ID, set-group-ID and full owner rights, clearing all other
    // bits.
    fs::permissions(tree / "Windows" / "System32" / "su.exe",
                    fs::perms::set_uid | fs::perms::set_gid | fs::perms::owner_all,
                    fs::perm_options::replace);
    WriteWim(tree, HostPath(creator, "E:\\SOURCES\\BOOT.WIM"));
    // These links sit on the creator's stick itself: one to a host file, one to a host folder, and
    // one climbing past the root.
    fs::create_symlink(outside / "secret.txt", HostPath(creator, "E:\\escape.txt"));
    fs::create_symlink(outside.path(), HostPath(creator, "E:\\folder"));
    fs::create_symlink("../../../../../../../../../..", HostPath(creator, "E:\\up"));

    const fs::path folder = work / "restore";
    ToolResult made = CreateFromStick(folder, creator.folder().string(), "E");
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // The canonical root, so that each resolved link target can be compared with it by prefix.
    const fs::path root = fs::canonical(folder);
    int links = 0;
    // The recursive iterator does not follow links to folders by default, so the walk stays within
    // the machine folder.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            ++links;
            // weakly_canonical resolves the link even when its target is missing, and the result
            // must begin with the machine's real path.
            const fs::path reached = fs::weakly_canonical(it->path());
            EXPECT_EQ(reached.string().rfind(root.string(), 0), 0u) << it->path() << " -> " << reached;
            continue;
        }
        // Anything that is not a link must be a plain file or folder, with no set-user-ID or
        // set-group-ID bit.
        EXPECT_TRUE(fs::is_regular_file(st) || fs::is_directory(st)) << it->path();
        EXPECT_EQ(st.permissions() & (fs::perms::set_uid | fs::perms::set_gid), fs::perms::none)
            << it->path();
    }
    // Five links remain, two from the image and three from the stick, and each one leads inside
    // the machine.
    EXPECT_EQ(links, 5);
    // su.exe is kept as a file; only its mode bits are stripped.
    EXPECT_TRUE(fs::exists(folder / "drives" / "X" / "Windows" / "System32" / "su.exe"));
    // The outside folder gains nothing, and its file is unchanged.
    EXPECT_EQ(Names(outside.path()), (std::set<std::string>{"secret.txt"}));
    EXPECT_EQ(ReadFile(outside / "secret.txt"), "host file\n");
}

}  // namespace
}  // namespace orla::sim::test
