// Sekto32's option file is a path of the machine: a host path names the current drive's root, never a host
// file.
#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

class HostPathTest : public SektoTest {
  protected:
    void SetUp() override { AddDisk(0); }
};

TEST_F(HostPathTest, OptionFileWithAHostPathIsNotRead) {
    TempDir outside;
    WriteFile(outside / "opts.txt", "#SN:HOSTFILE\n");
    const UiaBytes before = ReadUia();
    for (const std::string& name : {(outside / "opts.txt").string(), std::string("/etc/passwd")}) {
        ToolResult run = Sekto({"/f:" + name});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(MaskBanners(run.out), "<banner>\nUsing File " + name +
                                            "\nUnhandled exception\n\t[Invalid file name " + name + "\n]\n");
        EXPECT_EQ(ReadUia(), before) << name;
    }
}

}  // namespace
}  // namespace orla::test
