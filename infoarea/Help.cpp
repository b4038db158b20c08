/*
 * Prints the help as three screens of option lines, then separately the option-file keyword table.
 * Option lines come from constant tables printed by PrintLine with the form in a fixed-width
 * column, while a few options are printed by direct printf calls between tables. EndScreen waits
 * for a key between screens. Keyword rows are aligned by Column to the widths of the table
 * heading, and one row printed by hand keeps the same columns.
 */
#include "Help.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Console.h"

namespace sekto {

namespace {

struct OptionLine {
    const char* form;
    const char* description;
    // Printed verbatim after the option line, so it carries its own indent and newline.
    const char* continuation;  // the next line as it stands, or nullptr
};

// Kept apart from the tables because it closes screen one and is printed again at the top of
// screen two.
constexpr OptionLine kClearDashBits{"/g0:<HEX>", "clears the dash flag bits given, e.g. reboot mode 3",
                                    "                   specified by 0x400\n"};

constexpr OptionLine kScreen1[] = {
    {"/a:xxxxxx", "sets the asset tag (36 characters) and shows it", nullptr},
    {"/a2:xxxxxx", "sets asset tag 2 (36 characters) and shows it", nullptr},
    {"/b:xxxx", "sets the BOM size in MB", nullptr},
    {"/bmt:N", "sets the Carvo media type (0 local, 1 USB, 2 network)", nullptr},
    {"/c", "clears the UIA after confirmation", nullptr},
    {"/cg", "shows the CG information", nullptr},
    {"/cgip:<IP>", "sets the CG backup server address", nullptr},
    {"/chk[:XXX]", "errorlevel 1 if an error code (or error code XXX) is set", nullptr},
    {"/dashserver", "shows the HALVAR source server", nullptr},
    {"/d", "dumps the UIA sectors to uia.bin and uia53.bin", nullptr},
    {"/db:X", "shows the Vopper information, sets ROM mode X", nullptr},
    {"/e:XXXXX", "sets the error code", nullptr},
    {"/et:<\"string\">", "sets the error message", nullptr},
    {"/exg:<HEX>", "sets more flags bits (0 clears them all)", nullptr},
    {"/exg0:<HEX>", "clears the more flags bits given", nullptr},
    {"/expp:<path>", "sets the post-processing file path", nullptr},
    {"/f:<filename>", "sets the fields listed in the option file <filename>,",
     "                   enter Sekto /f? for <filename> format\n"},
    {"/fls", "lists the flags that are set", nullptr},
    {"/flv", "lists every dash flag, set or not", nullptr},
    {"/g:<HEX>", "sets dash flag bits (0 clears them all)", nullptr},
    kClearDashBits,
};

constexpr OptionLine kScreen2[] = {
    {"/hdd:<n>", "uses drive n (from 128 on: BIOS drive numbers)", nullptr},
    {"/i", "shows basic drive information, /i:X sets ROM mode X", nullptr},
    {"/k", "increments the restore counter", nullptr},
    {"/l", "loads the UIA sectors from uia.bin and uia53.bin", nullptr},
    {"/mc", "clears the error message", nullptr},
    {"/NP", "shows where the Quorle backup image is", nullptr},
    {"/ns:<HEX>", "sets the Quorle state", nullptr},
    {"/o:XXXXXXXXX", "sets the production order number", nullptr},
    {"/p", "prints the UIA", nullptr},
    {"/PIA", "errorlevel 1 if the PIA bit is not set", nullptr},
    {"/pr:<product#>", "sets the product number", nullptr},
};

constexpr OptionLine kScreen2Stages[] = {
    {"/r", "resets the restore counter", nullptr},
    {"/s:NNN", "sets the download stage", nullptr},
    {"/SET_DNLD_STAGE:#", "sets the download stage", nullptr},
    {"/GET_DNLD_STAGE", "shows the download stage", nullptr},
    {"/CHK_DNLD_STAGE:#", "tells whether the download stage is #", nullptr},
    {"/sku:XXXXXX-XXX", "sets the SKU number", nullptr},
    {"/sn:XXXXXXXXXXXX", "sets the serial number", nullptr},
};

constexpr OptionLine kScreen3[] = {
    {"/x", "increments the EXPPRO counter", nullptr},
    {"/xml", "writes the UIA to uia.xml", nullptr},
    {"/rx", "resets the EXPPRO counter", nullptr},
    {"/q:x", "errorlevel 2 if the EXPPRO counter is not 0", nullptr},
    {"/sl", "increments the SLAM-in-SNP counter", nullptr},
    {"/rsl", "resets the SLAM-in-SNP counter", nullptr},
    {"/q:sl", "errorlevel 2 if the SLAM-in-SNP counter is not 0", nullptr},
    {"/t:start", "stores the file copy start time", nullptr},
    {"/t:end", "stores the file copy end time", nullptr},
    {"/v", "shows the program version", nullptr},
    {"/z", "clears the UIA and its signature after confirmation", nullptr},
    {"/SET_CUST_MBR", "copies the customer MBR (sector 2) to the MBR", nullptr},
    {"/SET_CUST_BACK", "copies the MBR to the customer MBR (sector 2)", nullptr},
    {"/SET_DIAG_MBR", "copies the diagnostics MBR (sector 3) to the MBR", nullptr},
    {"/SET_SNP_MBR", "copies the SNP MBR (sector 1) to the MBR", nullptr},
    {"/SET_SNP_BACK", "copies the MBR to the SNP MBR (sector 1)", nullptr},
    {"/SET_PXE_MBR", "copy 0xcd18 to first 2 bytes of MBR,causes next boot from PXE", nullptr},
    {"/SET_CG_POSTP", "sets the CG post-processing and logout conditions", nullptr},
};

// "%-17s" pads the form to 17 characters and "- " follows, so descriptions start at column 20. A
// form of 17 characters, such as "/SET_DNLD_STAGE:#", is followed by the dash directly.
void PrintLine(const OptionLine& line) {
    std::printf("%-17s- %s\n", line.form, line.description);
    if (line.continuation) std::fputs(line.continuation, stdout);
}

template <std::size_t N>
void PrintLines(const OptionLine (&lines)[N]) {
    for (const OptionLine& line : lines) PrintLine(line);
}

void EndScreen() {
    // Waits for a key with an empty prompt, then starts the next screen on a new line.
    WaitForKey("");
    std::printf("\n");
}

// The cells of one row of the option-file table, all printed as text, the byte count included.
struct KeywordRow {
    const char* keyword;
    const char* description;
    const char* type;
    const char* bytes;
    const char* sample;
};

constexpr KeywordRow kFirstKeywords[] = {
    {"#CLEAR:", "Clear UIA", "n/a", "n/a", "#CLEAR:"},
    {"#SN:", "Unit Serial Number", "char", "12", "#SN:CNU1234ABC"},
    {"#SPS:", "System Partition Size", "WORD", "2", "#SPS:20480"},
    {"#PO:", "Production Order No.", "char", "18", "#PO:4500123456"},
    {"#SSN:", "Surrogate Serial No.", "char", "12", "#SSN:DLHOST01"},
    {"#FLAG:", "Dash Flags", "WORD(hex)", "2", "#FLAG:0440"},
    {"#EXFLAG:", "More Dash Flags", "DWORD(hex)", "4", "#EXFLAG:0080"},
    {"#SKU:", "SKU Number", "char", "10", "#SKU:KX123AV"},
    {"#SKUREV:", "SKU Revision", "char", "26", "#SKUREV:A01"},
    {"#HALVAR:", "HALVAR Server Name", "char", "8", "#HALVAR:SRV01"},
    {"#BOMSIZE:", "BOM Size", "dword", "4", "#BOMSIZE:12000"},
    {"#DASH:", "Dash Tool Name", "char", "3", "#DASH:RDP"},
    {"#DASHREV:", "Dash Tool Revision", "float", "4", "#DASHREV:1.25"},
    {"#CLIENT:", "Client Dash Tool Rev.", "float", "4", "#CLIENT:2.10"},
    {"#SDV:", "Verification Tool Rev.", "float", "4", "#SDV:3.05"},
    {"#CODE:", "Error Code", "WORD", "2", "#CODE:914"},
};

constexpr KeywordRow kSecondKeywords[] = {
    {"#ASSETTAG:", "Asset tag", "char", "36", "#ASSETTAG:AT000123"},
    {"#ASSETTAG2:", "Asset tag2", "char", "36", "#ASSETTAG2:RACK7-SLOT3"},
    {"#IMAGENAME:", "Image name", "char", "15", "#IMAGENAME:W7PRO64"},
    {"#GHOSTTOOL:", "Ghosting Tool", "char", "02", "#GHOSTTOOL:IX"},
    {"#GHOSTTOOLREV:", "Ghost tools rev", "char", "06", "#GHOSTTOOLREV:6.1.76"},
    {"#DEALID:", "Deal ID", "char", "06", "#DEALID:D12345"},
    {"#CUSTOMERNAME:", "Customer name", "char", "15", "#CUSTOMERNAME:ACME"},
    {"#BATCHNAME:", "Batch name", "char", "09", "#BATCHNAME:BATCH01"},
    {"#DATAPATH:", "Data Path", "char", "28", "#DATAPATH:\\\\SERVER\\DATA"},
};

// A column filled with blanks to its width, with at least one blank after a longer text.
std::string Column(const char* text, std::size_t width) {
    std::string column = text;
    // The column is at least the width and always one character longer than the text. For example,
    // "#SN:" becomes 11 characters, while "#GHOSTTOOLREV:" (14) becomes 15, which shifts the rest
    // of its row right.
    column.resize(std::max(width, column.size() + 1), ' ');
    return column;
}

void PrintRow(const KeywordRow& row) {
    // Widths 11, 23, 9 and 9 match the heading "FIELD NAME ", "DESCRIPTION" padded to 23, "TYPE"
    // and "BYTES" padded to 9. The sample fills the last column unpadded.
    std::printf("%s%s%s%s%s\n", Column(row.keyword, 11).c_str(), Column(row.description, 23).c_str(),
                Column(row.type, 9).c_str(), Column(row.bytes, 9).c_str(), row.sample);
}

}  // namespace

void ShowHelpScreens() {
    PrintLines(kScreen1);
    // Screen one closes with only the first half of the /get line; the full two-line form opens
    // screen two.
    std::printf("/get:<sw>        - creates the file _uia.txt with the value of <sw> stored in\n");
    EndScreen();

    // Screen two repeats the /g0 line and /get before its own tables.
    PrintLine(kClearDashBits);
    std::printf("/get:<sw>        - creates the file _uia.txt with the value of\t<sw> stored in\n");
    std::printf("                 - it (sets errorlevel 2 if success)\n");
    PrintLines(kScreen2);
    // /q:<sw>=<value> is printed directly between the two tables of screen two.
    std::printf("/q:<sw>=<value>  - queries the UIA to see if <sw> is set to <value>\n");
    std::printf("                   (sets errorlevel 2 if <sw> is set to <value>)\n");
    PrintLines(kScreen2Stages);
    EndScreen();

    PrintLines(kScreen3);
    std::printf("Calling program with no options prints UIA.\n");
    std::printf("Sekto in most cases takes only one argument at the time from the command line.\n");
    // The last line has no trailing newline, and no key is waited for after screen three.
    std::printf("All write operations are not checked for invalid data.");
}

void ShowOptionFileHelp() {
    std::printf("UIADATA.TXT is a text file that feeds arguments to SEKTO.EXE\n");
    std::printf("It supports the following arguments for TEST purposes.\n\n");
    std::printf("FIELD NAME DESCRIPTION            TYPE     BYTES    SAMPLE\n");
    for (const KeywordRow& row : kFirstKeywords) PrintRow(row);
    // The #ERRMSG row prints its byte count as a number: "%3d" plus six blanks gives 9 characters,
    // the same as the bytes column.
    std::printf("%s%s%s%3d      %s\n", Column("#ERRMSG:", 11).c_str(), Column("Error Message", 23).c_str(),
                Column("char", 9).c_str(), 237, "#ERRMSG:Disk test failed");
    // The #EXPP row is aligned with tabs and does not follow the Column widths.
    std::printf("#EXPP:\t\tPost Processing File\tchar\t64\t#EXPP:C:\\POST\\POST.CMD\n");
    // Pauses between the two keyword tables; the second has no heading of its own.
    WaitForKey("\n");
    for (const KeywordRow& row : kSecondKeywords) PrintRow(row);
}

}  // namespace sekto
