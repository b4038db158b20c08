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

// Stores the current calendar time from std::time, cut to its low 32 bits, as a 32-bit number at
// the given offset of the record.
void StoreNow(UiaRecord& uia, std::size_t field) {
    Set32(uia, field, static_cast<std::uint32_t>(std::time(nullptr)));
}

// 6 to 8 characters without "#", or 10 to 12 with exactly three characters after the first "#".
bool IsValidProductNumber(std::string_view value) {
    // Only the first '#' is looked for. For example, "ABC1234" (7 characters, no '#') passes, and
    // "ABC1234#XYZ" passes (11 characters, '#' at 7, 11 - 7 - 1 = 3 after it). "ABC123#XY" fails:
    // 9 characters is too short and only two follow the '#'.
    const std::size_t hash = value.find('#');
    if (hash == std::string_view::npos) return value.size() >= 6 && value.size() <= 8;
    return value.size() >= 10 && value.size() <= 12 && value.size() - hash - 1 == 3;
}

// Twelve hexadecimal digits, or six pairs of them separated by ':' or '-'.
std::optional<std::array<std::uint8_t, uia::kMacBytes>> ParseMacAddress(std::string_view text) {
    // Length alone picks the form. 17 is six pairs plus five separators (6 * 2 + 5), 12 is bare
    // digits, and any other length is refused before a character is looked at.
    const bool separated = text.size() == 17;
    if (!separated && text.size() != 12) return std::nullopt;
    std::array<std::uint8_t, uia::kMacBytes> address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Pair i starts at i * 3 in the separated form, so the separator checked for i > 0 sits at
        // 2, 5, 8, 11 and 14. Each one is checked on its own, so ':' and '-' may be mixed within
        // one address.
        const std::size_t at = separated ? i * 3 : i * 2;
        if (separated && i > 0 && text[at - 1] != ':' && text[at - 1] != '-') return std::nullopt;
        // Both characters of the pair are checked as hex digits first, which is what lets the
        // result of Hex be dereferenced below without a test.
        if (!std::isxdigit(static_cast<unsigned char>(text[at])) ||
            !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
            return std::nullopt;
        // Each pair becomes one byte; for example, "a0" gives 0xA0, upper or lower case alike.
        address[i] = static_cast<std::uint8_t>(*Hex(text.substr(at, 2)));
    }
    return address;
}

// A one-byte counter: counted up (wrapping after 255) or reset, with the message the command prints.
struct CounterChange {
    // Offset of the one-byte counter within the record.
    std::size_t counter;
    // True counts up by one; false sets the counter to 0.
    bool increment;
    const char* message;  // nullptr: nothing printed
};

Ending ChangeCounter(Run& run, const CounterChange& change) {
    if (change.message) std::printf("%s", change.message);
    // The cast back to one byte makes 255 + 1 wrap to 0. A reset writes 0 whatever the counter
    // held.
    run.uia[change.counter] = change.increment ? static_cast<std::uint8_t>(run.uia[change.counter] + 1) : 0;
    return Ending::Save;
}

// A 32-bit number set to the digits of the value.
Ending StoreDigits(Run& run, const Call& call, std::size_t field) {
    // The value is converted by Digits and stored as a 32-bit number at the field.
    Set32(run.uia, field, Digits(call.value));
    return Ending::Save;
}

// The dash flags (16 bits) or the more flags (32 bits).
struct FlagWord {
    // Offset of the flag word within the record.
    std::size_t offset;
    // True for the 32-bit more flags; false for the 16-bit dash flags.
    bool wide;
};
constexpr FlagWord kDashWord{uia::kDashFlags, false};
constexpr FlagWord kMoreWord{uia::kMoreFlags, true};

// The hex of the value applied to a flag word: its bits cleared, or set (hex 0 clears every flag).
Ending ChangeFlags(Run& run, const Call& call, FlagWord word, bool clear) {
    // A flag word is read at its own width, changed as 32 bits, then written back at that width.
    const std::uint32_t bits = HexOrZero(call.value);
    const std::uint32_t flags = word.wide ? Get32(run.uia, word.offset) : Get16(run.uia, word.offset);
    // Clearing masks out just the given bits. For example, dash flags 0x0441 with /g0:400 become
    // 0x0041. Setting goes through SetOrClearBits, which per the comment above clears every flag
    // when the hex is 0.
    const std::uint32_t changed = clear ? flags & ~bits : SetOrClearBits(flags, bits);
    // The 16-bit dash word is written back through a cast that keeps only the low 16 bits of the
    // result.
    if (word.wide)
        Set32(run.uia, word.offset, changed);
    else
        Set16(run.uia, word.offset, static_cast<std::uint16_t>(changed));
    return Ending::Save;
}

// A text field set to the value, then shown with the command's message.
struct TextSetting {
    TextField field;
    // Chooses between StoreTerminatedText and StoreText below.
    bool terminated;  // cut to the width with one zero byte after it; else padded with zeros to the width
    // printf format with one %s for the text as stored.
    const char* shown;
};

Ending SetText(Run& run, std::string_view value, const TextSetting& setting) {
    if (setting.terminated)
        StoreTerminatedText(run.uia, setting.field, value);
    else
        StoreText(run.uia, setting.field, value);
    // The message shows the field read back from the record, so it prints the text after cutting
    // or padding, not the value as typed.
    std::printf(setting.shown, ReadText(run.uia, setting.field).c_str());
    return Ending::Save;
}

}  // namespace

