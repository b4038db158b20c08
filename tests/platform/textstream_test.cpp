// Text-mode streams read back CR LF as LF whatever buffer the C stream functions read into.
#include "platform/TextStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/TestSupport.h"

namespace orla::test {
namespace {

// The rule stated plainly: every CR LF pair becomes LF, every other byte stays.
std::string CrLfToLf(const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
    return text;
}

// CRs at every offset modulo small chunk sizes, lone ones and pairs, so that some CR ends every read.
std::string MixedLineEnds() {
    std::string raw;
    for (int i = 0; i < 3000; ++i) {
        raw += std::string(i % 5, 'a' + i % 26);
        raw += i % 3 == 0 ? "\r" : "\r\n";
        if (i % 7 == 0) raw += "\r\r\n";
    }
    return raw;
}

struct Buffering {
    const char* name;
    int mode;
    size_t size;  // 0: the stream's own
};

// Reads the whole stream in pieces of the given length (0: one character at a time with fgetc).
std::string ReadBack(std::FILE* stream, size_t piece) {
    std::string text;
    if (piece == 0) {
        for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    std::string buffer(piece, '\0');
    for (size_t n; (n = std::fread(buffer.data(), 1, piece, stream)) > 0;) text.append(buffer, 0, n);
    return text;
}

TEST(TextStreamTest, CrLfReadsBackAsLfForEveryBufferAndPieceSize) {
    const std::string inputs[] = {"a\r\nb\r\n", "\r",   "\r\r\n",     "a\rb",         "\r\n\r\n",
                                  "x\r",        "\r\r", "\n\r\r\r\n", MixedLineEnds()};
    const Buffering bufferings[] = {
        {"unbuffered", _IONBF, 0}, {"1 byte", _IOFBF, 1},   {"2 bytes", _IOFBF, 2},
        {"3 bytes", _IOFBF, 3},    {"4 KiB", _IOFBF, 4096}, {"default", _IOFBF, 0},
    };
    const size_t pieces[] = {0, 1, 2, 7, 5000};
    const std::string kGuard = "guard";
    TempDir dir;
    for (size_t i = 0; i < std::size(inputs); ++i) {
        const std::filesystem::path file = dir / ("input" + std::to_string(i));
        WriteFile(file, inputs[i]);
        for (const Buffering& buffering : bufferings) {
            for (size_t piece : pieces) {
                std::FILE* stream = OpenTextStream(::open(file.c_str(), O_RDONLY | O_CLOEXEC), "r");
                ASSERT_NE(stream, nullptr);
                // A buffer of our own (given none, the C library picks the size of a full buffer), with
                // guard bytes behind it that a read past its end would change.
                std::string storage(buffering.size, '\0');
                storage += kGuard;
                if (buffering.mode == _IONBF || buffering.size > 0) {
                    ASSERT_EQ(std::setvbuf(stream, buffering.size ? storage.data() : nullptr, buffering.mode,
                                           buffering.size),
                              0);
                }
                const std::string where = "input " + std::to_string(i) + ", " + buffering.name +
                                          ", pieces of " + std::to_string(piece);
                EXPECT_EQ(ReadBack(stream, piece), CrLfToLf(inputs[i])) << where;
                EXPECT_FALSE(std::ferror(stream)) << where;
                std::fclose(stream);
                EXPECT_EQ(storage.substr(buffering.size), kGuard) << where;
            }
        }
    }
}

}  // namespace
}  // namespace orla::test
