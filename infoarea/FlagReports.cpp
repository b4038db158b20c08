// The flag listings /fls and /flv.
#include <cstdio>

#include "RecordFields.h"
#include "Reports.h"

namespace sekto {

namespace {

// One listing line: the bit tested, the text printed when it is set, and the text printed when it
// is clear.
struct FlagLine {
    std::uint32_t bit;
    const char* set;
    const char* clear;  // /flv only; nullptr: no line
};

// Dash flags for /fls, in bit order over the 16-bit word; a clear bit prints nothing.
constexpr FlagLine kDashFlags[] = {
    {0x0001, "Postprocessing required (0x0001)\n", nullptr},
    {0x0002, "Vopper used (0x0002)\n", nullptr},
    {0x0004, "Wait Forever in SDV on error (0x0004)\n", nullptr},
    {0x0008, "UUID Is Supported (Set by diags) (0x0008)\n", nullptr},
    {0x0010, "No short file names (if set) (0x0010)\n", nullptr},
    {0x0020, "Ghosts Loaded Low (0x0020)\n", nullptr},
    {0x0040, "Automode is set (0x0040)\n", nullptr},
    {0x0080, "Service Flag is set (0x0080)\n", nullptr},
    {0x0100, "Direct Plus Flag (sandbox) (0x0100)\n", nullptr},
    {0x0200, "Autolog is set (0x0200)\n", nullptr},
    {0x0400, "Reboot Mode 3 is set (give control to calling program) (0x0400)\n", nullptr},
    {0x0800, "Reboot Mode 2 is set (use int19 call to reboot) (0x0800)\n", nullptr},
    {0x1000, "Reboot Mode 1 is set (use port 61 call to reboot) (0x1000)\n", nullptr},
    {0x2000, "SRP mode is set (0x2000)\n", nullptr},
    {0x4000, "Diags were loaded (0x4000)\n", nullptr},
    {0x8000, "Disable blink LED at green screen (0x8000)\n", nullptr},
};

// More flags for /fls. Only bits 0x00000001 to 0x00008000 have lines, so any set bit above these
// is never listed.
constexpr FlagLine kMoreFlags[] = {
    {0x00000001, "Reserved VKLPNOFAIL bit is set  (0x00000001)\n", nullptr},
    {0x00000002, "2 primary partition bit is set  (0x00000002)\n", nullptr},
    {0x00000004, "Quorle backup bit is set     (0x00000004)\n", nullptr},
    {0x00000008, "Vopper bit is set         (0x00000008)\n", nullptr},
    {0x00000010, "Scan Assettag bit is set        (0x00000010)\n", nullptr},
    {0x00000020, "PIA MODE detected bit iset      (0x00000020)\n", nullptr},
    {0x00000040, "FOR QNT VKLPHOOK bit is set     (0x00000040)\n", nullptr},
    {0x00000080, "CG image bit is set             (0x00000080)\n", nullptr},
    {0x00000100, "POST diags bit is set           (0x00000100)\n", nullptr},
    {0x00000200, "Factory mode bit is set         (0x00000200)\n", nullptr},
    {0x00000400, "POST diags bit is set           (0x00000400)\n", nullptr},
    {0x00000800, "POST diags bit is set           (0x00000800)\n", nullptr},
    {0x00001000, "POST diags bit is set           (0x00001000)\n", nullptr},
    {0x00002000, "Scan Assettag2 bit is set       (0x00002000)\n", nullptr},
    {0x00004000, "Fake CG image for Windows CG processing bit is set (0x00004000)\n", nullptr},
    {0x00008000, "Single Linux Environment (SLE) bit is set (0x00008000)\n", nullptr},
};

// The verbose listing before and after the reboot mode, which is told apart below.
constexpr FlagLine kVerboseBeforeReboot[] = {
    {0x0001, "Postprocessing required (0x0001)\n", "Postprocessing is NOT required\n"},
    {0x0002, "Vopper used (0x0002)\n", "Vopper was NOT used\n"},
    {0x0004, "Wait Forever in SDV if error (0x0004)\n", "Do NOT wait forever in SDV if error ocurrs\n"},
    {0x0008, "UUID Is Supported (Set by diags) (0x0008)\n",
     "UUID is NOT supported, diags did not turn on UUID flag\n"},
    {0x0010, "No short file names deployed (flag /NS) (0x0010)\n", nullptr},
    {0x0020, "Load Ghost Partitions LOW (0x0020)\n", "Load Ghost Partitions HIGH\n"},
    {0x0040, "Automode is set (0x0040)\n", "Automode is NOT set\n"},
    {0x0080, "Service Flag is set (0x0080)\n", "Service Flas is NOT set\n"},
    {0x0100, "Direct Plus Flag (sandbox) (0x0100)\n", "Direct Plus Flag is NOT set\n"},
    {0x0200, "Autolog is set (0x0200)\n", "Autolog is NOT set\n"},
};

// Reboot modes have no clear text and are printed with verbose off, so only set modes appear. Mode
// 0 is printed separately when none of the three is set.
constexpr FlagLine kVerboseRebootModes[] = {
    {dash::kRebootMode3, "Reboot Mode 3 is set (give control to calling program) (0x0400)(DOS only)\n",
     nullptr},
    {dash::kRebootMode2, "Reboot Mode 2 is set (use int19 call to reboot) (0x0800)(DOS only)\n", nullptr},
    {dash::kRebootMode1, "Reboot Mode 1 is set (use port 61 call to reboot) (0x1000)(DOS only)\n", nullptr},
};

constexpr FlagLine kVerboseAfterReboot[] = {
    {0x2000, "SRP mode is set (0x2000)\n", "SRP mode is NOT set\n"},
    {0x4000, "Diags were loaded (0x4000)\n", "Diagnostics were NOT loaded\n"},
    {0x8000, "Disable blink LED at green screen (0x8000)\n", "Blink LED at green screen\n"},
};

// A set bit prints its set text. A clear bit prints its clear text only when verbose is on and
// that text exists. For example, dash flags 0x0041 in verbose give "Postprocessing required", then
// "Vopper was NOT used", and so on down the table.
template <std::size_t N>
void PrintLines(const FlagLine (&lines)[N], std::uint32_t flags, bool verbose) {
    for (const FlagLine& line : lines) {
        const char* text = (flags & line.bit) ? line.set : (verbose ? line.clear : nullptr);
        if (text) std::fputs(text, stdout);
    }
}

// The shared start of both listings; false when there is nothing more to list.
bool PrintHeading(const UiaRecord& uia) {
    // Only when both words are zero is "No flags set!" printed alone. A nonzero more flags word by
    // itself still gets the heading, and /flv then lists the dash flags, all clear, although it
    // never lists more flags.
    if (Get16(uia, uia::kDashFlags) == 0 && Get32(uia, uia::kMoreFlags) == 0) {
        std::printf("No flags set!\n");
        return false;
    }
    std::printf("\t---------------------- Flags in UIA ---------------------- \n");
    return true;
}

}  // namespace

void PrintFlagList(const UiaRecord& uia) {
    if (!PrintHeading(uia)) return;
    PrintLines(kDashFlags, Get16(uia, uia::kDashFlags), false);
    // /fls lists both words under their own headings; /flv below covers only the dash word.
    std::printf("\t---------------------- More Flags in UIA ---------------------- \n");
    PrintLines(kMoreFlags, Get32(uia, uia::kMoreFlags), false);
}

void PrintVerboseFlagList(const UiaRecord& uia) {
    if (!PrintHeading(uia)) return;
    const std::uint16_t flags = Get16(uia, uia::kDashFlags);
    PrintLines(kVerboseBeforeReboot, flags, true);
    // Mode 0 means none of the three reboot bits is set. With several set, for example 0x0C00,
    // each set mode prints its own line, here modes 3 and 2.
    if (!(flags & (dash::kRebootMode3 | dash::kRebootMode2 | dash::kRebootMode1)))
        std::printf("Reboot Mode 0 is set (jump to 0xFFFF:0000 to reboot)(DOS only)\n");
    PrintLines(kVerboseRebootModes, flags, false);
    // The last three dash bits, printed with their clear texts like the first ten.
    PrintLines(kVerboseAfterReboot, flags, true);
}

}  // namespace sekto
