// The command table: for each command the bytes it changes on the disk, what it prints and its exit code.
#include <ctime>
#include <string>

#include "tests/infoarea/SektoFixture.h"

namespace orla::test {
namespace {

// Chooses how CheckUia builds the record expected on the disk after a run.
enum class Saved {
    Stamped,  // the UIA is saved with the signature set
    AsRead,   // saved without setting the signature
    No,       // sectors 61 and 62 are not written
};

// One run of Sekto32: before is applied to the base record before the run, changes to a copy of it
// to get the record expected afterwards.
struct Case {
    std::vector<std::string> args;
    std::vector<Patch> before;   // on top of the base record
    std::vector<Patch> changes;  // what the command changes in the record
    int exitCode;
    std::string out;  // standard output after the banner
    Saved saved = Saved::Stamped;
};

// NUL bytes, which a string literal cannot carry past its end.
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// Each argument followed by a space, used only to label failures.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += arg + " ";
    return text;
}

// A run with one argument prints the banner; with "/quiet" as the second argument nothing more.
std::string Expected(const Case& c) { return (c.args.size() == 1 ? "<banner>\n" : "") + c.out; }

// clang-format off
const std::vector<Patch> kBaseUia = {
    {0, "SN1"},          {46, Le32(226)},     {58, Le32(0x21)},    {63, "\x02"},
    {108, "\x03"},       {109, "\x04"},       {142, "\x05"},       {162, Le16(0x0C01)},
    {170, "XXXXXXXXXX"}, {273, Le16(914)},    {275, "old message"}, {511, "Z"},
};

// The six bytes at offset 52 that each accepted /macset form stores, whichever separators it uses.
const std::string kMac = Raw({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
// Follows the bracketed address directly, so the message reads "Invalid MAC address [...]: give
// twelve ...".
const std::string kInvalidMac = ": give twelve hexadecimal digits, optionally as six pairs separated by ':' or '-'\n";
// Printed by every rejected /pr case, which exits 1 and leaves sectors 61 and 62 unwritten.
const std::string kBadProduct = "Unhandled exception\n\t[Invalid PRODUCT#, check format]\n";

// Every case runs on a copy of kBaseUia. Numbers keep their low bits: /e:70000 stores 70000 &
// 0xFFFF = 4464, /chk:66450 checks 66450 - 65536 = 914, /ns:1a5 keeps 0xA5. Flags are ORed or
// cleared: /g:10002 keeps 0x0002 and gives 0x0C01 | 0x0002 = 0x0C03, /g0:400 gives 0x0C01 without
// 0x400 = 0x0801, /exg:4080 gives 0x21 | 0x4080 = 0x40A1, and /exg0:21 clears 0x21 to 0.
// /CHK_DNLD_STAGE:-1 matches a stored 0xFFFFFFFF.
const Case kUiaCases[] = {
    // Counters: one byte each, wrapping.
    {{"/k"}, {}, {{142, "\x06"}}, 0, ""},
    {{"/k"}, {{142, "\xFF"}}, {{142, Zeros(1)}}, 0, ""},
    {{"/x"}, {}, {{108, "\x04"}}, 0, "Incrementing EXPPRO field\n"},
    {{"/sl"}, {}, {{109, "\x05"}}, 0, "Incrementing SlamInSNP field\n"},
    {{"/rx"}, {}, {{108, Zeros(1)}}, 0, "Initialize EXPPRO field\n"},
    {{"/rsl"}, {}, {{109, Zeros(1)}}, 0, ""},
    {{"/r"}, {}, {{142, Zeros(1)}}, 0, ""},
    // Numbers.
    {{"/e:70000"}, {}, {{273, Le16(70000 & 0xFFFF)}}, 0, ""},
    {{"/e:12abc"}, {}, {{273, Le16(12)}}, 0, ""},
    {{"/SET_DNLD_STAGE:555"}, {}, {{46, Le32(555)}}, 0, ""},
    {{"/s:999"}, {}, {{46, Le32(999)}}, 0, ""},
    {{"/b:12000"}, {}, {{257, Le32(12000)}}, 0, ""},
    {{"/ns:1a5"}, {}, {{99, "\xA5"}}, 0, ""},
    {{"/ns:"}, {{99, "\x07"}}, {{99, Zeros(1)}}, 0, ""},
    // Flags: hex 0 (or no hex digits) clears all, anything else sets bits.
    {{"/SETSLE"}, {}, {{58, Le32(0x8021)}}, 0, ""},
    {{"/g:0"}, {}, {{162, Le16(0)}}, 0, ""},
    {{"/g:"}, {}, {{162, Le16(0)}}, 0, ""},
    {{"/g:zz"}, {}, {{162, Le16(0)}}, 0, ""},
    {{"/g:400"}, {{162, Le16(0)}}, {{162, Le16(0x400)}}, 0, ""},
    {{"/g:10002"}, {}, {{162, Le16(0x0C03)}}, 0, ""},
    {{"/g0:400"}, {}, {{162, Le16(0x0801)}}, 0, ""},
    {{"/g0:"}, {}, {}, 0, ""},
    {{"/exg:4080"}, {}, {{58, Le32(0x40A1)}}, 0, ""},
    {{"/exg:0x0"}, {}, {{58, Le32(0)}}, 0, ""},
    {{"/exg0:21"}, {}, {{58, Le32(0)}}, 0, ""},
    // Texts: "(N)" fields are padded with zeros, "and a terminator" fields get one zero after the value.
    {{"/o:PO-4500123456"}, {{19, "ZZZZZZZZZZZZZZZZZZ"}}, {{19, "PO-4500123456" + Zeros(5)}}, 0,
     "Production Order number is now PO-4500123456\n"},
    {{"/o:ABCDEFGHIJKLMNOPQRSTUV"}, {}, {{19, "ABCDEFGHIJKLMNOPQR"}}, 0,
     "Production Order number is now ABCDEFGHIJKLMNOPQR\n"},
    {{"/sig:ABCDE"}, {}, {{265, "ABC" + Zeros(1)}}, 0, "Software signature is set to ABC\n"},
    {{"/sku:abc-123"}, {}, {{170, "abc-123" + Zeros(1)}}, 0, "SKU is now abc-123\n"},
    {{"/sku:ABCDEFGHIJKL"}, {}, {{170, "ABCDEFGHIJ" + Zeros(1)}}, 0, "SKU is now ABCDEFGHIJ\n"},
    {{"/sn:0123456789ABCDEF"}, {}, {{0, "0123456789AB" + Zeros(1)}}, 0, "Serial number is now 0123456789AB\n"},
    {{"/sn"}, {}, {}, 0, "Serial number is SN1\n"},
    {{"/sn", "/quiet"}, {}, {}, 0, "SN1\n"},
    {{"/et:Disk failed"}, {}, {{275, "Disk failed" + Zeros(236 - 11)}}, 0, "Error Text is now [Disk failed]\n"},
    {{"/mc"}, {}, {{275, Zeros(237)}}, 0, ""},
    {{"/expp:C:\\POST\\RUN.CMD"}, {{561, std::string(64, 'Q')}}, {{561, "C:\\POST\\RUN.CMD" + Zeros(1)}}, 0,
     "Post-processing file set to C:\\POST\\RUN.CMD\n"},
    {{"/expp:" + std::string(70, 'P')}, {}, {{561, std::string(63, 'P') + Zeros(1)}}, 0,
     "Post-processing file set to " + std::string(63, 'P') + "\n"},
    // Product number rule: 6-8 without "#", or 10-12 with three characters after the "#"; stored in capitals.
    {{"/pr:ab1234"}, {}, {{110, "AB1234" + Zeros(1)}}, 0, "Product is now AB1234\n"},
    {{"/pr:abcdefgh"}, {}, {{110, "ABCDEFGH" + Zeros(1)}}, 0, "Product is now ABCDEFGH\n"},
    {{"/pr:abcdef#xyz"}, {}, {{110, "ABCDEF#XYZ" + Zeros(1)}}, 0, "Product is now ABCDEF#XYZ\n"},
    {{"/pr:kx123av#aba"}, {}, {{110, "KX123AV#ABA" + Zeros(1)}}, 0, "Product is now KX123AV#ABA\n"},
    {{"/pr:ab123"}, {}, {}, 1, kBadProduct, Saved::No},
    {{"/pr:abcdefghi"}, {}, {}, 1, kBadProduct, Saved::No},
    {{"/pr:abcde#xyz"}, {}, {}, 1, kBadProduct, Saved::No},
    {{"/pr:abcd#xyz"}, {}, {}, 1, kBadProduct, Saved::No},
    {{"/pr:abcdefgh#xy"}, {}, {}, 1, kBadProduct, Saved::No},
    {{"/pr:abc#defghi"}, {}, {}, 1, kBadProduct, Saved::No},
    // Network adapter address.
    {{"/macset:00-1a-2B-3c-4D-5e"}, {}, {{52, kMac}}, 0, "MAC address 00-1a-2B-3c-4D-5e, saved to UIA\n"},
    {{"/macset:001A2B3C4D5E"}, {}, {{52, kMac}}, 0, "MAC address 001A2B3C4D5E, saved to UIA\n"},
    {{"/macset:00:1A:2B:3C:4D:5E"}, {}, {{52, kMac}}, 0, "MAC address 00:1A:2B:3C:4D:5E, saved to UIA\n"},
    {{"/macset:001A2B3C4D"}, {}, {}, 1, "Invalid MAC address [001A2B3C4D]" + kInvalidMac, Saved::No},
    {{"/macset:001A2B3C4D5E6F"}, {}, {}, 1, "Invalid MAC address [001A2B3C4D5E6F]" + kInvalidMac, Saved::No},
    {{"/macset:00:1A:2B:3C:4D:5G"}, {}, {}, 1, "Invalid MAC address [00:1A:2B:3C:4D:5G]" + kInvalidMac, Saved::No},
    {{"/macset:00.1A.2B.3C.4D.5E"}, {}, {}, 1, "Invalid MAC address [00.1A.2B.3C.4D.5E]" + kInvalidMac, Saved::No},
    {{"/mac"}, {{52, kMac}}, {}, 0, "MAC=001A2B3C4D5E \n"},
    {{"/mac", "/quiet"}, {{52, kMac}}, {}, 0, "001A2B3C4D5E \n"},
    // Download stage.
    {{"/GET_DNLD_STAGE"}, {}, {}, 0, "down load stage is 226\n"},
    {{"/get_dnld_stage", "/MUTE"}, {}, {}, 0, "226\n"},
    {{"/s"}, {}, {}, 0, "down load stage is 226\n"},
    {{"/CHK_DNLD_STAGE:226"}, {}, {}, 0, "perfect match\n"},
    {{"/CHK_DNLD_STAGE:225"}, {}, {}, 0, "Do not match\n"},
    {{"/CHK_DNLD_STAGE:-1"}, {{46, Le32(0xFFFFFFFF)}}, {}, 0, "perfect match\n"},
    // Bit checks.
    {{"/pia"}, {}, {}, 0, "PIA bit is set"},
    {{"/PIA"}, {{58, Le32(0x100)}}, {}, 1, "PIA bit is not set"},
    {{"/pdr"}, {{58, Le32(0x100)}}, {}, 0, "POST DIAG RAID (PDR) bit is set"},
    {{"/pdr"}, {}, {}, 1, "POST DIAG RAID (PDR) bit is not set"},
    {{"/NP"}, {}, {}, 0, "Backup image not found.\n"},
    {{"/NP"}, {{84, Le32(100)}}, {}, 0, "Backup image not found.\n"},
    {{"/NP"}, {{84, Le32(100)}, {103, Le32(4000000000u)}}, {}, 0,
     "Backup Image found\nStarting at sector 100 and Ending at sector 4000000000 \n"},
    // Error code check: a hit keeps the record as it was read and ends with 1.
    {{"/chk"}, {{273, Le16(0)}}, {}, 0, ""},
    {{"/chk"}, {}, {}, 1, "Error code 914 set in UIA!\n", Saved::AsRead},
    {{"/chk", "/quiet"}, {}, {}, 1, "914\n", Saved::AsRead},
    {{"/chk:914"}, {}, {}, 1, "Error code 914 set in UIA!\n", Saved::AsRead},
    {{"/chk:66450"}, {}, {}, 1, "Error code 914 set in UIA!\n", Saved::AsRead},
    {{"/chk:915"}, {}, {}, 0, ""},
    {{"/chk:915"}, {{273, Le16(0)}}, {}, 0, ""},
    // Others.
    {{"/hdd:1"}, {}, {}, 0, "Setting drive to 1\n"},
    {{"/v"}, {}, {}, 0, "Tool used to dump UIA information to the screen.\n<banner>\n"},
    {{"/carvo"}, {{46, Le32(0)}}, {{46, Le32(226)}}, 2, ""},
};
// clang-format on

class CommandTest : public SektoTest {
  protected:
    // Disk 0 with the defaults: one cylinder, fixed, with an active partition, so the tool finds
    // it without /hdd.
    void SetUp() override { AddDisk(0); }

    // The error stream is shown when the exit code differs; the banner is masked before output is
    // compared.
    void RunCase(const Case& c) {
        ToolResult run = Sekto(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(MaskBanners(run.out), Expected(c));
    }

    // The case on a fresh UIA: output, exit code and the record on the disk afterwards.
    void CheckUia(const Case& c, UiaBytes record) {
        // All cases run inside one test, so the arguments label any failure.
        SCOPED_TRACE(Joined(c.args));
        // record is a copy, so the base stays the same for the next case.
        Apply(record, c.before);
        // Each case writes its own record first, so nothing one case saved reaches the next.
        WriteUia(record);
        RunCase(c);
        UiaBytes expected = record;
        Apply(expected, c.changes);
        // A stamped save sets the four signature bytes FF 55 FF 55 at offset 13.
        if (c.saved == Saved::Stamped) Apply(expected, {{13, "\xFF\x55\xFF\x55"}});
        // Saved::No compares with the record as written before the run, so any change to sectors
        // 61 and 62 shows up as a difference.
        EXPECT_EQ(Differences(ReadUia(), c.saved == Saved::No ? record : expected), "");
    }

    // The case on a fresh UIA53 sector (with its signature): output, exit code and sector 53 afterwards.
    void CheckUia53(const Case& c, SectorBytes record) {
        // No signature step here: the UIA53 base already carries it at offset 0.
        SCOPED_TRACE(Joined(c.args));
        Apply(record, c.before);
        WriteSector(53, record);
        RunCase(c);
        Apply(record, c.changes);
        // The whole sector is compared, so a byte written outside the listed changes fails the
        // case.
        EXPECT_EQ(Differences(ReadSector(53), record), "");
    }
};

// base is built once from kBaseUia; CheckUia takes it by value for each case.
TEST_F(CommandTest, UiaCommandsChangeTheirBytesOnly) {
    UiaBytes base{};
    Apply(base, kBaseUia);
    for (const Case& c : kUiaCases) CheckUia(c, base);
}

// The same four bytes that stamp the UIA at offset 13 mark a UIA53 sector at offset 0.
const std::string kSignature = "\xFF\x55\xFF\x55";

// clang-format off
const std::vector<Patch> kBaseUia53 = {
    {0, kSignature},       {4, "OLDTAG"},       {40, "!"},           {160, "SVC1"},  {170, Le16(4)},
    {172, "10.0.0.9"},     {188, "\\\\OLD\\PATH"}, {217, "10.0.0.8"},  {233, Le16(3)}, {235, "-sw1 -sw2"},
    {315, "TAG2"},         {351, "\x01"},
};

// Fields end where the next begins: /a writes the 36 bytes 4-39 and zeros the terminator at 40,
// asset tag 2 covers 315-350 before the media type at 351, and /cgcurrent keeps 9 characters at
// 160-168. Numbers keep their low bits: /bmt:263 stores 263 - 256 = 7, /cgstatus:70001 stores
// 70001 & 0xFFFF. The 81 switches at 235-315 overwrite the "T" of "TAG2" at 315, so the text shown
// runs on through "AG2" until the zero at 319.
const Case kUia53Cases[] = {
    {{"/a:AT000123"}, {}, {{4, "AT000123" + Zeros(28)}, {40, Zeros(1)}}, 0, "Asset tag is [AT000123]\n"},
    {{"/a:" + std::string(40, 'A')}, {}, {{4, std::string(36, 'A')}, {40, Zeros(1)}}, 0,
     "Asset tag is [" + std::string(36, 'A') + "]\n"},
    {{"/a"}, {}, {{40, Zeros(1)}}, 0, "Asset tag is [OLDTAG]\n"},
    {{"/a", "/quiet"}, {}, {{40, Zeros(1)}}, 0, "OLDTAG\n"},
    // Asset tag 2 never reaches the media type at 351, however long the value, and shows at most 36
    // characters: the media type byte is never shown as part of it.
    {{"/a2:" + std::string(40, 'B')}, {}, {{315, std::string(36, 'B')}}, 0,
     "Asset tag2 is [" + std::string(36, 'B') + "]\n"},
    {{"/a2:RACK7"}, {}, {{315, "RACK7" + Zeros(31)}}, 0, "Asset tag2 is [RACK7]\n"},
    {{"/a2"}, {{315, std::string(36, 'C')}}, {}, 0, "Asset tag2 is [" + std::string(36, 'C') + "]\n"},
    {{"/a2"}, {{315, std::string(36, 'C')}, {351, Zeros(1)}}, {}, 0, "Asset tag2 is [" + std::string(36, 'C') + "]\n"},
    {{"/a2", "/quiet"}, {}, {}, 0, "TAG2\n"},
    {{"/datapath:\\\\SRV\\DATA"}, {}, {{188, "\\\\SRV\\DATA" + Zeros(18)}}, 0, "setting CG datapath\n"},
    {{"/sanip:192.168.1.20"}, {{232, "!"}}, {{217, "192.168.1.20" + Zeros(3)}, {232, Zeros(1)}}, 0,
     "setting SANServer IP\nSAN DATA server IP is set to [192.168.1.20]\n"},
    {{"/sanip"}, {{232, "!"}, {217, std::string(15, '7')}}, {{232, Zeros(1)}}, 0,
     "SAN DATA server IP is set to [" + std::string(15, '7') + "]\n"},
    {{"/sanip", "/quiet"}, {}, {}, 0, "10.0.0.8\n"},
    {{"/cgip:192.168.100.200"}, {{187, "!"}}, {{172, "192.168.100.200"}, {187, Zeros(1)}}, 0,
     "setting CGServer\nCG backup server IP is set to 192.168.100.200\n"},
    {{"/cgip"}, {}, {}, 0, "CG backup server IP is set to 10.0.0.9\n"},
    {{"/bmt:2"}, {}, {{351, "\x02"}}, 0,
     "setting Carvo Media Type\nCarvo Media Type is set to 2, (Network Storage)\n"},
    {{"/bmt:0"}, {}, {{351, Zeros(1)}}, 0,
     "setting Carvo Media Type\nCarvo Media Type is set to 0, (Local HD Storage)\n"},
    {{"/bmt"}, {}, {}, 0, "Carvo Media Type is set to 1, (External USB HD Storage)\n"},
    {{"/bmt:263"}, {}, {{351, "\x07"}}, 0,
     "setting Carvo Media Type\nCarvo Media Type is set to 7, (Unknown Storage)\n"},
    {{"/cgcurrent:SVC123456789"}, {}, {{160, "SVC123456"}}, 0, "setting CGCurrent\n"},
    {{"/cgstatus:70001"}, {}, {{233, Le16(70001 & 0xFFFF)}}, 0, ""},
    {{"/cg:clean"}, {{169, "!"}, {187, "!"}, {232, "!"}},
     {{160, Zeros(9)}, {170, Zeros(2)}, {172, Zeros(15)}, {217, Zeros(15)}, {233, Zeros(2)}}, 0,
     "CG data purged successfully\n"},
    {{"/dolvicflags"}, {}, {}, 0, "Dolvic switches for last download are:\t[-sw1 -sw2]\n"},
    {{"/dolvicflags"}, {{235, std::string(81, 'D')}}, {}, 0,
     "Dolvic switches for last download are:\t[" + std::string(81, 'D') + "AG2]\n"},
};
// clang-format on

TEST_F(CommandTest, Uia53CommandsChangeTheirBytesOnly) {
    // Built once; CheckUia53 takes a copy of it for each case.
    SectorBytes base{};
    Apply(base, kBaseUia53);
    for (const Case& c : kUia53Cases) CheckUia53(c, base);
}

// Disk 0 here has no UIA53 yet: sector 53 is all zeros before the first run.
TEST_F(CommandTest, FirstUia53WriteCreatesTheSignature) {
    ToolResult run = Sekto({"/a:AT000123"});
    EXPECT_EQ(run.exitCode, 0);
    SectorBytes expected{};
    // The terminator at 40 is already zero, so only the signature and the tag differ from an empty
    // sector.
    Apply(expected, {{0, kSignature}, {4, "AT000123"}});
    EXPECT_EQ(ReadSector(53), expected);
    // A sector with data but no signature reads as empty: its fields are not shown and are zeroed on write.
    SectorBytes unsigned53{};
    // "ABCD" is not the signature, so the tool treats this sector as empty.
    Apply(unsigned53, {{0, "ABCD"}, {4, "STALE"}, {315, "STALE2"}});
    WriteSector(53, unsigned53);
    // The run that shows the empty tag also saves sector 53, leaving only the signature.
    EXPECT_EQ(MaskBanners(Sekto({"/a2"}).out), "<banner>\nAsset tag2 is []\n");
    SectorBytes signedEmpty{};
    Apply(signedEmpty, {{0, kSignature}});
    EXPECT_EQ(ReadSector(53), signedEmpty);
}

// /SET_CG_POSTP changes both records in one run: the UIA gets flags 0x21 | 0x4080 = 0x40A1, stage
// 555, error code 0 and only the first 120 bytes of the message cleared, while the last 116 'M'
// bytes stay; the UIA53 loses the fields at 160, 170 and 233, but keeps the addresses at 172 and
// 217 that /cg:clean would clear.
TEST_F(CommandTest, CgPostProcessingChangesBothRecords) {
    UiaBytes uia{};
    Apply(uia, kBaseUia);
    Apply(uia, {{275, std::string(236, 'M')}});
    WriteUia(uia);
    SectorBytes uia53{};
    Apply(uia53, kBaseUia53);
    WriteSector(53, uia53);
    ToolResult run = Sekto({"/SET_CG_POSTP"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nImageX PostProcessing to CG and logout conditions are set\n");
    Apply(uia, {{13, kSignature}, {58, Le32(0x40A1)}, {46, Le32(555)}, {273, Le16(0)}, {275, Zeros(120)}});
    EXPECT_EQ(ReadUia(), uia);
    Apply(uia53, {{170, Zeros(2)}, {233, Zeros(2)}, {160, Zeros(9)}});
    EXPECT_EQ(ReadSector(53), uia53);
}

TEST_F(CommandTest, Uia53ThatCannotBeReadOrWrittenIsReported) {
    // Makes sector 53 of disk 0 fail both reading and writing; the tool still prints the tag it
    // was given and ends with 1.
    machine_.Set("disk.0.bad_sectors=53");
    ToolResult run = Sekto({"/a:TAG"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MaskBanners(run.out), "<banner>\nFailed to read file\nAsset tag is [TAG]\n");
    EXPECT_NE(run.err.find("Unable to write the UIA53 sector"), std::string::npos);
    // The stamp at offset 13 shows sectors 61 and 62 were written in spite of the failure.
    EXPECT_EQ(ReadUia()[13], 0xFF);  // the UIA itself is still saved
}

TEST_F(CommandTest, CopyStartAndEndTimesAreNow) {
    for (const auto& [arg, offset] : {std::pair{"/t:start", 241}, std::pair{"/t:end", 245}}) {
        // The stored time must lie between the two readings, in whole seconds; a second boundary
        // crossed during the run still passes.
        const auto before = static_cast<std::uint32_t>(std::time(nullptr));
        EXPECT_EQ(Sekto({arg}).exitCode, 0);
        const auto after = static_cast<std::uint32_t>(std::time(nullptr));
        const UiaBytes uia = ReadUia();
        // Assembled low byte first; the top byte is widened to unsigned before the shift, since a
        // byte of 128 or more shifted 24 places as int would overflow.
        const std::uint32_t stored = uia[offset] | uia[offset + 1] << 8 | uia[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(uia[offset + 3]) << 24;
        EXPECT_GE(stored, before) << arg;
        EXPECT_LE(stored, after) << arg;
    }
}

// "y", "Y\n" and "yes" are taken as yes; "n" and end of input leave the records as they were, yet
// the UIA is still saved stamped. /c keeps only the signature at 13, while /z zeros the whole UIA,
// signature included, and leaves a UIA53 with its signature only. Every answer ends with exit code
// 0.
TEST_F(CommandTest, ClearingAsksFirst) {
    UiaBytes base{};
    Apply(base, kBaseUia);
    SectorBytes uia53{};
    Apply(uia53, kBaseUia53);
    UiaBytes stamped = base;
    Apply(stamped, {{13, kSignature}});
    UiaBytes onlySignature{};
    Apply(onlySignature, {{13, kSignature}});
    SectorBytes emptyUia53{};
    Apply(emptyUia53, {{0, kSignature}});
    const std::string clearQuestion = "Do you really want to clear the UIA? (y/n) ";
    const std::string allQuestion = "Do you really want to clear the UIA including signature? (y/n) ";
    struct Answer {
        const char* arg;
        std::optional<std::string> input;
        std::string out;
        UiaBytes uia;
        SectorBytes uia53;
    } answers[] = {
        {"/c", "y", clearQuestion + "UIA Cleared!\n", onlySignature, uia53},
        {"/c", "Y\n", clearQuestion + "UIA Cleared!\n", onlySignature, uia53},
        {"/c", "n", clearQuestion, stamped, uia53},
        {"/c", std::nullopt, clearQuestion, stamped, uia53},  // end of input
        {"/z", "y", allQuestion + "UIA Cleared!\n", UiaBytes{}, emptyUia53},
        {"/z", "yes", allQuestion + "UIA Cleared!\n", UiaBytes{}, emptyUia53},
        {"/z", "n", allQuestion, stamped, uia53},
        {"/z", std::nullopt, allQuestion, stamped, uia53},
    };
    // Both records are rewritten before each answer, so each starts from the same disk.
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::string(a.arg) + " " + a.input.value_or("<eof>"));
        WriteUia(base);
        WriteSector(53, uia53);
        ToolResult run = Sekto({a.arg}, a.input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n" + a.out);
        EXPECT_EQ(ReadUia(), a.uia);
        EXPECT_EQ(ReadSector(53), a.uia53);
    }
}

// Sectors 0-3: the MBR and its copies, each with its own content.
class MbrTest : public CommandTest {
  protected:
    // Each of sectors 0-3 is filled with its own byte, 0x10 plus its number, so a copied sector
    // shows where it came from.
    void SetUp() override {
        CommandTest::SetUp();
        for (std::uint64_t sector = 0; sector < 4; ++sector) WriteSector(sector, Mbr(sector));
    }

    static SectorBytes Mbr(std::uint64_t sector) {
        SectorBytes mbr{};
        mbr.fill(static_cast<std::uint8_t>(0x10 + sector));
        mbr[446] = 0x80;  // every copy has an active partition, so detection keeps taking disk 0
        return mbr;
    }

    // Changes only the first two bytes of the sector given, keeping the rest of its content.
    static SectorBytes Pxe(SectorBytes mbr) {
        mbr[0] = 0xCD;
        mbr[1] = 0x18;
        return mbr;
    }
};

// Each command either patches sector 0 (/carvo, /SET_PXE_MBR) or copies one sector over another:
// customer 2 to 0 and back 0 to 2, diag 3 to 0, SNP 1 to 0 and back 0 to 1. Command names match in
// either case, each run ends with 2 after the banner alone, and the UIA is still saved stamped.
TEST_F(MbrTest, CopiesBetweenTheMbrAndItsSpareCopies) {
    struct Copy {
        const char* arg;
        std::array<SectorBytes, 4> after;
    } copies[] = {
        {"/carvo", {Pxe(Mbr(0)), Mbr(1), Mbr(2), Mbr(3)}},
        {"/SET_PXE_MBR", {Pxe(Mbr(0)), Mbr(1), Mbr(2), Mbr(3)}},
        {"/SET_CUST_MBR", {Mbr(2), Mbr(1), Mbr(2), Mbr(3)}},
        {"/SET_CUST_BACK", {Mbr(0), Mbr(1), Mbr(0), Mbr(3)}},
        {"/SET_CUST_BACKUP", {Mbr(0), Mbr(1), Mbr(0), Mbr(3)}},
        {"/SET_DIAG_MBR", {Mbr(3), Mbr(1), Mbr(2), Mbr(3)}},
        {"/SET_SNP_MBR", {Mbr(1), Mbr(1), Mbr(2), Mbr(3)}},
        {"/SET_SNP_BACK", {Mbr(0), Mbr(0), Mbr(2), Mbr(3)}},
        {"/set_snp_back", {Mbr(0), Mbr(0), Mbr(2), Mbr(3)}},
    };
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.arg);
        // The four sectors are restored before each command, so each copy starts from distinct
        // contents.
        for (std::uint64_t sector = 0; sector < 4; ++sector) WriteSector(sector, Mbr(sector));
        ToolResult run = Sekto({copy.arg});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(MaskBanners(run.out), "<banner>\n");
        for (std::uint64_t sector = 0; sector < 4; ++sector)
            EXPECT_EQ(ReadSector(sector), copy.after[sector]) << sector;
        EXPECT_EQ(ReadUia()[13], 0xFF);
    }
}

// The bad sector is either the one a command reads from or the one it writes to: /SET_SNP_MBR with
// sector 0 bad reads sector 1 and then fails writing sector 0. Only /carvo still sets stage 226
// when the read fails; the other commands leave it 0.
TEST_F(MbrTest, FailuresAreReportedAndTheResultIsStillTwo) {
    struct Failure {
        const char* arg;
        const char* badSector;
        std::string out;
        std::uint32_t stage;
    } failures[] = {
        {"/carvo", "0", "Failed to read file\nRead of MBR failed", 226},
        {"/SET_PXE_MBR", "0", "Failed to read file\nRead of MBR failed", 0},
        {"/SET_CUST_MBR", "2", "Failed to read file\nRead of Customer MBR failed", 0},
        {"/SET_DIAG_MBR", "3", "Failed to read file\nRead of Diag MBR failed", 0},
        {"/SET_SNP_MBR", "1", "Failed to read file\nRead of SNP MBR failed", 0},
        {"/SET_CUST_BACK", "2", "Write of MBR failed", 0},
        {"/SET_SNP_BACK", "1", "Write of SNP MBR failed", 0},
        {"/SET_SNP_MBR", "0", "Write of MBR failed", 0},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(std::string(f.arg) + " bad sector " + f.badSector);
        // A zero UIA, so the stage at offset 46 starts at 0 and only a command that sets it
        // changes it.
        WriteUia(UiaBytes{});
        machine_.Set(std::string("disk.0.bad_sectors=") + f.badSector);
        // Chosen explicitly: detection would stop at an unreadable sector 0.
        ToolResult run = Sekto({f.arg, "/hdd:128"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(MaskBanners(run.out), "<banner>\nSetting drive to 128\n<banner>\n" + f.out);
        const UiaBytes uia = ReadUia();
        // The low two bytes of the stage at 46; the cases' values fit in them.
        EXPECT_EQ(uia[46] | uia[47] << 8, static_cast<int>(f.stage));
        EXPECT_EQ(uia[13], 0xFF);
    }
}

}  // namespace
}  // namespace orla::test
