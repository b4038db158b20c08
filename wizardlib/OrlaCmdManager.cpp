/*
 * Queues commands under queueMutex_ and drains them one at a time through an OrlaCommandRunner,
 * either on the caller's thread or on the single worker thread that StartPhase and StartShellPhase
 * start. A worker phase captures phaseId_ (and the shell script) when it starts, and ends by
 * posting MSG_PHASE_DONE. The destructor empties the queue before joining, so a running phase
 * stops after its current command.
 */
#include "OrlaCmdManager.h"

#include "OrlaCommandRunner.h"
#include "OrlaMessages.h"
#include "OrlaPaths.h"
#include "platform/Files.h"
#include "platform/Process.h"

OrlaCmdManager::OrlaCmdManager(orla::MessageTarget* owner, OrlaCmdManagerOptions options)
    : owner_(owner), creator_(options.creator), programFolder_(std::move(options.programFolder)) {
    if (programFolder_.empty()) GetModuleFolder(programFolder_);
}

OrlaCmdManager::~OrlaCmdManager() {
    DiscardQueuedCommands();
    if (worker_.joinable()) worker_.join();
}

void OrlaCmdManager::AddCommand(std::unique_ptr<OrlaCommand> command) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(command));
}

void OrlaCmdManager::DiscardQueuedCommands() {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}

void OrlaCmdManager::RunCommands() { RunQueue(phaseId_); }

void OrlaCmdManager::RunQueue(int phaseId) {
    // One runner serves the whole drain; each command is added and run on its own, so the runner's
    // lists hold one entry at a time.
    OrlaCommandRunner runner(owner_, OrlaRunnerOptions{programFolder_, creator_});
    while (true) {
        std::unique_ptr<OrlaCommand> command;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty()) break;
            command = std::move(queue_.front());
            queue_.pop_front();
        }
        if (owner_)
            owner_->Post(
                orla::Message{MSG_LOG_TEXT, 0, 0, command->commandText + " " + command->parameterText});
        // Every command is a run of its own, so its phase log line follows its own output.
        runner.AddCommand(command->phaseId, command->commandText, command->parameterText);
        runner.Run();
        if (owner_)
            owner_->Post(orla::Message{MSG_LOG_TEXT, 0, 0, "Vantor Phase " + std::to_string(phaseId)});
    }
}

void OrlaCmdManager::StartPhase() {
    StartWorker([this, phaseId = phaseId_] {
        RunQueue(phaseId);
        // The flag file counts only for the creator and is checked after the queue is empty, so a
        // flag left by any command of the phase turns the phase id into kScriptErrorPhase.
        const bool scriptFailed = creator_ && orla::PathExists(programFolder_ + "\\01error.flg");
        PostPhaseDone(scriptFailed ? kScriptErrorPhase : phaseId);
    });
}

orla::Status OrlaCmdManager::ExecuteFile(std::string_view file, std::string_view parameters, bool hidden) {
    orla::Result<int> ended = orla::ShellExecuteAndWait(file, parameters, hidden);
    // Only whether the process could be started decides the status; its exit code is dropped.
    if (!ended) return ended.error();
    return orla::Ok();
}

void OrlaCmdManager::StartShellPhase() {
    StartWorker([this, script = shellScript_, phaseId = phaseId_] {
        ExecuteFile(script, "", true);
        PostPhaseDone(phaseId);
    });
}

void OrlaCmdManager::StartWorker(std::function<void()> work) {
    // The flow starts a phase only after the previous one has posted its end, so this wait is short; it
    // keeps one worker at a time and never drops a thread that still runs.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread(std::move(work));
}

void OrlaCmdManager::PostPhaseDone(int phaseId) {
    if (owner_) owner_->Post(orla::Message{MSG_PHASE_DONE, phaseId, 0, {}});
}
