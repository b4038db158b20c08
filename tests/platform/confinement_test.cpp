#include "platform/Confinement.h"

#include <fcntl.h>

#include <functional>

#include "platform/Paths.h"
#include "tests/platform/MachineFixture.h"

namespace orla::test {
namespace {

class ConfinementTest : public MachineTest {};

// What was checked is what gets opened: a folder or file swapped for a link to the outside after the path
// was resolved makes every way of opening fail instead of following the link.
TEST_F(ConfinementTest, LinkSwappedInAfterResolvingIsNotFollowed) {
    TempDir outside;
    WriteFile(outside / "secret.txt", "secret");
    WriteFile(Host("drives/X/Work/Sub/inner.txt"), "inner");
    WriteFile(Host("drives/X/Work/file.txt"), "file");
    Result<Location> inner = LocatePath("X:\\Work\\Sub\\secret.txt");
    Result<Location> file = LocatePath("X:\\Work\\file.txt");
    ASSERT_TRUE(inner && file);

    std::filesystem::remove_all(Host("drives/X/Work/Sub"));
    std::filesystem::create_symlink(outside.path(), Host("drives/X/Work/Sub"));
    std::filesystem::remove(Host("drives/X/Work/file.txt"));
    std::filesystem::create_symlink(outside / "secret.txt", Host("drives/X/Work/file.txt"));

    const std::pair<const char*, std::function<bool()>> opens[] = {
        {"folder", [&] { return OpenFolder(inner->Parent()).ok(); }},
        {"folder by components", [&] { return FolderByComponents(inner->Parent(), false).ok(); }},
        {"folder by components, creating", [&] { return FolderByComponents(inner->Parent(), true).ok(); }},
        {"file below the folder", [&] { return OpenLocation(*inner, O_RDONLY).ok(); }},
        {"file to read", [&] { return OpenLocation(*file, O_RDONLY).ok(); }},
        {"file to write", [&] { return OpenLocation(*file, O_WRONLY | O_CREAT | O_TRUNC).ok(); }},
        {"file as a path handle", [&] { return OpenLocation(*file, O_PATH).ok(); }},
    };
    for (const auto& [name, open] : opens) EXPECT_FALSE(open()) << name;
    EXPECT_EQ(ReadFile(outside / "secret.txt"), "secret");
}

// The walk reports what it found: the real (case-matched) names below the canonical root, the rest as
// written, and a link kept as itself when asked.
TEST_F(ConfinementTest, LocationHoldsRealNamesBelowTheCanonicalRoot) {
    std::filesystem::create_directories(Host("drives/X/Tools"));
    std::filesystem::create_symlink("Tools", Host("drives/X/link"));
    const std::filesystem::path root = std::filesystem::canonical(Host("drives/X"));
    const struct {
        const char* windows;
        LastLink last;
        const char* relative;
    } cases[] = {
        {"x:\\TOOLS\\New\\a.txt", LastLink::Follow, "Tools/New/a.txt"},
        {"X:\\link", LastLink::Follow, "Tools"},
        {"X:\\LINK", LastLink::Keep, "link"},
        {"X:\\link\\..\\Tools", LastLink::Follow, "Tools"},
        {"X:\\", LastLink::Follow, ""},
    };
    for (const auto& c : cases) {
        Result<Location> where = LocatePath(c.windows, c.last);
        ASSERT_TRUE(where) << c.windows << ": " << where.error().message;
        EXPECT_EQ(where->root, root) << c.windows;
        EXPECT_EQ(where->relative, std::filesystem::path(c.relative)) << c.windows;
    }
}

}  // namespace
}  // namespace orla::test
