/*
 * Reads a file in 64 KiB chunks and checks the size against the limit after each chunk, so at most
 * one chunk past the limit is held before the read is abandoned.
 */
#include "MediaFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/Files.h"

orla::Result<std::string> ReadMediaFile(std::string_view path, std::size_t limit) {
    auto file = orla::OpenFile(path, orla::OpenMode::Read, false);
    if (!file) return file.error();
    std::string content;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file->get())) > 0;) {
        content.append(buffer, n);
        // A file of exactly limit bytes passes; one byte more fails with EFBIG.
        if (content.size() <= limit) continue;
        orla::Error tooLarge{std::string(path) + " is larger than " + std::to_string(limit) +
                                 " bytes, far larger than a file of its kind: not read",
                             EFBIG};
        std::fprintf(stderr, "%s\n", tooLarge.message.c_str());
        return tooLarge;
    }
    // fread returns 0 both at end of file and on an error; ferror tells the two apart.
    if (std::ferror(file->get())) return orla::Error{"cannot read " + std::string(path), EIO};
    return content;
}
