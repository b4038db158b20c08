// The UIA report, the flag listings and uia.xml, compared whole against the expected text.
#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

// Right-aligns text in width with leading spaces; text that is already that wide or wider is
// returned whole, not cut.
std::string Right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A bracketed 18-wide value as the report prints it, e.g. Field("A01") is "[", fifteen spaces,
// then "A01]".
std::string Field(const std::string& text) { return "[" + Right(text, 18) + "]"; }

// The ctime text of time 0 in UTC, shown for every zero time field.
const std::string kZeroTime = "Thu Jan  1 00:00:00 1970";

// The values a UIA report shows, as text; the defaults are those of an all-zero record.
struct Shown {
    std::string download = "0.0000", client = "0.0000", sdv = "0.0000";
    // For a zero record the ICS serial and slot still show as blanks of their widths, six and two,
    // while the firmware shows as nothing.
    std::string icsFirmware, icsSerial = "      ", icsSlot = "  ";
    std::string halvar = Field("");  // with its brackets and what follows them
    std::string downloadHost, toolCode, sku, po, skuRevision, bomSize = "0", serial, product;
    std::string quorleStart = "0", assetTag, quorleEnd = "0", oskin = "0", dash = "0", more = "0";
    std::string downloadStart = kZeroTime, copyStart = kZeroTime, downloadEnd = kZeroTime,
                copyEnd = kZeroTime;
    std::string downloadSeconds = "0", copySeconds = "0";
    // The stage is printed as its number followed by its text.
    std::string stage = "(0) [Undefined state (NET)]";
    std::string postProcessing;  // empty: no line
    std::string uuid = "00000000000000000000000000000000";
    std::string errorCode = "0", errorMessage;
};

// The whole report after the banner, in its fixed layout.
std::string Report(const Shown& v) {
    // clang-format off
    return
        "<banner>\n"
        "\t---------------------- Revisions ---------------------- \nDownload\t" + v.download + "\t"
        "\tClient\t" + v.client + "\t\tSDV\t" + v.sdv + "\n"
        "ICS Firmware\t" + v.icsFirmware + "\tICS SN\t" + v.icsSerial + "\t\tICS Slot\t" + v.icsSlot + "\n"
        "\t---------------------- Site Info ----------------------\n"
        "HALVAR Source\t" + v.halvar + "\tDownload host\t" + Field(v.downloadHost) + "\n"
        "Tool Code\t" + Field(v.toolCode) + "\n"
        "\t---------------------- Image Info ---------------------\n"
        "SKU Number\t" + Field(v.sku) + "\tPO Number\t" + Field(v.po) + "\n"
        "SKU Revision\t" + Field(v.skuRevision) + "\tBOM Size (in MB)" + Field(v.bomSize) + "\n"
        "Serial Number\t" + Field(v.serial) + "\tProduct Number\t" + Field(v.product) + "\n"
        "Quorle Start\t" + Field(v.quorleStart) + "\tAssetTag\t" + Field(v.assetTag) + "\n"
        "Quorle Ends\t" + Field(v.quorleEnd) + "\tOskin Area\t" + Field(v.oskin) + "\n"
        "Dash Flags\t" + Field(v.dash) + "\tMore Flags\t" + Field(v.more) + "\n"
        "\t--------------------- Timing Info ---------------------\n"
        "                     Download\t\t     File Copy\n"
        "     Start    " + v.downloadStart + "\t" + v.copyStart + "\n"
        "     End      " + v.downloadEnd + "\t" + v.copyEnd + "\n"
        "     Seconds      " + Right(v.downloadSeconds, 20) + "      " + Right(v.copySeconds, 20) + "\n"
        "\t---------------------  Results   ---------------------\n"
        "Download Stage          = " + v.stage + "\n" +
        (v.postProcessing.empty() ? "" : "Post-processing file    = " + v.postProcessing + "\n") +
        "UUID                    = " + v.uuid + "\n"
        "Error Code              = " + v.errorCode + "\n"
        "Error Message           = [" + v.errorMessage + "]\n";
    // clang-format on
}

