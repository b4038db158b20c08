// The file copier (both programs' progress rates) against cp on the same files (one of 2 GiB, a hundred small ones)
// in a throwaway machine.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "wizardlib/OrlaFileCopier.h"
#include "wizardlib/OrlaMessages.h"

// Handed to posix_spawnp, so cp runs with this process's environment, ORLA_MACHINE included.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// 2ull << 30 is 2,147,483,648 bytes; with the small files the set comes to 2048 + 100 × 64 / 1024
// = 2054.25 MiB, the figure main divides by the best times.
constexpr std::uint64_t kLargeBytes = 2ull << 30;
constexpr int kSmallFiles = 100;
constexpr std::size_t kSmallBytes = 64 * 1024;
// Every tool runs once per round, and only its fastest round is reported.
constexpr int kRounds = 5;

// Removes the machine folder with everything in it, however the benchmark ends.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the template is kept in a writable
        // std::string.
        std::string name = (fs::temp_directory_path() / "orla-bench-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot create a scratch folder");
        path = name;
    }
    ~ScratchFolder() {
        // The error code keeps the destructor from throwing when removal fails.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Incompressible content, so neither copy can take a shortcut over zeros or holes.
void WriteData(const fs::path& path, std::uint64_t size, std::mt19937_64& random) {
    std::vector<std::uint64_t> block(1 << 21);  // 16 MiB
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t written = 0; written < size;) {
        for (auto& word : block) word = random();
        // The chunk is cut to what remains: a 2 GiB file takes 128 full 16 MiB blocks, while a 64
        // KiB file refills the whole block but writes only its first 65,536 bytes.
        const std::uint64_t n = std::min<std::uint64_t>(size - written, block.size() * sizeof(block[0]));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        written += n;
    }
    // Stream failures stay set, so one check after the loop catches a failed open or any failed
    // write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// steady_clock cannot jump with wall-clock changes, so the difference is elapsed seconds as a
// double.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunCp(const fs::path& source, const fs::path& target) {
    std::vector<std::string> args{"cp"};
    // Every source entry is named on one command line with the target last, so cp copies all 101
    // files into that folder in whatever order the directory yields them.
    for (const auto& entry : fs::directory_iterator(source)) args.push_back(entry.path().string());
    args.push_back(target.string());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for cp; a nonzero return means no child was started.
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start cp");
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A cp ended by a signal, or one with a nonzero exit code, counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cp failed");
}

// The restore posts progress as bytes move, the creator once per whole percent: both rates are measured.
void RunCopier(OrlaProgram program) {
    orla::MessageRecorder window;
    // The drive-letter paths reach the scratch folders through the drive map that main writes to
    // machine.ini and names in ORLA_MACHINE.
    OrlaFileCopier copier(window, "E:\\src\\*.*", "Z:\\out\\", 0, program);
    copier.Run();
    const auto messages = window.Messages();
    // A copy counts as finished only when its last recorded message is MSG_COPY_DONE and its
    // destination list holds all 101 files.
    if (messages.empty() || messages.back().id != MSG_COPY_DONE ||
        copier.DestinationFiles().size() != kSmallFiles + 1u)
        throw std::runtime_error("the copier did not finish");
}

// Empties the target and writes back what the last copy left dirty, so no round pays for the one before.
void Settle(const fs::path& target) {
    fs::remove_all(target);
    // cp needs the target to exist as a folder when it gets several sources, so the target is
    // recreated empty.
    fs::create_directories(target);
    ::sync();
}

}  // namespace

int main() try {
    // Its destructor runs during unwinding, before the handler below prints the error.
    ScratchFolder machine;
    const fs::path source = machine.path / "drives/E/src";
    const fs::path target = machine.path / "drives/Z/out";
    fs::create_directories(source);
    // E maps to drives/E and Z to drives/Z under the machine folder, so E:\src and Z:\out are the
    // source and target folders.
    std::ofstream(machine.path / "machine.ini") << "[drive.E]\ntype = removable\npath = drives/E\n"
                                                   "[drive.Z]\ntype = fixed\npath = drives/Z\n";
    ::setenv("ORLA_MACHINE", machine.path.c_str(), 1);

    std::printf("preparing %d files of %zu KiB and one of %llu MiB in %s\n", kSmallFiles, kSmallBytes / 1024,
                static_cast<unsigned long long>(kLargeBytes >> 20), machine.path.c_str());
    // A fixed seed gives the same file contents on every run.
    std::mt19937_64 random(42);
    WriteData(source / "large.wim", kLargeBytes, random);
    for (int i = 0; i < kSmallFiles; ++i)
        WriteData(source / ("small" + std::to_string(i) + ".wim"), kSmallBytes, random);

    // Starting at 1e300, each best is replaced by the first round's time.
    double bestCp = 1e300, bestRestore = 1e300, bestCreator = 1e300;
    for (int round = 1; round <= kRounds; ++round) {
        // Every run starts from an emptied and synced target, in the order cp, restore, creator.
        Settle(target);
        const double cp = Seconds([&] { RunCp(source, target); });
        Settle(target);
        const double restore = Seconds([] { RunCopier(OrlaProgram::Restore); });
        Settle(target);
        const double creator = Seconds([] { RunCopier(OrlaProgram::Creator); });
        std::printf("round %d: cp %.3f s, restore's copier %.3f s, creator's copier %.3f s\n", round, cp, restore,
                    creator);
        bestCp = std::min(bestCp, cp);
        bestRestore = std::min(bestRestore, restore);
        bestCreator = std::min(bestCreator, creator);
    }
    const double megabytes = static_cast<double>(kLargeBytes + kSmallFiles * kSmallBytes) / (1 << 20);
    std::printf("best: cp %.3f s (%.0f MiB/s), restore's copier %.3f s (%.0f MiB/s), creator's copier %.3f s "
                "(%.0f MiB/s)\n",
                bestCp, megabytes / bestCp, bestRestore, megabytes / bestRestore, bestCreator,
                megabytes / bestCreator);
    // A ratio above 1 means the copier took longer than cp; below 1, it was faster.
    std::printf("copier / cp time ratio: restore %.2f, creator %.2f\n", bestRestore / bestCp, bestCreator / bestCp);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "copier_bench: %s\n", e.what());
    return 1;
}
