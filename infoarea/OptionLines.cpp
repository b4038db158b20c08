/*
 * Maps each option-file keyword to a function that writes the keyword's value into the UIA or
 * UIA53 record. ApplyOptionLine walks kKeywords in order and takes the first keyword the line
 * starts with, case ignored. It passes the rest of the line to that entry's function. The
 * templates fix a field or offset at compile time, and the lambdas capture nothing, so every entry
 * fits the plain Apply function pointer.
 */
#include "OptionLines.h"

#include "Numbers.h"
#include "RecordFields.h"

namespace sekto {

namespace {

// A longer value is cut to its first four digits: "12345" gives 0x1234.
constexpr std::size_t kFlagDigits = 4;  // "#FLAG:" and "#EXFLAG:" read at most four hex digits

using Apply = void (*)(UiaRecord& uia, Uia53Record& uia53, std::string_view value);

struct Keyword {
    const char* name;
    Apply apply;
};

template <TextField field>
void UiaText(UiaRecord& uia, Uia53Record&, std::string_view value) {
    StoreText(uia, field, value);
}

template <TextField field>
void Uia53Text(UiaRecord&, Uia53Record& uia53, std::string_view value) {
    StoreText(uia53, field, value);
}

template <std::size_t offset>
void UiaFraction(UiaRecord& uia, Uia53Record&, std::string_view value) {
    SetFloat(uia, offset, Fraction(value));
}

template <std::size_t offset>
void Uia16(UiaRecord& uia, Uia53Record&, std::string_view value) {
    // Only the low 16 bits are kept: 70000 stores 4464.
    Set16(uia, offset, static_cast<std::uint16_t>(Number(value)));
}

// In matching order: a keyword never stands below a longer one that begins with it.
constexpr Keyword kKeywords[] = {
    {"#CLEAR:", [](UiaRecord& uia, Uia53Record&, std::string_view) { ClearUia(uia); }},
    {"#SN:", UiaText<uia::kSerialNumber>},
    {"#PO:", UiaText<uia::kProductionOrder>},
    {"#SKU:", UiaText<uia::kSku>},
    {"#SKUREV:", UiaText<uia::kSkuRevision>},
    {"#SPS:", Uia16<uia::kPartitionSize>},
    {"#SSN:", UiaText<uia::kDownloadHost>},
    {"#EXPP:", UiaText<uia::kPostProcessing>},
    {"#FLAG:",
     [](UiaRecord& uia, Uia53Record&, std::string_view value) {
         // Worked example: with dash flags 0x0003, "#FLAG:0010" stores 0x0013. "#FLAG:0", or a
         // value with no hex digit, reads as 0 and clears every flag.
         const std::uint32_t flags =
             SetOrClearBits(Get16(uia, uia::kDashFlags), HexOrZero(value, kFlagDigits));
         Set16(uia, uia::kDashFlags, static_cast<std::uint16_t>(flags));
     }},
    {"#EXFLAG:",
     [](UiaRecord& uia, Uia53Record&, std::string_view value) {
         // Only four hex digits are read, so a line can set bits only in the low 16 of these 32
         // flags, while a zero value clears all 32.
         Set32(uia, uia::kMoreFlags,
               SetOrClearBits(Get32(uia, uia::kMoreFlags), HexOrZero(value, kFlagDigits)));
     }},
    {"#HALVAR:", UiaText<uia::kHalvarServer>},
    {"#BOMSIZE:",
     [](UiaRecord& uia, Uia53Record&, std::string_view value) {
         // Number wraps negatives: "-1" stores 0xFFFFFFFF.
         Set32(uia, uia::kBomSize, static_cast<std::uint32_t>(Number(value)));
     }},
    {"#DASH:", UiaText<uia::kToolCode>},
    {"#DASHREV:", UiaFraction<uia::kToolRevision>},
    {"#CLIENT:", UiaFraction<uia::kClientRevision>},
    {"#SDV:", UiaFraction<uia::kSdvRevision>},
    {"#CODE:", Uia16<uia::kErrorCode>},
    {"#ERRMSG:", UiaText<uia::kErrorMessage>},
    {"#ASSETTAG:", Uia53Text<uia53::kAssetTag>},
    {"#ASSETTAG2:", Uia53Text<uia53::kAssetTag2>},  // never into the media type at 351
    {"#IMAGENAME:", Uia53Text<uia53::kImageName>},
    {"#GHOSTTOOL:", Uia53Text<uia53::kGhostTool>},
    {"#GHOSTTOOLREV:", Uia53Text<uia53::kGhostToolRevision>},
    {"#DEALID:", Uia53Text<uia53::kDealId>},
    {"#CUSTOMERNAME:", Uia53Text<uia53::kCustomerName>},
    {"#BATCHNAME:", Uia53Text<uia53::kBatchName>},
    {"#DataPath:", Uia53Text<uia53::kDataPath>},
};

}  // namespace

// The first matching keyword wins. The value is everything after its colon, passed unchanged:
// number readers skip leading blanks, but text fields keep them.
bool ApplyOptionLine(UiaRecord& uia, Uia53Record& uia53, std::string_view line) {
    for (const Keyword& keyword : kKeywords) {
        const std::string_view name = keyword.name;
        if (!StartsWithNoCase(line, name)) continue;
        // The cut is within range because StartsWithNoCase has already ensured the line is at
        // least as long as the keyword.
        keyword.apply(uia, uia53, line.substr(name.size()));
        return true;
    }
    // A line with no known keyword changes nothing; the caller reports it as invalid.
    return false;
}

}  // namespace sekto