class ReportTest : public SektoTest {
  protected:
    // Each test starts from disk 0.
    void SetUp() override { AddDisk(0); }
};

TEST_F(ReportTest, AllZeroRecordReportsEmptyValues) {
    // The default Shown is what the all-zero disk gives; with no arguments the tool prints the
    // report.
    const std::string expected = Report({});
    ToolResult run = Sekto({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(MaskBanners(run.out), expected);
    // /p (in any case) prints the same report after its banner.
    ToolResult p = Sekto({"/P"});
    EXPECT_EQ(MaskBanners(p.out), expected);
    // Both flag listings print only "No flags set!" when the dash flags and the more flags are
    // both zero.
    for (const char* listing : {"/fls", "/flv"}) {
        ToolResult flags = Sekto({listing});
        EXPECT_EQ(MaskBanners(flags.out), "<banner>\nNo flags set!\n") << listing;
    }
}

TEST_F(ReportTest, FullyPopulatedRecord) {
    // The float revisions at 38, 42 and 269 print with four decimals (1.125 as "1.1250"). Dash
    // flags 0x0441 and more flags 0x8021 print in hex without a prefix. The bytes at 211 to 214,
    // after "IP", print as dotted octets three wide.
    UiaBytes uia{};
    Apply(uia, {
                   {0, "CNU0123456"},
                   {13, "\xFF\x55\xFF\x55"},
                   {17, Le16(20480)},
                   {19, "PO-4500123456"},
                   {38, Float(2.5f)},
                   {42, Float(3.25f)},
                   {46, Le32(228)},
                   {52, Raw({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})},
                   {58, Le32(0x8021)},
                   {63, "\x02"},
                   // ICS texts filled to their widths, each followed directly by more data.
                   {64, "A1"},
                   {66, "123456"},
                   {72, "FW1234567890"},
                   {84, Le32(1000)},
                   {99, "\x01"},
                   {103, Le32(2000)},
                   {110, "KX123AV#ABA"},
                   {143, Le32(4096)},
                   {147, "DLHOST01"},
                   {162, Le16(0x0441)},
                   {170, "KX123AV"},
                   {181, "A01"},
                   {208, std::string("IP\x07\xC0\xA8\x01\x0A", 7)},
                   {217, Le32(1200000000)},
                   {221, Le32(1200003600)},
                   {225, Raw({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                              0xDD, 0xEE, 0xFF})},
                   {241, Le32(1200001000)},
                   {245, Le32(1200000900)},
                   {257, Le32(12000)},
                   {265, "RDP"},
                   {269, Float(1.125f)},
                   {273, Le16(914)},
                   {275, "Disk test failed"},
                   {561, "C:\\POST\\RUN.CMD"},
               });
    WriteUia(uia);
    SectorBytes uia53{};
    Apply(uia53, {{0, "\xFF\x55\xFF\x55"}, {4, "AT000123"}});
    WriteSector(53, uia53);

    // Times print as UTC ctime text. The download runs from 1200000000 to 1200003600, which is
    // 3600 seconds. The copy starts at 1200001000 and ends at 1200000900, so its seconds are the
    // signed difference -100. Stage 228 reads "Restore was successful!", and the 16 UUID bytes
    // print as upper-case hex.
    const std::string expected = Report({
        .download = "1.1250",
        .client = "2.5000",
        .sdv = "3.2500",
        .icsFirmware = "FW1234567890",
        .icsSerial = "123456",
        .icsSlot = "A1",
        .halvar = "[192.168.  1. 10]  ",
        .downloadHost = "DLHOST01",
        .toolCode = "RDP",
        .sku = "KX123AV",
        .po = "PO-4500123456",
        .skuRevision = "A01",
        .bomSize = "12000",
        .serial = "CNU0123456",
        .product = "KX123AV#ABA",
        .quorleStart = "1000",
        .assetTag = "AT000123",
        .quorleEnd = "2000",
        .oskin = "4096",
        .dash = "441",
        .more = "8021",
        .downloadStart = "Thu Jan 10 21:20:00 2008",
        .copyStart = "Thu Jan 10 21:36:40 2008",
        .downloadEnd = "Thu Jan 10 22:20:00 2008",
        .copyEnd = "Thu Jan 10 21:35:00 2008",
        .downloadSeconds = "3600",
        .copySeconds = "-100",
        .stage = "(228) [Restore was successful!]",
        .postProcessing = "C:\\POST\\RUN.CMD",
        .uuid = "00112233445566778899AABBCCDDEEFF",
        .errorCode = "914",
        .errorMessage = "Disk test failed",
    });
    ToolResult run = Sekto({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(MaskBanners(run.out), expected);
}

TEST_F(ReportTest, TextsWithoutTerminatorStopAtTheEndOfTheirRecord) {
    SectorBytes full;
    // Filling sectors 53, 61 and 62 with 'A' leaves every text without a terminator, so each is
    // shown up to the end of its record. That gives 1024 bytes for the serial at UIA offset 0,
    // 1024 - 561 = 463 for the post-processing file, 1024 - 275 = 749 for the error message, and
    // 512 - 4 = 508 for the asset tag at sector 53 offset 4.
    full.fill('A');
    for (std::uint64_t sector : {53, 61, 62}) WriteSector(sector, full);
    full[0] = 0xFF;  // UIA53 needs its signature to count
    full[1] = 0x55;
    full[2] = 0xFF;
    full[3] = 0x55;
    WriteSector(53, full);
    ToolResult run = Sekto({"/p"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string out = MaskBanners(run.out);
    EXPECT_NE(out.find("Serial Number\t[" + std::string(1024, 'A') + "]\t"), std::string::npos);
    EXPECT_NE(out.find("AssetTag\t[" + std::string(508, 'A') + "]\n"), std::string::npos);
    EXPECT_NE(out.find("Post-processing file    = " + std::string(1024 - 561, 'A') + "\n"),
              std::string::npos);
    EXPECT_NE(out.find("Error Message           = [" + std::string(1024 - 275, 'A') + "]\n"),
              std::string::npos);
    // The ICS texts keep their fixed widths of 12, 6 and 2 characters even with no terminator.
    EXPECT_NE(out.find("ICS Firmware\tAAAAAAAAAAAA\tICS SN\tAAAAAA\t\tICS Slot\tAA\n"), std::string::npos);
}

TEST_F(ReportTest, TimesFromTwoToTheThirtyFirstAreDatesAfter2038) {
    UiaBytes uia{};
    // Times are read as unsigned 32-bit values: 0x80000000 is one second past 0x7FFFFFFF (03:14:07
    // 2038), and 0xFFFFFFFF lands in 2106. The download seconds are 0xFFFFFFFF - 0x80000000 =
    // 2147483647, and the copy seconds are 0x80000000 - 0x7FFFFFFF = 1.
    Apply(uia, {{217, Le32(0x80000000u)},
                {221, Le32(0xFFFFFFFFu)},
                {241, Le32(0x7FFFFFFF)},
                {245, Le32(0x80000000u)}});
    WriteUia(uia);
    const std::string out = MaskBanners(Sekto({}).out);
    EXPECT_NE(out.find("     Start    Tue Jan 19 03:14:08 2038\tTue Jan 19 03:14:07 2038\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("     End      Sun Feb  7 06:28:15 2106\tTue Jan 19 03:14:08 2038\n"),
              std::string::npos);
    EXPECT_NE(out.find("     Seconds      " + Right("2147483647", 20) + "      " + Right("1", 20) + "\n"),
              std::string::npos);
}

TEST_F(ReportTest, ReportShowsStandardTimeWhileXmlFollowsDaylightSaving) {
    UiaBytes uia{};
    Apply(uia, {{241, Le32(1215000000)}});  // 2 July 2008, 12:00 UTC
    WriteUia(uia);
    // A POSIX zone one hour east of UTC, with summer time from the last Sunday of March to the
    // last Sunday of October. The copy start shows as 13:00 in the report, which uses the standard
    // offset only, and as 14:00 in uia.xml, which applies the summer offset.
    const std::string tz = "CET-1CEST,M3.5.0,M10.5.0/3";
    const std::string report = Sekto({}, std::nullopt, tz).out;
    EXPECT_NE(report.find("\tWed Jul  2 13:00:00 2008\n"), std::string::npos) << report;
    EXPECT_EQ(Sekto({"/xml"}, std::nullopt, tz).exitCode, 0);
    EXPECT_NE(
        ReadFile(cwd() / "uia.xml").find("<StartCpyTime>Wed Jul  2 14:00:00 2008\r\n</StartCpyTime>\r\n"),
        std::string::npos);
}

TEST_F(ReportTest, FlagListingShowsSetBitsOnly) {
    UiaBytes uia{};
    Apply(uia, {{162, Le16(0x8C01)}, {58, Le32(0x00018120)}});  // 0x10000 has no meaning
    WriteUia(uia);
    // Only set bits are listed, each with its mask, in rising bit order. 0x8C01 is 0x0001, 0x0400,
    // 0x0800 and 0x8000. 0x18120 is 0x20, 0x100, 0x8000 and the unlisted 0x10000.
    EXPECT_EQ(MaskBanners(Sekto({"/fls"}).out),
              "<banner>\n"
              "\t---------------------- Flags in UIA ---------------------- \n"
              "Postprocessing required (0x0001)\n"
              "Reboot Mode 3 is set (give control to calling program) (0x0400)\n"
              "Reboot Mode 2 is set (use int19 call to reboot) (0x0800)\n"
              "Disable blink LED at green screen (0x8000)\n"
              "\t---------------------- More Flags in UIA ---------------------- \n"
              "PIA MODE detected bit iset      (0x00000020)\n"
              "POST diags bit is set           (0x00000100)\n"
              "Single Linux Environment (SLE) bit is set (0x00008000)\n");
}

TEST_F(ReportTest, VerboseFlagListingNamesEveryDashFlag) {
    // The lines of the clear dash flags before and after the reboot mode.
    const std::string clearBeforeReboot =
        "Postprocessing is NOT required\n"
        "Vopper was NOT used\n"
        "Do NOT wait forever in SDV if error ocurrs\n"
        "UUID is NOT supported, diags did not turn on UUID flag\n"
        "Load Ghost Partitions HIGH\n"
        "Automode is NOT set\n"
        "Service Flas is NOT set\n"
        "Direct Plus Flag is NOT set\n"
        "Autolog is NOT set\n";
    const std::string clearAfterReboot =
        "SRP mode is NOT set\n"
        "Diagnostics were NOT loaded\n"
        "Blink LED at green screen\n";
    struct Case {
        std::uint16_t dash;
        std::uint32_t more;
        std::string expected;
    } cases[] = {
        {0x0C00, 0,
         clearBeforeReboot +
             "Reboot Mode 3 is set (give control to calling program) (0x0400)(DOS only)\n"
             "Reboot Mode 2 is set (use int19 call to reboot) (0x0800)(DOS only)\n" +
             clearAfterReboot},
        // Only more flags set: the dash flags are all listed as clear, with reboot mode 0.
        {0x0000, 0x80,
         clearBeforeReboot + "Reboot Mode 0 is set (jump to 0xFFFF:0000 to reboot)(DOS only)\n" +
             clearAfterReboot},
        {0xF3FF, 0,
         "Postprocessing required (0x0001)\n"
         "Vopper used (0x0002)\n"
         "Wait Forever in SDV if error (0x0004)\n"
         "UUID Is Supported (Set by diags) (0x0008)\n"
         "No short file names deployed (flag /NS) (0x0010)\n"
         "Load Ghost Partitions LOW (0x0020)\n"
         "Automode is set (0x0040)\n"
         "Service Flag is set (0x0080)\n"
         "Direct Plus Flag (sandbox) (0x0100)\n"
         "Autolog is set (0x0200)\n"
         "Reboot Mode 1 is set (use port 61 call to reboot) (0x1000)(DOS only)\n"
         "SRP mode is set (0x2000)\n"
         "Diags were loaded (0x4000)\n"
         "Disable blink LED at green screen (0x8000)\n"},
    };
    // The verbose listing names every dash flag, set or clear. Each set reboot bit (0x0400, 0x0800
    // or 0x1000) gets its own line, and mode 0 is shown when none is set. No more-flags section
    // follows, even when more flags are set.
    for (const Case& c : cases) {
        UiaBytes uia{};
        Apply(uia, {{162, Le16(c.dash)}, {58, Le32(c.more)}});
        // Each case writes a fresh record, so the bits of the previous case are gone.
        WriteUia(uia);
        EXPECT_EQ(MaskBanners(Sekto({"/flv"}).out),
                  "<banner>\n\t---------------------- Flags in UIA ---------------------- \n" + c.expected)
            << std::hex << c.dash;
    }
}

TEST_F(ReportTest, XmlFileHoldsOneLinePerFieldInTextMode) {
    UiaBytes uia{};
    Apply(uia, {{0, "CNU0123456"},
                {241, Le32(1200001000)},
                {245, Le32(0)},
                {257, Le32(12000)},
                {170, "KX123AV"},
                {19, "PO&1<2>"},  // written as it is: the scripts read raw values
                {110, "KX123AV#ABA"},
                {46, Le32(0xFFFFFFFF)},
                {273, Le16(65535)},
                {275, "Disk test failed"}});
    WriteUia(uia);
    SectorBytes uia53{};
    Apply(uia53, {{0, "\xFF\x55\xFF\x55"},
                  {4, "AT000123"},
                  {101, "W7PRO64"},
                  {117, "IX"},
                  {120, "6.1.76"},
                  {127, "D12345"},
                  {134, "ACME"},
                  {150, "BATCH01"},
                  {172, "10.0.0.5"},
                  {188, "\\\\SERVER\\DATA"},
                  {315, std::string(36, 'T')},
                  {351, "\x02"}});
    WriteSector(53, uia53);
    ToolResult run = Sekto({"/xml"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\n");
    // Each field is on one line ending in CR LF, and the ctime texts keep their own line end
    // inside the tag. The stage 0xFFFFFFFF prints signed as -1, while the 16-bit return code 65535
    // stays unsigned. Asset tag 2 stops after its 36 bytes, before byte 351.
    EXPECT_EQ(ReadFile(cwd() / "uia.xml"),
              "<SerialNumber>CNU0123456</SerialNumber>\r\n"
              "<StartCpyTime>Thu Jan 10 21:36:40 2008\r\n</StartCpyTime>\r\n"
              "<EndCpyTime>Thu Jan  1 00:00:00 1970\r\n</EndCpyTime>\r\n"
              "<BomSize>12000</BomSize>\r\n"
              "<ImageName>W7PRO64</ImageName>\r\n"
              "<GhostTool>IX</GhostTool>\r\n"
              "<GhostToolRev>6.1.76</GhostToolRev>\r\n"
              "<DealID>D12345</DealID>\r\n"
              "<CustomerName>ACME</CustomerName>\r\n"
              "<BatchName>BATCH01</BatchName>\r\n"
              "<DataPath>\\\\SERVER\\DATA</DataPath>\r\n"
              "<ServerIP>10.0.0.5</ServerIP>\r\n"
              "<AssetTag>AT000123</AssetTag>\r\n"
              "<AssetTag2>" +
                  std::string(36, 'T') +
                  "</AssetTag2>\r\n"
                  "<SkuNumber>KX123AV</SkuNumber>\r\n"
                  "<PONumber>PO&1<2></PONumber>\r\n"
                  "<ProductNumber>KX123AV#ABA</ProductNumber>\r\n"
                  "<DownloadStage>-1</DownloadStage>\r\n"
                  "<RetCode>65535</RetCode>\r\n"
                  "<ErrorMsg>Disk test failed</ErrorMsg>\r\n");
    EXPECT_EQ(ReadSector(53), uia53);  // showing asset tag 2 leaves the media type alone
}

TEST_F(ReportTest, XmlThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
    std::filesystem::create_directory(cwd() / "uia.xml");
    // A directory named uia.xml cannot be opened as a file, so only a message is printed and the
    // run ends normally with exit 0.
    ToolResult run = Sekto({"/xml"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nError creating uia.xml file\n");
    EXPECT_EQ(ReadUia()[13], 0xFF);  // normal end: saved with the signature
}

TEST_F(ReportTest, BasicDriveInformation) {
    UiaBytes uia{};
    Apply(uia, {{13, "\xFF\x55\xFF\x55"}, {63, "\x01"}});
    WriteUia(uia);
    // The drive geometry lines come from disk 0 as AddDisk makes it; only the ROM mode byte at UIA
    // offset 63 and its name change between cases.
    const std::string info =
        "---------------------- BASIC INFO ----------------------------\n"
        "UIA is at LBA sector 62 (decimal) or 0x3e (hex)\n"
        "Current ROM CHS is 1024/255/63 --- Max LBA is 0x3ec1 (hex)\n"
        "The UIA signature DWORD (55ff55ff) is 13 bytes into the sector\n";
    struct Case {
        const char* arg;
        std::string out;
        std::uint8_t romMode;
    } cases[] = {
        {"/i",
         info + "The ROMMode byte (1) is 63 bytes into the sector\n"
                "The original BIOS mapping of this drive is Brevik Legacy\n",
         1},
        {"/i:ff",
         info + "The ROMMode byte (1) is 63 bytes into the sector\n"
                "The original BIOS mapping of this drive is Brevik Legacy\n",
         1},
        {"/i:zz",
         info + "The ROMMode byte (1) is 63 bytes into the sector\n"
                "The original BIOS mapping of this drive is Brevik Legacy\n",
         1},
        {"/i:2",
         "Updating CHS mapping to type 2\n" + info +
             "The ROMMode byte (2) is 63 bytes into the sector\n"
             "The original BIOS mapping of this drive is AMI BIOS\n",
         2},
        {"/i:0",
         "Updating CHS mapping to type 0\n" + info +
             "The ROMMode byte (0) is 63 bytes into the sector\n"
             "The original BIOS mapping of this drive is UNKNOWN (not set)\n",
         0},
        {"/i:107",
         "Updating CHS mapping to type 7\n" + info +
             "The ROMMode byte (7) is 63 bytes into the sector\n"
             "The original BIOS mapping of this drive is a garbage value\n",
         7},
    };
    for (const Case& c : cases) {
        // Each case rewrites the record so byte 63 starts at 1. /i, /i:ff and /i:zz leave it. The
        // values 2, 0 and 107 are stored as 2, 0 and 7, with an "Updating" line printed before the
        // information.
        WriteUia(uia);
        ToolResult run = Sekto({c.arg});
        EXPECT_EQ(run.exitCode, 0) << c.arg;
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + c.out) << c.arg;
        EXPECT_EQ(ReadUia()[63], c.romMode) << c.arg;
    }
}

TEST_F(ReportTest, VopperInformationThenTheNewMode) {
    struct Case {
        const char* arg;
        std::uint8_t before;
        std::string out;
        std::uint8_t after;
    } cases[] = {
        {"/db:1", 2, "Vopper info\nROMMode is 2 - AMI (255 heads)\nSetting mode to 1\n", 1},
        {"/db", 1, "Vopper info\nROMMode is 1 - Brevik\n", 1},
        {"/db:258", 9, "Vopper info\nROMMode is 9 - Unknown value\nSetting mode to 258\n", 2},
    };
    // /db prints the current mode, then stores the given one as a byte: 258 is printed as given
    // but stored as its low byte, 2. Without a value the mode stays.
    for (const Case& c : cases) {
        UiaBytes uia{};
        uia[63] = c.before;
        WriteUia(uia);
        ToolResult run = Sekto({c.arg});
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + c.out) << c.arg;
        EXPECT_EQ(ReadUia()[63], c.after) << c.arg;
    }
}

TEST_F(ReportTest, HalvarSourceLongNameAddressOrServerName) {
    struct Case {
        std::vector<Patch> fields;
        std::string shown;
        std::string quiet;
    } cases[] = {
        {{{208, std::string("ip\x00\xC0\xA8\x01\x0A", 7)}},
         "HALVAR Source\t[192.168.  1. 10]\n",
         "192.168.  1. 10\n"},
        {{{208, "SRV01"}}, "HALVAR Source\t[SRV01]\n", "SRV01\n"},
        {{{208, std::string("IP\x00\xC0\xA8\x01\x0A", 7)}, {541, "halvar.factory.lan"}},
         "HALVAR Source\t[halvar.factory.lan]\n",
         "halvar.factory.lan\n"},
    };
    // In the address form, "IP" in either case sits at 208 with the four octets at 211 to 214. A
    // name at 541 is shown in place of that address; otherwise the text at 208 is shown. The
    // option is matched without regard to case, and /quiet prints the value alone with no banner.
    for (const Case& c : cases) {
        UiaBytes uia{};
        Apply(uia, c.fields);
        WriteUia(uia);
        EXPECT_EQ(MaskBanners(Sekto({"/DashServer"}).out), "<banner>\n" + c.shown);
        EXPECT_EQ(Sekto({"/dashserver", "/quiet"}).out, c.quiet);
    }
}

TEST_F(ReportTest, CgInformationCutsItsTextsAndWritesNothing) {
    UiaBytes uia{};
    Apply(uia, {{58, Le32(0x80)}});
    // More-flags bit 0x80 is what makes /cg print "CG Image bit is set".
    WriteUia(uia);
    SectorBytes uia53{};
    // The backup server text fills the 16 bytes from 172, with 'E' left at 187 once 188 is written
    // over, and is shown with 15 characters.
    Apply(uia53, {{0, "\xFF\x55\xFF\x55"},
                  {160, "SVC123456X"},  // runs on into the count: shown with 9 characters
                  {170, Le16(3)},
                  {172,
                   "192.168.100.200"
                   "EXTRA"},
                  {188, "\\\\SRV\\CG"},
                  {217, "10.1.1.1"},
                  {233, Le16(7)}});
    WriteSector(53, uia53);
    // /cg only reads: sector 53 is compared unchanged afterwards.
    ToolResult run = Sekto({"/cg"});
    EXPECT_EQ(MaskBanners(run.out),
              "<banner>\n"
              "CG Image bit is set\n"
              "Total CG count is [3]\n"
              "Current CG service is [SVC123456]\n"
              "For Current CG service, status is [7]\n"
              "CG backup server is [192.168.100.200]\n"
              "CG SAN backup server is [10.1.1.1]\n"
              "CG DataPath is [\\\\SRV\\CG]\n");
    EXPECT_EQ(ReadSector(53), uia53);
}

}  // namespace
}  // namespace orla::test
