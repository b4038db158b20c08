// IDENTIFY DEVICE data of the machine's disks: word 217 from [disk.n] rotation.
#include <gtest/gtest.h>

#include "platform/RawDisk.h"
#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

TEST(IdentifyTest, RotationRateWord) {
    TempDir dir;
    WriteFile(dir / "d0.img", std::string(4096, '\0'));
    WriteFile(dir / "d1.img", std::string(4096, '\0'));
    WriteFile(dir / "machine.ini",
              "[disk.0]\nimage = d0.img\nrotation = 1\n[disk.1]\nimage = d1.img\nrotation = 5400\n"
              "[disk.2]\nimage = gone.img\nrotation = 1\n");
    ScopedMachine machine(dir.path());
    auto ssd = ReadIdentifyData(0);
    ASSERT_TRUE(ssd) << ssd.error().message;
    EXPECT_EQ((*ssd)[217], 1);
    auto hdd = ReadIdentifyData(1);
    ASSERT_TRUE(hdd);
    EXPECT_EQ((*hdd)[217], 5400);
    EXPECT_FALSE(ReadIdentifyData(2));  // the image is missing: the device does not answer
    EXPECT_FALSE(ReadIdentifyData(3));
}

}  // namespace
}  // namespace orla::test
