/*
 * Reads a batch file whole into a string, stopping once it passes kLargestBatchFile, and turns
 * failures into the messages shown to the user.
 */
#include "sim/wintools/BatchFile.h"

#include <cstdio>

#include "platform/Files.h"

namespace orla::sim {

Result<std::string> ReadBatchFile(std::string_view path) {
    auto file = OpenFile(path, OpenMode::Read, false);
    if (!file) return Error{"The batch file cannot be found.", file.error().code};
    std::string text;
    char buffer[65536];
    std::size_t n;
    // The loop stops as soon as the text exceeds the limit, so an oversized file is never read to
    // its end.
    while (text.size() <= kLargestBatchFile && (n = std::fread(buffer, 1, sizeof buffer, file->get())) > 0)
        text.append(buffer, n);
    // ferror tells a read error apart from the end of the file, since both end the loop.
    if (std::ferror(file->get())) return Error{"The batch file cannot be read: " + std::string(path), 0};
    if (text.size() > kLargestBatchFile)
        return Error{"The batch file " + std::string(path) + " is larger than " +
                         std::to_string(kLargestBatchFile >> 20) + " MiB and is not run.",
                     0};
    return text;
}

}  // namespace orla::sim
