#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/Machine.h"
#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

TEST(IniFile, KeysAreCaseInsensitiveAndUnknownEntriesSurviveARewrite) {
    const std::string text = "; machine\n[Drive.X]\nType = ramdisk   ; the PE volume\nfuture_key = kept\n\n[other]\nx=1\n";
    IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.GetOr("drive.x", "TYPE", ""), "ramdisk");
    ini.Set("DRIVE.X", "label", "PE");
    ini.Set("new", "k", "v");
    const std::string out = ini.Serialize();
    EXPECT_NE(out.find("; machine\n[Drive.X]\n"), std::string::npos);
    EXPECT_NE(out.find("future_key = kept\nlabel = PE\n\n[other]"), std::string::npos);
    EXPECT_NE(out.find("[new]\nk = v\n"), std::string::npos);
    EXPECT_EQ(IniFile::Parse(out).GetInt("other", "x", 0), 1);
}

TEST(IniFile, ConcurrentUpdatesLoseNothing) {
    TempDir dir;
    WriteFile(dir / "machine.ini", "[packages]\n");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                ASSERT_TRUE(UpdateMachineFile(dir.path(), [&](IniFile& ini) {
                    ini.Set("packages", "p" + std::to_string(t) + "_" + std::to_string(i), "1");
                }));
        });
    }
    for (auto& w : writers) w.join();
    IniFile ini = IniFile::Parse(ReadFile(dir / "machine.ini"));
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i) EXPECT_TRUE(ini.Get("packages", "p" + std::to_string(t) + "_" + std::to_string(i)));
}

}  // namespace
}  // namespace orla::test
