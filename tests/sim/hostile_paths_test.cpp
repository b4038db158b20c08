// The stand-in tools on a machine that hostile paths try to leave: host paths, a machine folder reached
// through a link, links inside a drive that lead out. Nothing outside the machine is read, written or
// deleted.
#include <gtest/gtest.h>

#include <map>

#include "tests/sim/SimTestSupport.h"

namespace orla::sim::test {
namespace {

using orla::test::ReadFile;
using orla::test::TempDir;
using orla::test::ToolResult;
using orla::test::WriteFile;

// Every entry below folder, files with their content, so that any change shows.
std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        tree[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? ReadFile(entry.path()) : "";
    return tree;
}

// "/x" is the root of the current drive (X: for orla-machine run), as on the platform: a host path in a
// command line reaches no host file and starts no host program.
TEST(HostilePaths, HostPathsNameTheCurrentDrive) {
    TestMachine machine("blank");
    TempDir outside;
    WriteFile(outside / "del-me.txt", "host");
    const std::string host = outside.path().string();
    // A host program that would leave a mark beside itself if it were started.
    WriteFile(outside / "tool.exe", "#!/bin/sh\ntouch \"" + host + "/ran\"\n");
    std::filesystem::permissions(outside / "tool.exe", std::filesystem::perms::owner_all);
    const auto before = Tree(outside.path());
    for (const std::string& line :
         {"cmd.exe /c " + host + "/tool.exe", "cmd.exe /c DEL \"" + host + "/del-me.txt\"",
          "cmd.exe /c DEL /Q " + host + "/*", "cmd.exe /c ECHO x> " + host + "/e.txt",
          "cmd.exe /c COPY " + host + "/del-me.txt X:\\Temp\\",
          "xcopy.exe " + host + "/del-me.txt X:\\Temp\\ /Y",
          "xcopy.exe X:\\Windows\\System32\\cmd.exe " + host + "/ /Y"}) {
        machine.Run(line);
        EXPECT_EQ(Tree(outside.path()), before) << line;
    }
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "Temp" / "del-me.txt"));
    ToolResult written = machine.Run("cmd.exe /c ECHO x> /Temp/slash.txt");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(ReadFile(machine.Drive('X') / "Temp" / "slash.txt"), "x\r\n");
}

// The machine named through a symbolic link: ".." from X:\Temp stops at X:\, so a file beside the machine
// folder is not copied in.
TEST(HostilePaths, MachineFolderReachedThroughALink) {
    TestMachine machine("blank");
    const std::filesystem::path beside = machine.folder().parent_path();
    WriteFile(beside / "outside.txt", "host");
    std::filesystem::create_symlink(machine.folder().filename(), beside / "mlink");
    ToolResult result = orla::test::RunBuilt(
        "orla-machine", {"run", (beside / "mlink").string(), "--cwd", "X:\\Temp", "--",
                         "cmd.exe /c copy ..\\..\\..\\..\\outside.txt X:\\Temp\\leak.txt"});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_NE(result.err.find("The system cannot find the file specified."), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "Temp" / "leak.txt"));
}

// A link inside a drive leading out of the machine is followed by no tool; RD of a folder holding one
// removes the link, not what it leads to.
TEST(HostilePaths, LinkInsideADriveLeadingOut) {
    TestMachine machine("blank");
    TempDir outside;
    WriteFile(outside / "secret.txt", "secret");
    WriteFile(outside / "Sub/inner.txt", "inner");
    std::filesystem::create_symlink(outside.path(), machine.Drive('X') / "Out");
    std::filesystem::create_directories(machine.Drive('X') / "Holder");
    std::filesystem::create_symlink(outside.path(), machine.Drive('X') / "Holder" / "Out");
    WriteText(machine, "X:\\Src\\a.txt", "a\n");
    const auto before = Tree(outside.path());
    for (const char* line : {
             "cmd.exe /c COPY X:\\Out\\secret.txt X:\\Temp\\",
             "cmd.exe /c COPY X:\\Src\\a.txt X:\\Out\\",
             "cmd.exe /c DEL /Q X:\\Out\\secret.txt",
             "cmd.exe /c DEL /Q X:\\Out\\Sub\\*",
             "cmd.exe /c ECHO x> X:\\Out\\new.txt",
             "cmd.exe /c ECHO x>> X:\\Out\\secret.txt",
             "cmd.exe /c MD X:\\Out\\Made",
             "cmd.exe /c RD /S /Q X:\\Out\\Sub",
             "xcopy.exe X:\\Out X:\\Temp\\Copy /S/E/Y/I",
             "xcopy.exe X:\\Src X:\\Out /S/E/Y/I",
             "xcopy.exe X:\\Src\\a.txt X:\\Out\\Sub\\ /Y",
         }) {
        machine.Run(line);
        EXPECT_EQ(Tree(outside.path()), before) << line;
    }
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "Temp" / "secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "Temp" / "Copy" / "secret.txt"));
    ToolResult removed = machine.Run("cmd.exe /c RD /S /Q X:\\Holder");
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(std::filesystem::exists(machine.Drive('X') / "Holder"));
    EXPECT_EQ(Tree(outside.path()), before);
}

// A medium whose host file names hold '\\': such a name is no file of the volume, so a tree copy neither
// copies it nor lets it steer a copy out of the destination folder.
TEST(HostilePaths, NamesWithBackslashesOnAMedium) {
    TestMachine machine("blank");
    const std::filesystem::path media = machine.Drive('X') / "Media";
    WriteFile(media / "..\\..\\Windows\\System32\\cmd.exe", "not the interpreter");
    WriteFile(media / "Sub/..\\..\\..\\escaped.txt", "escaped");
    WriteFile(media / "ok.txt", "ok");
    const auto before = Tree(machine.folder());
    ToolResult copied = machine.Run("xcopy.exe X:\\Media X:\\Temp\\Dest /S/E/Y/I");
    EXPECT_EQ(copied.exitCode, 0) << copied.out << copied.err;
    auto after = Tree(machine.folder());
    for (const char* made : {"Dest", "Dest/ok.txt", "Dest/Sub"})
        EXPECT_EQ(
            after.erase((machine.Drive('X') / "Temp" / made).lexically_relative(machine.folder()).string()),
            1u)
            << made;
    after.erase("events.log");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace orla::sim::test
