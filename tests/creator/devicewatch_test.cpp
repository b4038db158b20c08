// Device changes: the differences between two drive tables, and the watch on a made machine.
#include "platform/DeviceWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/NamedMessages.h"
#include "tests/support/TestSupport.h"

using namespace orla;

namespace {

// One posted device-change message reduced to what the tables compare: the event from wParam, the
// flags from lParam and the drive letter from the text; the defaulted == compares all three, so
// vector equality checks both content and order.
struct Change {
    std::intptr_t event, flags;
    std::string letter;
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& c) {
    return out << "{" << std::hex << c.event << ", " << c.flags << ", " << c.letter << "}";
}

// Every message must carry kDeviceChangeMessage; a message with another id fails the expectation
// but is still converted, so the list keeps its length for the comparison that follows.
std::vector<Change> Changes(const std::vector<Message>& messages) {
    std::vector<Change> changes;
    for (const Message& m : messages) {
        EXPECT_EQ(m.id, kDeviceChangeMessage);
        changes.push_back({m.wParam, m.lParam, m.text});
    }
    return changes;
}

// The stick and the empty slot differ only in the second field, so moving between them is a medium
// change in the same drive; the disc differs in type, which makes a letter change its kind of
// drive.
constexpr DriveState kStick{DriveType::Removable, true};
constexpr DriveState kEmptySlot{DriveType::Removable, false};
constexpr DriveState kDisc{DriveType::Cdrom, true};

}  // namespace

// From the cases: a medium change in the same drive carries kMediaChangeFlag, a letter appearing
// or vanishing carries 0, a type change is a removal followed by an arrival, and unchanged letters
// send nothing.
TEST(DeviceChangesTest, EachDifferenceIsOneMessageByLetter) {
    struct Case {
        const char* name;
        DriveSnapshot before, after;
        std::vector<Change> expected;
    } cases[] = {
        {"nothing changed", {{'E', kStick}}, {{'E', kStick}}, {}},
        {"a medium into a drive",
         {{'E', kEmptySlot}},
         {{'E', kStick}},
         {{kDeviceArrival, kMediaChangeFlag, "E"}}},
        {"a medium out of a drive",
         {{'E', kStick}},
         {{'E', kEmptySlot}},
         {{kDeviceRemoveComplete, kMediaChangeFlag, "E"}}},
        {"a drive came", {}, {{'H', kStick}}, {{kDeviceArrival, 0, "H"}}},
        {"a drive went", {{'H', kStick}}, {}, {{kDeviceRemoveComplete, 0, "H"}}},
        {"a letter changed its type",
         {{'G', kDisc}},
         {{'G', kStick}},
         {{kDeviceRemoveComplete, 0, "G"}, {kDeviceArrival, 0, "G"}}},
        {"several in letter order",
         {{'E', kStick}, {'G', kDisc}},
         {{'E', kEmptySlot}, {'F', kStick}, {'G', kDisc}},
         {{kDeviceRemoveComplete, kMediaChangeFlag, "E"}, {kDeviceArrival, 0, "F"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Changes(DeviceChanges(c.before, c.after)), c.expected) << c.name;
}

TEST(DeviceWatchTest, PostsTheChangesOfAMachineFileReplacedByRename) {
    test::TestMachine machine("creator");
    test::ScopedMachine scoped(machine.folder());
    MessageRecorder posted;
    DeviceWatch watch(posted);
    // ASSERT_TRUE inside a lambda only returns from the lambda, so a failed update is recorded
    // while the test goes on.
    auto setMedium = [&](const char* value) {
        ASSERT_TRUE(
            UpdateMachineFile(machine.folder(), [&](IniFile& ini) { ini.Set("drive.E", "media", value); }));
    };
    // The watch's thread posts; each change is seen before the next is made.
    auto waitFor = [&](size_t count) {
        // Waits at most 4000 × 5 ms = 20 s and gives up silently; the EXPECT_EQ below then reports
        // any message that never came.
        for (int tries = 0; posted.Messages().size() < count && tries < 4000; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // E starts with a medium, as the expected removal shows; if both writes were seen together,
    // the first and last tables would match and nothing would be posted.
    setMedium("0");
    waitFor(1);
    setMedium("1");
    waitFor(2);
    EXPECT_EQ(Changes(posted.Messages()), (std::vector<Change>{{kDeviceRemoveComplete, kMediaChangeFlag, "E"},
                                                               {kDeviceArrival, kMediaChangeFlag, "E"}}));
}

// No ScopedMachine is set up here, so the watch has no machine folder; the block makes its
// destructor run and return before the check.
TEST(DeviceWatchTest, WithoutAMachineFolderItPostsNothingAndEnds) {
    MessageRecorder posted;
    { DeviceWatch watch(posted); }
    EXPECT_TRUE(posted.Messages().empty());
}

// The lower-case lookup returning the same number shows that names are matched without regard to
// case.
TEST(NamedMessagesTest, TheSameNameGetsTheSameNumberAndANewNameTheNext) {
    const unsigned first = RegisterWindowMessage("OrlaTestMessageOne");
    EXPECT_GE(first, kFirstNamedMessage);
    EXPECT_EQ(RegisterWindowMessage("orlatestmessageone"), first);
    const unsigned second = RegisterWindowMessage("OrlaTestMessageTwo");
    EXPECT_NE(second, first);
    EXPECT_GE(second, kFirstNamedMessage);
}
