// The UIA report: every field of the record in the fixed layout scripts and people read.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <variant>

#include "Halvar.h"
#include "RecordFields.h"
#include "Reports.h"
#include "TimeText.h"

namespace sekto {

namespace {

struct StageName {
    std::int32_t stage;
    const char* name;
};

// Looked up by linear search in DownloadStageName; each stage code appears once, so the first
// match is the only one.
constexpr StageName kStageNames[] = {
    {101, "Boot to network to download diags"},
    {102, "Boot to network to download diags (PIA mode)"},
    {105, "2ndscan SDV boot"},
    {111, "Boot to hard drive to start Diagnostic"},
    {222, "Diagnostics completed (NET)"},
    {223, "Quorle is being activated"},
    {224, "Backup process in run-in has begun"},
    {225, "Backup has completed with no critical errors"},
    {226, "Restore process has begun"},
    {227, "Restore has failed with a critical error!"},
    {228, "Restore was successful!"},
    {229, "Audit successfully complete!"},
    {230, "Backup failed with critical errors!"},
    {240, "Pause for logout"},
    {245, "Merging Linux partitions with SDV"},
    {270, "DOS hardware setup (Trune state)"},
    {275, "Rapid Deploy (Trune state)"},
    {280, "Post-processing with activate (Trune state)"},
    {285, "Post-processing with post SDV (Trune state)"},
    {315, "IPF post-processing done (Trune state)"},
    {333, "Boot to network for SDV check"},
    {334, "SDV Completed, Ready to Ship"},
    {335, "Rapid Deploy completed (NET)"},
    {444, "Boot to hard drive for Postprocessing"},
    {888, "Ready to go to Linux from DOS"},
    {999, "Unit has failed some step of the process"},
};

// TimeText output ends in a line end; dropping one trailing '\n' lets the download time and the
// copy time share a row.
std::string WithoutLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Both stamps are widened to signed 64-bit before subtracting, so an end before the start gives a
// negative count instead of wrapping: start 1000, end 940 gives -60.
std::int64_t Elapsed(const UiaRecord& uia, std::size_t start, std::size_t end) {
    return static_cast<std::int64_t>(Get32(uia, end)) - static_cast<std::int64_t>(Get32(uia, start));
}

// Prints one timing row: the label padded to 9 columns, the download time without its line end, a
// tab, then the copy time, whose own line end finishes the row.
void PrintTimingLine(const char* label, const UiaRecord& uia, std::size_t download, std::size_t copy) {
    std::printf("     %-9s%s\t", label,
                WithoutLineEnd(TimeText(Get32(uia, download), Clock::Standard)).c_str());
    std::printf("%s", TimeText(Get32(uia, copy), Clock::Standard).c_str());
}

}  // namespace

// Any code not in the table, including 0 from a blank record, yields the "Undefined state (NET)"
// text instead of a null pointer.
const char* DownloadStageName(std::int32_t stage) {
    for (const StageName& entry : kStageNames)
        if (entry.stage == stage) return entry.name;
    return "Undefined state (NET)";
}

// Prints the sections in a fixed order. Every value comes from the UIA record except the asset
// tag, which comes from the UIA53 record. Paired fields end in a tab and the second of each pair
// ends the line.
void PrintUiaReport(const UiaRecord& uia, const Uia53Record& uia53) {
    std::printf("\t---------------------- Revisions ---------------------- \nDownload\t%.04f\t",
                GetFloat(uia, uia::kToolRevision));
    std::printf("\tClient\t%.04f\t\t", GetFloat(uia, uia::kClientRevision));
    std::printf("SDV\t%.04f\n", GetFloat(uia, uia::kSdvRevision));
    std::printf("ICS Firmware\t%s\t",
                ReadText(uia, uia::kIcsFirmware.offset, uia::kIcsFirmware.width).c_str());
    std::printf("ICS SN\t%6s\t\t", ReadText(uia, uia::kIcsSerial.offset, uia::kIcsSerial.width).c_str());
    std::printf("ICS Slot\t%2s\n", ReadText(uia, uia::kIcsSlot.offset, uia::kIcsSlot.width).c_str());

    std::printf("\t---------------------- Site Info ----------------------\n");
    // The source is either four address bytes, printed dotted with each octet padded to 3 columns,
    // or the server text, right-aligned in 18 columns.
    auto halvar = HalvarSource(uia);
    if (const auto* address = std::get_if<HalvarAddress>(&halvar))
        std::printf("HALVAR Source\t[%3d.%3d.%3d.%3d]  \t", (*address)[0], (*address)[1], (*address)[2],
                    (*address)[3]);
    else
        std::printf("HALVAR Source\t[%18s]\t", std::get<std::string>(halvar).c_str());
    std::printf("Download host\t[%18s]\n", ReadText(uia, uia::kDownloadHost).c_str());
    std::printf("Tool Code\t[%18s]\n", ReadText(uia, uia::kToolCode).c_str());

    std::printf("\t---------------------- Image Info ---------------------\n");
    std::printf("SKU Number\t[%18s]\t", ReadText(uia, uia::kSku).c_str());
    std::printf("PO Number\t[%18s]\n", ReadText(uia, uia::kProductionOrder).c_str());
    std::printf("SKU Revision\t[%18s]\t", ReadText(uia, uia::kSkuRevision).c_str());
    std::printf("BOM Size (in MB)[%18u]\n", Get32(uia, uia::kBomSize));
    std::printf("Serial Number\t[%18s]\t", ReadText(uia, uia::kSerialNumber).c_str());
    std::printf("Product Number\t[%18s]\n", ReadText(uia, uia::kProductNumber).c_str());
    std::printf("Quorle Start\t[%18lu]\t", static_cast<unsigned long>(Get32(uia, uia::kQuorleStart)));
    // Read from the UIA53 record, which is all zeros when sector 53 was unreadable or unsigned, so
    // the tag then prints as blanks.
    std::printf("AssetTag\t[%18s]\n", ReadText(uia53, uia53::kAssetTag).c_str());
    std::printf("Quorle Ends\t[%18lu]\t", static_cast<unsigned long>(Get32(uia, uia::kQuorleEnd)));
    std::printf("Oskin Area\t[%18lu]\n", static_cast<unsigned long>(Get32(uia, uia::kOskinArea)));
    std::printf("Dash Flags\t[%18lx]\t", static_cast<unsigned long>(Get16(uia, uia::kDashFlags)));
    std::printf("More Flags\t[%18lx]\n", static_cast<unsigned long>(Get32(uia, uia::kMoreFlags)));

    std::printf("\t--------------------- Timing Info ---------------------\n");
    std::printf("                     Download\t\t     File Copy\n");
    PrintTimingLine("Start", uia, uia::kDownloadStart, uia::kCopyStart);
    PrintTimingLine("End", uia, uia::kDownloadEnd, uia::kCopyEnd);
    // PRId64 matches the 64-bit signed result of Elapsed on every platform.
    std::printf("     Seconds      %20" PRId64 "      ",
                Elapsed(uia, uia::kDownloadStart, uia::kDownloadEnd));
    std::printf("%20" PRId64 "\n", Elapsed(uia, uia::kCopyStart, uia::kCopyEnd));

    std::printf("\t---------------------  Results   ---------------------\n");
    // The stage is stored as 32 bits and reinterpreted as signed, so a stored 0xFFFFFFFF prints as
    // -1 and falls to the undefined-state text.
    const auto stage = static_cast<std::int32_t>(Get32(uia, uia::kDownloadStage));
    std::printf("Download Stage          = (%ld) [%s]\n", static_cast<long>(stage), DownloadStageName(stage));
    std::string postProcessing = ReadText(uia, uia::kPostProcessing);
    // The post-processing line appears only when the field holds text.
    if (!postProcessing.empty()) std::printf("Post-processing file    = %s\n", postProcessing.c_str());
    std::printf("UUID                    = ");
    // The 16 bytes print as 32 uppercase hex digits in stored order, with no dashes.
    for (std::size_t i = 0; i < uia::kUuidBytes; ++i) std::printf("%02X", uia[uia::kUuid + i]);
    std::printf("\nError Code              = %d\n", Get16(uia, uia::kErrorCode));
    std::printf("Error Message           = [%s]\n", ReadText(uia, uia::kErrorMessage).c_str());
}

}  // namespace sekto
