// Queries answered by the exit code, and the value files _uia.txt and _uiaset.bat written for scripts.
#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

class QueryTest : public SektoTest {
  protected:
    // The record holds a known value for each queried field: serial, PO, stage 226, more flags
    // 0x8080, dash flags 0x0400, SKU, error code 914 and post-processing file "post.cmd". Byte 13
    // is left without the signature.
    void SetUp() override {
        AddDisk(0);
        UiaBytes uia{};
        Apply(uia, {{0, "CNU0123456"},
                    {19, "PO-45001"},
                    {46, Le32(226)},
                    {58, Le32(0x8080)},
                    {108, "\x01"},
                    {162, Le16(0x0400)},
                    {170, "ABC-123"},
                    {273, Le16(914)},
                    {561, "post.cmd"}});
        WriteUia(uia);
    }
};

TEST_F(QueryTest, ExitCodeTwoWhenTheQueryIsTrue) {
    struct Query {
        const char* arg;
        int exitCode;
    } queries[] = {
        {"/q:sku=abc-123", 2},
        {"/q:sku=ABC-12", 0},
        {"/Q:SKU=ABC-123", 2},
        {"/q:e=914", 2},
        {"/q:e=915", 0},
        {"/q:e=", 0},
        {"/q:g=400", 2},
        {"/q:g=0c00", 2},
        {"/q:g=1", 0},
        {"/q:g=0", 0},
        {"/q:g=", 0},
        {"/q:g=zz", 0},
        {"/q:exg=80", 2},
        {"/q:exg=8000", 2},
        {"/q:exg=1", 0},
        {"/q:exg=", 0},
        {"/q:o=po-45001", 2},
        {"/q:o=PO-4500", 0},
        {"/q:x", 2},
        {"/q:xanything", 2},
        {"/q:sl", 0},
        {"/q:s=226", 2},
        {"/q:s=225", 0},
        {"/q:sn=cnu0123456", 2},
        {"/q:sn=CNU012345", 0},
        {"/q:expp=POST.CMD", 2},
        {"/q:expp=other.cmd", 0},
        {"/q:zz=1", 0},
        {"/q:", 0},
    };
    for (const Query& q : queries) {
        ToolResult run = Sekto({q.arg});
        EXPECT_EQ(run.exitCode, q.exitCode) << q.arg;
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n") << q.arg;  // nothing printed
    }
}

TEST_F(QueryTest, PostProcessingQueryIsTrueWhenTheStoredFileExists) {
    // The stored file name decides, not the one in the query: the query turns true once post.cmd
    // exists in the working directory.
    EXPECT_EQ(Sekto({"/q:expp=other.cmd"}).exitCode, 0);
    WriteFile(cwd() / "post.cmd", "echo\r\n");
    EXPECT_EQ(Sekto({"/q:expp=other.cmd"}).exitCode, 2);
}

TEST_F(QueryTest, ValueFilesHoldOneLine) {
    struct Value {
        const char* arg;
        const char* file;
        std::string content;
        int exitCode;
    } values[] = {
        {"/get:e:", "_uia.txt", "914\r\n", 2},
        {"/get:expp:", "_uia.txt", "post.cmd\r\n", 2},
        {"/get:g:", "_uia.txt", "0x400\r\n", 2},
        {"/get:exg:", "_uia.txt", "0x8080\r\n", 2},
        {"/get:o:", "_uia.txt", "PO-45001\r\n", 2},
        {"/get:s:", "_uia.txt", "226\r\n", 2},
        {"/get:sku:", "_uia.txt", "ABC-123\r\n", 2},
        {"/GET:SN:", "_uia.txt", "CNU0123456\r\n", 2},
        {"/set:s:", "_uiaset.bat", "SET UIA=226\r\n", 2},
        {"/set:sn:", "_uiaset.bat", "SET UIA=CNU0123456\r\n", 2},
        {"/get:zz", "_uia.txt", "", 0},
        {"/set:zz", "_uiaset.bat", "", 0},
    };
    for (const Value& v : values) {
        // Writing stale content first proves that each run rewrites the file. The result is one
        // value with CR LF, flags in lowercase hex with "0x", and for /set a SET UIA= line; an
        // unknown key leaves the file empty and exits 0. Each run also saves the record with its
        // signature.
        WriteFile(cwd() / v.file, "stale content\n");
        ToolResult run = Sekto({v.arg});
        EXPECT_EQ(run.exitCode, v.exitCode) << v.arg;
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n") << v.arg;
        EXPECT_EQ(ReadFile(cwd() / v.file), v.content) << v.arg;
        EXPECT_EQ(ReadUia()[13], 0xFF) << v.arg;
    }
}

TEST_F(QueryTest, ValueFileThatCannotBeCreatedIsFatal) {
    const UiaBytes before = ReadUia();
    // A directory in place of _uiaset.bat makes the file impossible to create; the run ends with
    // exit 1 and the UIA is not saved.
    std::filesystem::create_directory(cwd() / "_uiaset.bat");
    ToolResult run = Sekto({"/set:s:"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nUnhandled exception\n\t[Error creating _uia.txt]\n");
    EXPECT_EQ(ReadUia(), before);
}

}  // namespace
}  // namespace orla::test
