// The imaging stand-in (Image.exe /restore) against wimlib-imagex apply of the same WIM to a folder on the
// same file system: a WIM of about 280 MiB of mixed files (large incompressible ones, many small ones, text),
// warm in the page cache, best of seven rounds.
#include <unistd.h>
#include <wimlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using orla::test::RunHost;
using orla::test::TestMachine;
using orla::test::ToolResult;

// The fastest of the seven rounds is kept for each tool.
constexpr int kRounds = 7;
// Only printed beside the measured ratio; main returns 0 whatever the ratio.
constexpr double kTargetRatio = 1.05;

void WriteBytes(const fs::path& path, std::size_t size, bool text, std::mt19937_64& random) {
    std::string data(size, '\0');
    if (text) {
        static const std::string line = "HKLM\\SOFTWARE\\Kit\\Setting = \"a value the registry repeats\"\r\n";
        // Each character comes from the line at its own position shifted by 0 to 2, so the text
        // stays repetitive and compressible without repeating exactly.
        for (std::size_t i = 0; i < size; ++i) data[i] = line[(i + random() % 3) % line.size()];
    } else {
        // Eight random bytes per step; the last step copies only what remains, so a 4,100-byte
        // file ends with 4 bytes of its final word.
        for (std::size_t i = 0; i < size; i += 8) {
            const std::uint64_t word = random();
            std::copy_n(reinterpret_cast<const char*>(&word), std::min<std::size_t>(8, size - i), &data[i]);
        }
    }
    fs::create_directories(path.parent_path());
    // Success needs both a complete fwrite and a successful fclose; a failed fopen falls through
    // to the same exception.
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        const bool whole = std::fwrite(data.data(), 1, size, out) == size;
        if (std::fclose(out) == 0 && whole) return;
    }
    throw std::runtime_error("cannot write " + path.string());
}

// Four large incompressible files, 2,000 small ones in 40 folders, 500 text files; returns the bytes.
std::uint64_t MakeTree(const fs::path& root) {
    // One seeded generator drives both sizes and contents, so every run builds the same tree.
    std::mt19937_64 random(42);
    std::uint64_t bytes = 0;
    auto add = [&](const fs::path& path, std::size_t size, bool text) {
        WriteBytes(root / path, size, text, random);
        bytes += size;
    };
    // 4 × 48 MiB = 192 MiB of incompressible data.
    for (int i = 0; i < 4; ++i) add("Windows/System32/big" + std::to_string(i) + ".dat", 48u << 20, false);
    // i % 40 puts 50 libraries in each folder; sizes run from 4,096 to 65,535 bytes, about 34 KiB
    // on average or roughly 66 MiB in all, and with 500 × 32 KiB of text the tree comes to about
    // 274 MiB.
    for (int i = 0; i < 2000; ++i)
        add("Program Files/App" + std::to_string(i % 40) + "/lib" + std::to_string(i) + ".dll",
            4096 + random() % (60 * 1024), false);
    for (int i = 0; i < 500; ++i) add("Windows/inf/setup" + std::to_string(i) + ".inf", 32 * 1024, true);
    return bytes;
}

void Check(int rc, const std::string& what) {
    // Any nonzero wimlib code becomes an exception carrying wimlib's own message.
    if (rc)
        throw std::runtime_error(what + ": " + wimlib_get_error_string(static_cast<wimlib_error_code>(rc)));
}

void CaptureWim(const fs::path& source, const fs::path& wim) {
    WIMStruct* out = nullptr;
    // LZX compression; one image named Preload is captured from the source folder and written out.
    Check(wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_LZX, &out), "create a WIM");
    Check(wimlib_add_image(out, source.c_str(), "Preload", nullptr, 0), "capture " + source.string());
    Check(wimlib_write(out, wim.c_str(), WIMLIB_ALL_IMAGES, 0, 0), "write " + wim.string());
    wimlib_free(out);
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Run(const std::vector<std::string>& argv, const std::string& machine) {
    orla::test::RunOptions options;
    // Both tools run with ORLA_MACHINE naming the test machine; only Image.exe is given
    // drive-letter paths.
    options.env["ORLA_MACHINE"] = machine;
    const ToolResult result = RunHost(argv, options);
    // A nonzero exit code throws with the tool's standard error output.
    if (result.exitCode != 0) throw std::runtime_error(argv[0] + " failed: " + result.err);
}

// Removes the last round's output and writes back what it left dirty, so no round pays for the one before.
void Settle(const fs::path& target) {
    // remove_all on a missing folder is not an error, so the first round settles the same way as
    // the rest.
    fs::remove_all(target);
    ::sync();
}

}  // namespace

int main() try {
    TestMachine machine("blank");
    // The WIM lies on drive C, the same file system as both targets.
    const fs::path wim = machine.Drive('C') / "Preload/BASE.WIM";
    const fs::path source = machine.folder() / "source";
    std::printf("preparing the files in %s\n", machine.folder().c_str());
    const std::uint64_t bytes = MakeTree(source);
    fs::create_directories(wim.parent_path());
    CaptureWim(source, wim);
    // Once the tree is captured it is deleted, and both tools work only from the WIM.
    fs::remove_all(source);
    const double megabytes = static_cast<double>(bytes) / (1 << 20);
    // megabytes counts uncompressed file bytes, so the rates below are MiB of files applied per
    // second.
    std::printf("WIM (LZX): %.0f MiB of files in %.0f MiB\n", megabytes,
                static_cast<double>(fs::file_size(wim)) / (1 << 20));

    const fs::path imageTool = machine.Drive('X') / "Windows/System32/Image.exe";
    const fs::path imageTarget = machine.Drive('C') / "Applied";
    const fs::path referenceTarget = machine.Drive('C') / "Reference";
    const std::string folder = machine.folder().string();
    double bestReference = 1e300, bestImage = 1e300;
    for (int round = 1; round <= kRounds; ++round) {
        double reference = 0, image = 0;
        const std::function<void()> runs[] = {
            [&] {
                Settle(referenceTarget);
                reference = Seconds([&] {
                    // Applies image 1 of the WIM into the reference folder by its host path.
                    Run({"/usr/bin/wimlib-imagex", "apply", wim.string(), "1", referenceTarget.string()},
                        folder);
                });
            },
            [&] {
                Settle(imageTarget);
                image = Seconds([&] {
                    // The same WIM and a target on drive C, named by drive letter for Image.exe.
                    Run({imageTool.string(), "/restore", "C:\\Preload\\BASE.WIM", "C:\\Applied"}, folder);
                });
            },
        };
        // Each goes first in every other round, so neither always meets the other's write-back.
        runs[round % 2]();
        runs[1 - round % 2]();
        std::printf("round %d: wimlib-imagex %.3f s, Image.exe %.3f s\n", round, reference, image);
        bestReference = std::min(bestReference, reference);
        bestImage = std::min(bestImage, image);
    }
    std::printf("best: wimlib-imagex %.3f s (%.0f MiB/s), Image.exe %.3f s (%.0f MiB/s)\n", bestReference,
                megabytes / bestReference, bestImage, megabytes / bestImage);
    // Above 1 means Image.exe took longer than wimlib-imagex.
    const double ratio = bestImage / bestReference;
    std::printf("Image.exe / wimlib-imagex time ratio: %.3f (target <= %.2f)\n", ratio, kTargetRatio);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "image_bench: %s\n", e.what());
    return 1;
}
