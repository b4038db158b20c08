// Commands that set counters, numbers, flags and texts of the UIA.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "Commands.h"
#include "Numbers.h"
#include "RecordFields.h"
#include "platform/IniFile.h"

namespace sekto {

namespace {

void Increment(UiaRecord& uia, std::size_t counter) { ++uia[counter]; }  // one byte: wraps after 255

void StoreNow(UiaRecord& uia, std::size_t field) {
    Set32(uia, field, static_cast<std::uint32_t>(std::time(nullptr)));
}

// 6 to 8 characters without "#", or 10 to 12 with exactly three characters after the first "#".
bool IsValidProductNumber(std::string_view value) {
    const std::size_t hash = value.find('#');
    if (hash == std::string_view::npos) return value.size() >= 6 && value.size() <= 8;
    return value.size() >= 10 && value.size() <= 12 && value.size() - hash - 1 == 3;
}

// Twelve hexadecimal digits, or six pairs of them separated by ':' or '-'.
std::optional<std::array<std::uint8_t, uia::kMacBytes>> ParseMacAddress(std::string_view text) {
    const bool separated = text.size() == 17;
    if (!separated && text.size() != 12) return std::nullopt;
    std::array<std::uint8_t, uia::kMacBytes> address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        const std::size_t at = separated ? i * 3 : i * 2;
        if (separated && i > 0 && text[at - 1] != ':' && text[at - 1] != '-') return std::nullopt;
        if (!std::isxdigit(static_cast<unsigned char>(text[at])) ||
            !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
            return std::nullopt;
        address[i] = static_cast<std::uint8_t>(*Hex(text.substr(at, 2)));
    }
    return address;
}

}  // namespace

Ending IncrementRestoreCounter(Run& run, const Call&) {
    Increment(run.uia, uia::kRestoreCounter);
    return Ending::Save;
}

Ending IncrementExppro(Run& run, const Call&) {
    std::printf("Incrementing EXPPRO field\n");
    Increment(run.uia, uia::kExpproCounter);
    return Ending::Save;
}

Ending IncrementSlamInSnp(Run& run, const Call&) {
    std::printf("Incrementing SlamInSNP field\n");
    Increment(run.uia, uia::kSlamCounter);
    return Ending::Save;
}

Ending ResetExppro(Run& run, const Call&) {
    std::printf("Initialize EXPPRO field\n");
    run.uia[uia::kExpproCounter] = 0;
    return Ending::Save;
}

Ending ResetSlamInSnp(Run& run, const Call&) {
    run.uia[uia::kSlamCounter] = 0;
    return Ending::Save;
}

Ending ResetRestoreCounter(Run& run, const Call&) {
    run.uia[uia::kRestoreCounter] = 0;
    return Ending::Save;
}

Ending SetErrorCode(Run& run, const Call& call) {
    Set16(run.uia, uia::kErrorCode, static_cast<std::uint16_t>(Digits(call.value)));
    return Ending::Save;
}

Ending ClearErrorMessage(Run& run, const Call&) {
    Zero(run.uia, uia::kErrorMessage.offset, kSectorBytes - uia::kErrorMessage.offset);
    return Ending::Save;
}

Ending SetPostProcessingFile(Run& run, const Call& call) {
    StoreTerminatedText(run.uia, uia::kPostProcessing, call.value);
    std::printf("Post-processing file set to %s\n", ReadText(run.uia, uia::kPostProcessing).c_str());
    return Ending::Save;
}

Ending SetDownloadStage(Run& run, const Call& call) {
    Set32(run.uia, uia::kDownloadStage, Digits(call.value));
    return Ending::Save;
}

Ending SetSingleLinux(Run& run, const Call&) {
    Set32(run.uia, uia::kMoreFlags, Get32(run.uia, uia::kMoreFlags) | more::kSingleLinux);
    return Ending::Save;
}

Ending SetBomSize(Run& run, const Call& call) {
    Set32(run.uia, uia::kBomSize, Digits(call.value));
    return Ending::Save;
}

Ending ClearDashFlags(Run& run, const Call& call) {
    const std::uint32_t bits = HexOrZero(call.value);
    Set16(run.uia, uia::kDashFlags, static_cast<std::uint16_t>(Get16(run.uia, uia::kDashFlags) & ~bits));
    return Ending::Save;
}

Ending SetDashFlags(Run& run, const Call& call) {
    const std::uint32_t flags = SetOrClearBits(Get16(run.uia, uia::kDashFlags), HexOrZero(call.value));
    Set16(run.uia, uia::kDashFlags, static_cast<std::uint16_t>(flags));
    return Ending::Save;
}

Ending ClearMoreFlags(Run& run, const Call& call) {
    Set32(run.uia, uia::kMoreFlags, Get32(run.uia, uia::kMoreFlags) & ~HexOrZero(call.value));
    return Ending::Save;
}

Ending SetMoreFlags(Run& run, const Call& call) {
    Set32(run.uia, uia::kMoreFlags, SetOrClearBits(Get32(run.uia, uia::kMoreFlags), HexOrZero(call.value)));
    return Ending::Save;
}

Ending SetQuorleState(Run& run, const Call& call) {
    run.uia[uia::kQuorleState] = static_cast<std::uint8_t>(HexOrZero(call.value));
    return Ending::Save;
}

Ending SetProductionOrder(Run& run, const Call& call) {
    StoreText(run.uia, uia::kProductionOrder, call.value);
    std::printf("Production Order number is now %s\n", ReadText(run.uia, uia::kProductionOrder).c_str());
    return Ending::Save;
}

Ending SetSoftwareSignature(Run& run, const Call& call) {
    StoreTerminatedText(run.uia, uia::kToolCode, call.value);
    std::printf("Software signature is set to %s\n", ReadText(run.uia, uia::kToolCode).c_str());
    return Ending::Save;
}

Ending SetSku(Run& run, const Call& call) {
    StoreTerminatedText(run.uia, uia::kSku, call.value);
    std::printf("SKU is now %s\n", ReadText(run.uia, uia::kSku).c_str());
    return Ending::Save;
}

Ending SetSerialNumber(Run& run, const Call& call) {
    StoreTerminatedText(run.uia, uia::kSerialNumber, call.value);
    std::printf("Serial number is now %s\n", ReadText(run.uia, uia::kSerialNumber).c_str());
    return Ending::Save;
}

Ending SetErrorText(Run& run, const Call& call) {
    StoreText(run.uia, uia::kErrorMessage, call.value);
    std::printf("Error Text is now [%s]\n", ReadText(run.uia, uia::kErrorMessage).c_str());
    return Ending::Save;
}

Ending SetProductNumber(Run& run, const Call& call) {
    const std::string_view value = call.value;
    if (!IsValidProductNumber(value)) return Fatal(run, "Invalid PRODUCT#, check format");
    StoreTerminatedText(run.uia, uia::kProductNumber, orla::ToUpperAscii(value));
    std::printf("Product is now %s\n", ReadText(run.uia, uia::kProductNumber).c_str());
    return Ending::Save;
}

Ending SetCopyStart(Run& run, const Call&) {
    StoreNow(run.uia, uia::kCopyStart);
    return Ending::Save;
}

Ending SetCopyEnd(Run& run, const Call&) {
    StoreNow(run.uia, uia::kCopyEnd);
    return Ending::Save;
}

Ending SetMacAddress(Run& run, const Call& call) {
    const std::string_view text = call.value;
    const auto address = ParseMacAddress(text);
    if (!address) {
        std::printf(
            "Invalid MAC address [%s]: give twelve hexadecimal digits, optionally as six pairs "
            "separated by ':' or '-'\n",
            std::string(text).c_str());
        run.result = 1;
        return Ending::Discard;
    }
    std::copy(address->begin(), address->end(), run.uia.begin() + uia::kMacAddress);
    std::printf("MAC address %s, saved to UIA\n", std::string(text).c_str());
    return Ending::Save;
}

}  // namespace sekto
