// Queries (/q:) answered through the exit code, and value files (/get:, /set:) for scripts.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "Numbers.h"
#include "RecordFields.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace sekto {

namespace {

// A query or value file that succeeds leaves 2 as the run's result. No match, an unknown switch or
// a failed write leaves 0.
constexpr int kTrue = 2;

std::int32_t Stage(const UiaRecord& uia) {
    return static_cast<std::int32_t>(Get32(uia, uia::kDownloadStage));
}

// The value is parsed as hex and must share a set bit with the flags. With "400" against flags
// 0x0C00 the AND is 0x0400, so the result is true; a value parsing to zero is always false.
bool SharesBit(std::string_view value, std::uint32_t flags) {
    const std::uint32_t bits = HexOrZero(value);
    return bits != 0 && (bits & flags) != 0;
}

// True when the value equals the stored path, ignoring case. It is also true, whatever the value,
// when the stored path is non-empty and exists.
bool PostProcessingMatches(const UiaRecord& uia, std::string_view value) {
    const std::string path = ReadText(uia, uia::kPostProcessing);
    return orla::EqualsNoCase(value, path) || (!path.empty() && orla::PathExists(path));
}

// A switch prefix with the predicate that receives the text following the prefix.
struct QueryRule {
    const char* name;
    bool (*test)(const UiaRecord& uia, std::string_view value);
};

// In matching order: a switch never stands below a longer one that begins with it.
constexpr QueryRule kQueries[] = {
    {"e=", [](const UiaRecord& uia, std::string_view v) { return Number(v) == Get16(uia, uia::kErrorCode); }},
    {"expp=", PostProcessingMatches},
    {"g=",
     [](const UiaRecord& uia, std::string_view v) { return SharesBit(v, Get16(uia, uia::kDashFlags)); }},
    {"exg=",
     [](const UiaRecord& uia, std::string_view v) { return SharesBit(v, Get32(uia, uia::kMoreFlags)); }},
    {"o=", [](const UiaRecord& uia,
              std::string_view v) { return orla::EqualsNoCase(v, ReadText(uia, uia::kProductionOrder)); }},
    {"x", [](const UiaRecord& uia, std::string_view) { return uia[uia::kExpproCounter] != 0; }},
    {"sl", [](const UiaRecord& uia, std::string_view) { return uia[uia::kSlamCounter] != 0; }},
    {"s=", [](const UiaRecord& uia, std::string_view v) { return Number(v) == Stage(uia); }},
    {"sku=", [](const UiaRecord& uia,
                std::string_view v) { return orla::EqualsNoCase(v, ReadText(uia, uia::kSku)); }},
    {"sn=", [](const UiaRecord& uia,
               std::string_view v) { return orla::EqualsNoCase(v, ReadText(uia, uia::kSerialNumber)); }},
};

// Formats one value into a 32-byte buffer, widened to unsigned long for %lx: dash flags 0x0400
// give "0x400\n".
std::string Line(const char* format, unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A switch prefix with the function producing that field's line, newline included.
struct ValueRule {
    const char* name;
    std::string (*line)(const UiaRecord& uia);
};

// Each line ends in a newline. /get: writes it bare, and /set: puts "SET UIA=" in front so the
// batch file sets a variable.
constexpr ValueRule kValues[] = {
    {"e:", [](const UiaRecord& uia) { return std::to_string(Get16(uia, uia::kErrorCode)) + "\n"; }},
    {"expp:", [](const UiaRecord& uia) { return ReadText(uia, uia::kPostProcessing) + "\n"; }},
    {"g:", [](const UiaRecord& uia) { return Line("0x%lx\n", Get16(uia, uia::kDashFlags)); }},
    {"exg:", [](const UiaRecord& uia) { return Line("0x%lx\n", Get32(uia, uia::kMoreFlags)); }},
    {"o:", [](const UiaRecord& uia) { return ReadText(uia, uia::kProductionOrder) + "\n"; }},
    {"s:", [](const UiaRecord& uia) { return std::to_string(Stage(uia)) + "\n"; }},
    {"sku:", [](const UiaRecord& uia) { return ReadText(uia, uia::kSku) + "\n"; }},
    {"sn:", [](const UiaRecord& uia) { return ReadText(uia, uia::kSerialNumber) + "\n"; }},
};

}  // namespace

// The first rule whose name begins the value, ignoring case, is used, and the text after the name
// is tested. With "s=999", rule "s=" tests "999", giving 2 when the stage is 999. Every path ends
// with Save.
Ending Query(Run& run, const Call& call) {
    for (const QueryRule& rule : kQueries) {
        if (!StartsWithNoCase(call.value, rule.name)) continue;
        run.result = rule.test(run.uia, After(call.value, std::string_view(rule.name).size())) ? kTrue : 0;
        return Ending::Save;
    }
    run.result = 0;
    return Ending::Save;
}

// The second character of the switch selects the mode: g or G writes _uia.txt, anything else
// writes _uiaset.bat. The file is created before any rule matches, so an unknown switch still
// leaves an empty file.
Ending ValueFile(Run& run, const Call& call) {
    const bool get = call.arg[1] == 'g' || call.arg[1] == 'G';
    const char* name = get ? "_uia.txt" : "_uiaset.bat";
    auto file = orla::OpenFile(name, orla::OpenMode::Write, true);
    if (!file) return Fatal(run, "Error creating _uia.txt");
    for (const ValueRule& rule : kValues) {
        if (!StartsWithNoCase(call.value, rule.name)) continue;
        const std::string text = (get ? "" : "SET UIA=") + rule.line(run.uia);
        const bool written = std::fwrite(text.data(), 1, text.size(), file->get()) == text.size();
        // release() hands the handle to fclose, so the wrapper does not close it a second time.
        // The result is 2 only when the whole text was written and the close succeeded.
        const bool closed = std::fclose(file->release()) == 0;
        run.result = written && closed ? kTrue : 0;
        return Ending::Save;
    }
    run.result = 0;
    return Ending::Save;
}

}  // namespace sekto
