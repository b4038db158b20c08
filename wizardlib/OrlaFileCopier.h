// One copy job: the files of a source pattern into a destination folder, with progress posted to a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OrlaProgram.h"
#include "platform/Messages.h"

class OrlaFileCopier {
  public:
    // sourcePattern: a path whose last component may hold wildcards (E:\PRELOAD\*.WIM); destinationFolder
    // normally ends in a backslash; recurse 1 descends into subfolders. The program chooses the progress
    // rate: the creator posts at most one progress message per whole percent.
    OrlaFileCopier(orla::MessageTarget& window, std::string sourcePattern, std::string destinationFolder,
                   int recurse, OrlaProgram program);

    // Runs the job on a worker thread of its own, which deletes the job when it ends. The owner learns the
    // outcome from the messages only; the window must outlive the thread, so the owner joins it at exit
    // (a thread dropped unjoined would end the program).
    [[nodiscard]] static std::thread Start(std::unique_ptr<OrlaFileCopier> job);

    // The job on the calling thread: MSG_COPY_NOSPACE when the destination volume is too small, otherwise
    // every file copied (asking to retry a failed one until it succeeds), then MSG_COPY_PROGRESS 10000,
    // 10000 and MSG_COPY_DONE. A retry question answered Cancel (the unattended prompt does so after a few
    // automatic retries) ends the job instead: the failure goes to the log (MSG_LOG_TEXT) and MSG_COPY_FAILED
    // carries the same text; nothing more is copied.
    void Run();

    const std::vector<std::string>& SourceFiles() const { return sourceFiles_; }
    const std::vector<std::string>& DestinationFiles() const { return destinationFiles_; }

  private:
    void Enumerate(const std::string& pattern);
    // False when the copy failed and no retry was confirmed; the failure is posted.
    bool CopyOne(const std::string& source, const std::string& destination);
    void OnProgress(std::uint64_t transferred);
    void PostProgress(double current, double previous);

    orla::MessageTarget& window_;
    OrlaProgram program_;
    std::vector<std::string> sourceFiles_;
    std::vector<std::string> destinationFiles_;
    std::string sourcePattern_;
    std::string destinationFolder_;
    int recurse_;
    // Byte counts of the job: total, completed files, current file at the last progress message.
    std::uint64_t total_ = 0;
    std::uint64_t transferred_ = 0;
    std::uint64_t reported_ = 0;
    int lastWholePercent_ = 0;  // creator: the whole percent when the threshold was last passed
};
