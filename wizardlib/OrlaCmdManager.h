// Runs a phase's queued commands one after another, on the calling thread or on a worker thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "OrlaCommand.h"
#include "platform/Messages.h"
#include "platform/Result.h"

// The phase id a creator phase ends with when its scripts left the error flag file.
constexpr int kScriptErrorPhase = 5236;

struct OrlaCmdManagerOptions {
    // The media creator's copy: the redirector's path in double quotes, and a phase started with StartPhase
    // ends with kScriptErrorPhase when "01error.flg" lies in the program folder.
    bool creator = false;
    // Where Redir.exe and the error flag file are; empty: the folder of the running program.
    std::string programFolder;
};

class OrlaCmdManager {
  public:
    // owner may be null: the commands run and nothing is posted.
    explicit OrlaCmdManager(orla::MessageTarget* owner, OrlaCmdManagerOptions options = {});
    // Drops the queued commands and waits for the one running, so that the worker never outlives the
    // manager: closing a window mid-phase runs nothing more.
    ~OrlaCmdManager();
    OrlaCmdManager(const OrlaCmdManager&) = delete;
    OrlaCmdManager& operator=(const OrlaCmdManager&) = delete;

    // A phase takes the phase id when it starts; setting another meanwhile names the next phase only.
    void SetPhaseId(int phaseId) { phaseId_ = phaseId; }
    int PhaseId() const { return phaseId_; }
    // Where Redir.exe and the error flag file are looked for.
    const std::string& ProgramFolder() const { return programFolder_; }

    void AddCommand(std::unique_ptr<OrlaCommand> command);

    // Runs and empties the queue on the calling thread: before each command its text, after it the phase
    // log line "Vantor Phase <id>", its output lines in between.
    void RunCommands();

    // RunCommands on a worker thread, then MSG_PHASE_DONE with the phase id. Returns at once.
    void StartPhase();

    // Drops the commands not started yet; a running one finishes, and its phase ends as usual.
    void DiscardQueuedCommands();

    // Hands the file to the shell and waits for the process it starts. Fails when nothing could be started.
    static orla::Status ExecuteFile(std::string_view file, std::string_view parameters, bool hidden);

    // The script that StartShellPhase hands to the shell.
    void SetShellScript(std::string path) { shellScript_ = std::move(path); }

    // ExecuteFile(script, "", hidden) on a worker thread, then MSG_PHASE_DONE with the phase id; no output
    // is relayed and the error flag file is not looked at.
    void StartShellPhase();

  private:
    void RunQueue(int phaseId);
    void StartWorker(std::function<void()> work);
    void PostPhaseDone(int phaseId);

    orla::MessageTarget* owner_;
    bool creator_;
    std::string programFolder_;
    int phaseId_ = 0;  // the owner's thread only; workers get the value their phase started with
    std::mutex queueMutex_;
    std::deque<std::unique_ptr<OrlaCommand>> queue_;
    std::string shellScript_;
    std::thread worker_;
};