// The restore counter and the SlamInSNP reset change silently. Only the EXPPRO increment and reset
// and the SlamInSNP increment print a message.
Ending IncrementRestoreCounter(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kRestoreCounter, true, nullptr});
}

Ending IncrementExppro(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kExpproCounter, true, "Incrementing EXPPRO field\n"});
}

Ending IncrementSlamInSnp(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kSlamCounter, true, "Incrementing SlamInSNP field\n"});
}

Ending ResetExppro(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kExpproCounter, false, "Initialize EXPPRO field\n"});
}

Ending ResetSlamInSnp(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kSlamCounter, false, nullptr});
}

Ending ResetRestoreCounter(Run& run, const Call&) {
    return ChangeCounter(run, {uia::kRestoreCounter, false, nullptr});
}

Ending SetErrorCode(Run& run, const Call& call) {
    // Digits is cut to 16 bits, so a number above 65535 keeps only its low part; for example,
    // 65537 is stored as 1.
    Set16(run.uia, uia::kErrorCode, static_cast<std::uint16_t>(Digits(call.value)));
    return Ending::Save;
}

Ending ClearErrorMessage(Run& run, const Call&) {
    // Zeroes everything from the error message offset to the end of the sector, not just the
    // message's width, so any field placed after it is cleared as well.
    Zero(run.uia, uia::kErrorMessage.offset, kSectorBytes - uia::kErrorMessage.offset);
    return Ending::Save;
}

Ending SetPostProcessingFile(Run& run, const Call& call) {
    return SetText(run, call.value, {uia::kPostProcessing, true, "Post-processing file set to %s\n"});
}

Ending SetDownloadStage(Run& run, const Call& call) { return StoreDigits(run, call, uia::kDownloadStage); }

Ending SetSingleLinux(Run& run, const Call&) {
    // ORs the Single Linux bit into the more flags and leaves every other bit as it was. No value
    // is read from the call.
    Set32(run.uia, uia::kMoreFlags, Get32(run.uia, uia::kMoreFlags) | more::kSingleLinux);
    return Ending::Save;
}

Ending SetBomSize(Run& run, const Call& call) { return StoreDigits(run, call, uia::kBomSize); }

Ending ClearDashFlags(Run& run, const Call& call) { return ChangeFlags(run, call, kDashWord, true); }

Ending SetDashFlags(Run& run, const Call& call) { return ChangeFlags(run, call, kDashWord, false); }

Ending ClearMoreFlags(Run& run, const Call& call) { return ChangeFlags(run, call, kMoreWord, true); }

Ending SetMoreFlags(Run& run, const Call& call) { return ChangeFlags(run, call, kMoreWord, false); }

Ending SetQuorleState(Run& run, const Call& call) {
    // Only the low byte of the hex value is kept; for example, 1A3 is stored as 0xA3.
    run.uia[uia::kQuorleState] = static_cast<std::uint8_t>(HexOrZero(call.value));
    return Ending::Save;
}

Ending SetProductionOrder(Run& run, const Call& call) {
    // The production order, like the error text, is padded with zeros to its width rather than
    // terminated.
    return SetText(run, call.value, {uia::kProductionOrder, false, "Production Order number is now %s\n"});
}

Ending SetSoftwareSignature(Run& run, const Call& call) {
    return SetText(run, call.value, {uia::kToolCode, true, "Software signature is set to %s\n"});
}

Ending SetSku(Run& run, const Call& call) {
    return SetText(run, call.value, {uia::kSku, true, "SKU is now %s\n"});
}

Ending SetSerialNumber(Run& run, const Call& call) {
    return SetText(run, call.value, {uia::kSerialNumber, true, "Serial number is now %s\n"});
}

Ending SetErrorText(Run& run, const Call& call) {
    return SetText(run, call.value, {uia::kErrorMessage, false, "Error Text is now [%s]\n"});
}

Ending SetProductNumber(Run& run, const Call& call) {
    const std::string_view value = call.value;
    // The format is checked on the text as typed, before upper-casing. An invalid number goes to
    // Fatal with nothing stored.
    if (!IsValidProductNumber(value)) return Fatal(run, "Invalid PRODUCT#, check format");
    // Stored upper-cased, so "abc1234" is saved and shown as "ABC1234".
    return SetText(run, orla::ToUpperAscii(value), {uia::kProductNumber, true, "Product is now %s\n"});
}

Ending SetCopyStart(Run& run, const Call&) {
    // /t:start and /t:end both store the epoch seconds given by StoreNow, each in its own field.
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
    // A bad address leaves the record untouched, sets the result to 1 and returns Discard, so
    // nothing is saved.
    if (!address) {
        std::printf(
            "Invalid MAC address [%s]: give twelve hexadecimal digits, optionally as six pairs "
            "separated by ':' or '-'\n",
            std::string(text).c_str());
        run.result = 1;
        return Ending::Discard;
    }
    // The six parsed bytes overwrite the record from kMacAddress on. The message echoes the text
    // as typed, separators included.
    std::copy(address->begin(), address->end(), run.uia.begin() + uia::kMacAddress);
    std::printf("MAC address %s, saved to UIA\n", std::string(text).c_str());
    return Ending::Save;
}

}  // namespace sekto
