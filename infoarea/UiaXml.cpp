/*
 * Builds the uia.xml text by appending one element per field, in a fixed order, from both records,
 * then writes the whole text to the file in one call.
 */
#include "UiaXml.h"

#include <cstdio>

#include "RecordFields.h"
#include "TimeText.h"
#include "platform/Files.h"

namespace sekto {

namespace {

// The value is inserted unchanged and each element ends in a newline: Element("BomSize", "512")
// gives "<BomSize>512</BomSize>\n".
std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">\n";
}

}  // namespace

std::string UiaXmlText(const UiaRecord& uia, const Uia53Record& uia53) {
    std::string xml;
    xml += Element("SerialNumber", ReadText(uia, uia::kSerialNumber));
    // The time texts keep their line end, so the closing tag stands on the next line.
    xml += Element("StartCpyTime", TimeText(Get32(uia, uia::kCopyStart), Clock::Local));
    xml += Element("EndCpyTime", TimeText(Get32(uia, uia::kCopyEnd), Clock::Local));
    xml += Element("BomSize", std::to_string(Get32(uia, uia::kBomSize)));
    xml += Element("ImageName", ReadText(uia53, uia53::kImageName));
    xml += Element("GhostTool", ReadText(uia53, uia53::kGhostTool));
    xml += Element("GhostToolRev", ReadText(uia53, uia53::kGhostToolRevision));
    xml += Element("DealID", ReadText(uia53, uia53::kDealId));
    xml += Element("CustomerName", ReadText(uia53, uia53::kCustomerName));
    xml += Element("BatchName", ReadText(uia53, uia53::kBatchName));
    xml += Element("DataPath", ReadText(uia53, uia53::kDataPath));
    // The ServerIP element carries the text of the CG server field.
    xml += Element("ServerIP", ReadText(uia53, uia53::kCgServer));
    xml += Element("AssetTag", ReadText(uia53, uia53::kAssetTag));
    xml += Element("AssetTag2", ReadText(uia53, uia53::kAssetTag2.offset, uia53::kAssetTag2.width));
    xml += Element("SkuNumber", ReadText(uia, uia::kSku));
    xml += Element("PONumber", ReadText(uia, uia::kProductionOrder));
    xml += Element("ProductNumber", ReadText(uia, uia::kProductNumber));
    // The stage is reinterpreted as signed before formatting, so a stored 0xFFFFFFFF appears as
    // -1.
    xml +=
        Element("DownloadStage", std::to_string(static_cast<std::int32_t>(Get32(uia, uia::kDownloadStage))));
    xml += Element("RetCode", std::to_string(Get16(uia, uia::kErrorCode)));
    xml += Element("ErrorMsg", ReadText(uia, uia::kErrorMessage));
    return xml;
}

bool WriteUiaXml(const UiaRecord& uia, const Uia53Record& uia53) {
    // Only success or failure of the write survives; the error detail in the status is dropped.
    return orla::WriteWholeFile("uia.xml", UiaXmlText(uia, uia53), true).ok();
}

}  // namespace sekto
