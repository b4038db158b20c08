/*
 * Copies every file matched by a pattern into a destination folder and reports to a window only by
 * posted messages. Run enumerates the sources, maps each to a destination by swapping the
 * pattern's folder for the destination folder, sums their sizes and checks free space before
 * copying anything. CopyOne copies one file with a progress callback, and OnProgress turns
 * completed bytes plus the current file's bytes into percentages. Start moves the job onto a
 * thread that owns it and deletes it when done.
 */
#include "OrlaFileCopier.h"

#include "OrlaMessages.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Prompt.h"

namespace {

// A progress message is considered only once the percentage has moved at least this far since the
// last report.
constexpr double kProgressStep = 0.01;  // percent
// PostProgress sends percent times 100, so 100% arrives as 10000.
constexpr std::intptr_t kFullScale = 10000;

std::string FolderOf(const std::string& path) {
    const size_t cut = path.rfind('\\');
    // The folder keeps its trailing backslash so a name can be appended directly; a path without a
    // backslash gives an empty folder.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Size of a file as the directory search reports it; folders and system files count nothing.
std::uint64_t FileSize(const std::string& path) {
    std::uint64_t size = 0;
    // Uses the same system-file filter as Enumerate, so the sizes match the files that are copied.
    for (const orla::FindEntry& entry : orla::FindFiles(path))
        if (!entry.IsFolder() && !(entry.attributes & orla::attrib::kSystem)) size += entry.size;
    return size;
}

// "Z:\System Recovery\Preload\" gives "Z:\".
std::string VolumeRoot(const std::string& folder) { return folder.substr(0, folder.find('\\')) + "\\"; }

}  // namespace

OrlaFileCopier::OrlaFileCopier(orla::MessageTarget& window, std::string sourcePattern,
                               std::string destinationFolder, int recurse, OrlaProgram program)
    : window_(window),
      program_(program),
      sourcePattern_(std::move(sourcePattern)),
      destinationFolder_(std::move(destinationFolder)),
      recurse_(recurse) {}

std::thread OrlaFileCopier::Start(std::unique_ptr<OrlaFileCopier> job) {
    return std::thread([job = std::move(job)]() mutable {
        job->Run();
        job.reset();
    });
}

void OrlaFileCopier::Enumerate(const std::string& pattern) {
    const std::string folder = FolderOf(pattern);
    for (const orla::FindEntry& entry : orla::FindFiles(pattern)) {
        if (entry.attributes & orla::attrib::kSystem) continue;
        if (!entry.IsFolder())
            sourceFiles_.push_back(folder + entry.name);
        else if (recurse_ == 1)
            Enumerate(folder + entry.name + "\\*.*");
    }
}

void OrlaFileCopier::Run() {
    sourceFiles_.clear();
    destinationFiles_.clear();
    Enumerate(sourcePattern_);
    // Example: pattern E:\PRELOAD\*.WIM skips "E:\PRELOAD\" (11 characters), so
    // E:\PRELOAD\SUB\A.WIM goes to the destination folder plus SUB\A.WIM.
    const size_t skip = FolderOf(sourcePattern_).size();
    for (const std::string& source : sourceFiles_)
        destinationFiles_.push_back(destinationFolder_ + source.substr(skip));

    total_ = transferred_ = reported_ = 0;
    for (const std::string& source : sourceFiles_) total_ += FileSize(source);

    // A volume whose free space cannot be read has none to offer.
    auto space = orla::GetDiskFreeSpace(VolumeRoot(destinationFolder_));
    const std::uint64_t free = space ? space->freeBytes : 0;
    if (total_ > free) {
        // The 64-bit total is split into its high and low 32 bits across the two message words.
        window_.Post({MSG_COPY_NOSPACE,
                      static_cast<std::intptr_t>(total_ >> 32),
                      static_cast<std::intptr_t>(total_ & 0xFFFFFFFFu),
                      {}});
        return;
    }

    for (size_t i = 0; i < sourceFiles_.size(); ++i)
        if (!CopyOne(sourceFiles_[i], destinationFiles_[i])) return;
    window_.Post({MSG_COPY_PROGRESS, kFullScale, kFullScale, {}});
    window_.Post({MSG_COPY_DONE, 0, 0, {}});
}

bool OrlaFileCopier::CopyOne(const std::string& source, const std::string& destination) {
    const std::string folder = FolderOf(destination);
    if (!folder.empty())
        orla::CreateFolderTree(folder.substr(0, folder.size() - 1));  // failures show up below
    // reported_ counts bytes of the current file only, so it restarts with each file.
    reported_ = 0;
    const auto progress = [this](std::uint64_t transferred, std::uint64_t) { OnProgress(transferred); };
    while (true) {
        const orla::Status copied = orla::CopyFileWithProgress(source, destination, progress, true);
        if (copied) break;
        const orla::PromptAnswer answer = orla::CurrentPrompt().Show(
            "Copy File Fails\n\n From: " + source + "\n   To: " + destination + "\n\nPress OK to retry.", {},
            orla::PromptButtons::Ok);
        if (answer != orla::PromptAnswer::Cancel) continue;
        const std::string failure = "Copy File Fails: " + source + " to " + destination + ": " +
                                    copied.error().message + "; not retried, the copy job ends";
        window_.Post({MSG_LOG_TEXT, 0, 0, failure});
        window_.Post({MSG_COPY_FAILED, 0, 0, failure});
        return false;
    }
    // The size is added only after success, matching what OnProgress treats as completed files.
    transferred_ += FileSize(source);
    return true;
}

void OrlaFileCopier::OnProgress(std::uint64_t transferred) {
    const double total = static_cast<double>(total_);
    // Example: total 1000 bytes, 500 completed, 3 reported and 5 now transferred gives previous
    // 50.3 and current 50.5, a step of 0.2 percent, so the threshold is passed.
    const double previous = static_cast<double>(transferred_ + reported_) / total * 100.0;
    const double current = static_cast<double>(transferred_ + transferred) / total * 100.0;
    if (!(current - previous >= kProgressStep)) return;
    if (program_ == OrlaProgram::Creator) {
        const int whole = static_cast<int>(current);
        // The creator posts only when the whole percent changes, yet lastWholePercent_ and
        // reported_ advance on every step past the threshold.
        if (whole != lastWholePercent_) PostProgress(current, previous);
        lastWholePercent_ = whole;
    } else {
        PostProgress(current, previous);
    }
    reported_ = transferred;
}

void OrlaFileCopier::PostProgress(double current, double previous) {
    window_.Post({MSG_COPY_PROGRESS,
                  static_cast<std::intptr_t>(current * 100.0),
                  static_cast<std::intptr_t>(previous * 100.0),
                  {}});
}
