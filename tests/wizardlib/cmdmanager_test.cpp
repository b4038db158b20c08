// The command manager: phases run on the caller's thread or a worker, and what they post.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/wizardlib/CommandMachine.h"
#include "wizardlib/OrlaCmdManager.h"

namespace orla {
namespace {

using test::CommandMachineTest;
using test::WriteFile;

// Records what is posted, as the window would receive it. A test waits here for the phase ends, as the
// flow does; the first post whose text starts with holdAt (if given) waits until released, so that a
// test acts while the worker stands at a known point of its phase. The time limits only guard against a
// hang.
class PhaseOwner : public MessageTarget {
  public:
    explicit PhaseOwner(std::string holdAt = {}) : holdAt_(std::move(holdAt)) {}

    // Runs on whichever thread posts: the worker for StartPhase, the caller for RunCommands. The
    // order matters: the phase end is counted and the message stored before waiters are woken, and
    // the waiters are woken before this post blocks, so a test in WaitUntilHeld sees the held
    // message already in Messages(). The wait gives up the mutex, so Release can take it.
    void Post(Message message) override {
        std::unique_lock lock(mutex_);
        // rfind from position 0 is a prefix test. The !held_ term limits holding to the first
        // matching post in the owner's life, and an empty holdAt_ never holds.
        const bool hold = !holdAt_.empty() && !held_ && message.text.rfind(holdAt_, 0) == 0;
        if (message.id == MSG_PHASE_DONE) ++phaseEnds_;
        messages_.push_back(std::move(message));
        // held_ stays true after Release, so later matching posts pass straight through.
        held_ = held_ || hold;
        changed_.notify_all();
        if (hold) changed_.wait(lock, [this] { return released_; });
    }

    // Returns false if nothing has been held within the one-minute limit; callers ASSERT on it.
    bool WaitUntilHeld() {
        return WaitFor([this] { return held_; });
    }
    // The count runs over the owner's whole life. Two phases started against one owner reach 2.
    bool WaitForPhaseEnds(int count) {
        return WaitFor([this, count] { return phaseEnds_ >= count; });
    }

    // released_ is never reset. One Release frees the single hold for good.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    // Returns a copy taken under the lock, so the caller can inspect it while the worker may still
    // be posting.
    std::vector<Message> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    template <typename Predicate>
    bool WaitFor(Predicate done) {
        std::unique_lock lock(mutex_);
        // wait_for with a predicate returns the predicate's final value, so a timeout yields false
        // rather than throwing.
        return changed_.wait_for(lock, std::chrono::minutes(1), done);
    }

    const std::string holdAt_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    int phaseEnds_ = 0;
    std::vector<Message> messages_;
};

class CmdManagerTest : public CommandMachineTest {
  protected:
    // Defaults to the restore program and the fixture's program folder. Passing a folder without
    // the redirector, as X:\Empty, makes every command fail to start.
    static OrlaCmdManagerOptions Options(bool creator = false, const char* folder = kProgramFolder) {
        return OrlaCmdManagerOptions{creator, folder};
    }
    // The parameters are the fixture's output script for kEmit: the escapes and "count*text"
    // repeats seen below.
    static std::unique_ptr<OrlaCommand> Emit(int phase, const std::string& parameters) {
        return std::make_unique<OrlaCommand>(phase, kEmit, parameters);
    }
    // What one phase of emitting commands started with StartPhase posts up to its end.
    static std::vector<std::string> WorkerPhase(int phase, const std::vector<std::string>& emitted,
                                                const OrlaCmdManagerOptions& options = Options()) {
        // The owner is declared before the manager, so it outlives the manager and every post
        // during the manager's teardown still finds it.
        PhaseOwner owner;
        OrlaCmdManager manager(&owner, options);
        manager.SetPhaseId(phase);
        for (const std::string& parameters : emitted) manager.AddCommand(Emit(phase, parameters));
        manager.StartPhase();
        // This is EXPECT rather than ASSERT because ASSERT cannot be used in a function returning
        // a value. A timeout still lets the partial messages through to the comparison.
        EXPECT_TRUE(owner.WaitForPhaseEnds(1));
        return Describe(owner.Messages());
    }
};

TEST_F(CmdManagerTest, AThreeCommandPhasePostsTextOutputAndPhaseLineForEachThenItsEnd) {
    PhaseOwner owner;
    OrlaCmdManager manager(&owner, Options());
    manager.SetPhaseId(5207);
    manager.AddCommand(Emit(5207, R"(one\n)"));
    // A command without parameters still posts its command line with the separating blank, and it
    // emits nothing.
    manager.AddCommand(std::make_unique<OrlaCommand>(5207, kEmit));
    manager.AddCommand(Emit(5207, R"(three\r\nthree\x20b\r\n)"));
    manager.StartPhase();
    ASSERT_TRUE(owner.WaitForPhaseEnds(1));
    // Per command the expected order is: command line (id 0), its output under the command's phase
    // id, then the phase line. DONE comes only after the last command.
    // R"(three\r\nthree\x20b\r\n)" yields four lines, because each CR LF gives a line and an empty
    // one.
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{
                  R"(LOG 0 X:\Tools\Emit.exe one\n)", "LOG 5207 one\r\n", "LOG 0 Vantor Phase 5207",
                  R"(LOG 0 X:\Tools\Emit.exe )", "LOG 0 Vantor Phase 5207",
                  R"(LOG 0 X:\Tools\Emit.exe three\r\nthree\x20b\r\n)", "LOG 5207 three\r\n", "LOG 5207 \r\n",
                  "LOG 5207 three b\r\n", "LOG 5207 \r\n", "LOG 0 Vantor Phase 5207", "DONE 5207"}));
}

// MessageRecorder is enough here because nothing is waited for. The output keeps the command's own
// id 5207, while the phase line carries the manager's current id 5208.
TEST_F(CmdManagerTest, RunCommandsRunsOnTheCallersThreadWithTheCurrentPhaseIdInThePhaseLine) {
    MessageRecorder owner;
    OrlaCmdManager manager(&owner, Options());
    manager.SetPhaseId(5208);
    manager.AddCommand(Emit(5207, R"(out\n)"));
    manager.RunCommands();
    // Returned means done: everything is posted, and no phase end for a phase run in place.
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{R"(LOG 0 X:\Tools\Emit.exe out\n)", "LOG 5207 out\r\n",
                                        "LOG 0 Vantor Phase 5208"}));
    owner.Clear();
    // The second run posts nothing at all, not even a phase line.
    manager.RunCommands();  // the queue was emptied
    EXPECT_TRUE(owner.Messages().empty());
}

// Even with an empty queue the worker posts DONE, so a flow waiting for it cannot hang.
TEST_F(CmdManagerTest, AnEmptyPhaseOnAWorkerStillEnds) {
    EXPECT_EQ(WorkerPhase(5214, {}), std::vector<std::string>{"DONE 5214"});
}

TEST_F(CmdManagerTest, APhaseKeepsTheIdItStartedWithWhenTheNextIsSetMeanwhile) {
    // The first post starting with the program path is the first command's command line, so the
    // worker stops before the command even runs.
    PhaseOwner owner(kEmit);  // the text of the first command
    {
        OrlaCmdManager manager(&owner, Options());
        manager.SetPhaseId(5207);
        manager.AddCommand(Emit(5207, R"(a\n)"));
        manager.StartPhase();
        // The worker is now blocked inside the first phase. The id changed next is read by the
        // second StartPhase only.
        ASSERT_TRUE(owner.WaitUntilHeld());
        manager.SetPhaseId(5208);  // while the first phase runs
        owner.Release();
        // No wait follows. The checks after the block expect both DONE posts, the first still
        // tagged 5207, once the manager has been destroyed.
        manager.StartPhase();
    }
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{R"(LOG 0 X:\Tools\Emit.exe a\n)", "LOG 5207 a\r\n",
                                        "LOG 0 Vantor Phase 5207", "DONE 5207", "DONE 5208"}));
}

TEST_F(CmdManagerTest, DiscardedCommandsDoNotRunWhileTheRunningOneFinishes) {
    // The script leaves a folder named ran behind, so whether it ran can be seen on disk.
    WriteFile(Host("drives/X/Scripts/mark.cmd"), "@MKDIR X:\\Scripts\\ran\r\n");
    // The first phase line is posted after the first command has ended and while mark.cmd is still
    // queued, which is the moment to discard.
    PhaseOwner owner("Vantor Phase");  // the first command has ended, the second is queued
    {
        OrlaCmdManager manager(&owner, Options());
        manager.SetPhaseId(5210);
        manager.AddCommand(Emit(5210, R"(a\n)"));
        manager.AddCommand(std::make_unique<OrlaCommand>(5210, R"(X:\Scripts\mark.cmd)"));
        manager.StartPhase();
        ASSERT_TRUE(owner.WaitUntilHeld());
        manager.DiscardQueuedCommands();
        owner.Release();
    }
    // The discarded phase still ends with DONE. Nothing from mark.cmd appears.
    EXPECT_EQ(Describe(owner.Messages()),
              (std::vector<std::string>{R"(LOG 0 X:\Tools\Emit.exe a\n)", "LOG 5210 a\r\n",
                                        "LOG 0 Vantor Phase 5210", "DONE 5210"}));
    EXPECT_FALSE(std::filesystem::exists(Host("drives/X/Scripts/ran")));
}

TEST_F(CmdManagerTest, WithoutOwnerCommandsRunAndNothingIsPosted) {
    WriteFile(Host("drives/X/Scripts/mark.cmd"), "@MKDIR X:\\Scripts\\ran\r\n");
    {
        // A null owner means output is read and dropped. The 30000 lines below must still be
        // drained for the child to finish, and the StartPhase on the emptied queue must return
        // too.
        OrlaCmdManager manager(nullptr, Options());
        manager.SetPhaseId(5201);
        manager.AddCommand(Emit(5201, R"(30000*discarded\r\n)"));
        manager.AddCommand(std::make_unique<OrlaCommand>(5201, R"(X:\Scripts\mark.cmd)"));
        manager.RunCommands();
        manager.StartPhase();
    }
    EXPECT_TRUE(std::filesystem::is_directory(Host("drives/X/Scripts/ran")));
    // Nothing failed, so nothing was prompted.
    EXPECT_TRUE(prompts_->Texts().empty());
}

TEST_F(CmdManagerTest, ACommandThatCannotStartIsShownAndThePhaseGoesOn) {
    // Each failed start still posts the command line and the phase line, and the phase reaches
    // DONE.
    EXPECT_EQ(
        WorkerPhase(5209, {"a", "b"}, Options(false, R"(X:\Empty)")),
        (std::vector<std::string>{R"(LOG 0 X:\Tools\Emit.exe a)", "LOG 0 Vantor Phase 5209",
                                  R"(LOG 0 X:\Tools\Emit.exe b)", "LOG 0 Vantor Phase 5209", "DONE 5209"}));
    // Each prompt shows the whole redirector line: redirector, blank, program, blank, then the
    // stored parameters, which start with their own blank. That is why "a" appears as "Emit.exe
    // a" with two blanks.
    EXPECT_EQ(prompts_->Texts(), (std::vector<std::string>{R"(X:\Empty\Redir.exe X:\Tools\Emit.exe  a)",
                                                           R"(X:\Empty\Redir.exe X:\Tools\Emit.exe  b)"}));
}

TEST_F(CmdManagerTest, TheCreatorsPhaseEndsWithTheErrorPhaseWhenTheFlagFileExists) {
    struct Case {
        bool creator;
        bool flag;
        int done;
    };
    // Only the creator with the flag present ends on kScriptErrorPhase. Either condition alone
    // keeps the phase's own id 5231.
    for (const Case& c :
         {Case{true, true, kScriptErrorPhase}, Case{true, false, 5231}, Case{false, true, 5231}}) {
        // The flag is removed first so that one case's file does not leak into the next. remove on
        // a missing file just returns false.
        std::filesystem::remove(Host("drives/X/Kit/01Error.FLG"));
        if (c.flag) WriteFile(Host("drives/X/Kit/01Error.FLG"), "");
        const std::vector<std::string> posted = WorkerPhase(5231, {R"(x\n)"}, Options(c.creator));
        // This ASSERT guards the back() call below against an empty vector.
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back(), "DONE " + std::to_string(c.done))
            << "creator " << c.creator << ", flag " << c.flag;
    }
}

TEST_F(CmdManagerTest, AShellPhaseRunsTheScriptAndPostsOnlyItsEnd) {
    // The flag here is spelled in lower case, unlike 01Error.FLG above.
    WriteFile(Host("drives/X/Kit/01error.flg"), "");  // not looked at by a shell phase
    WriteFile(Host("drives/X/Scripts/Update Boot.cmd"),
              "@ECHO not relayed\r\n@MKDIR X:\\Scripts\\updated\r\n");
    MessageRecorder owner;
    {
        OrlaCmdManager manager(&owner, Options(true));
        manager.SetPhaseId(5233);
        manager.SetShellScript(R"(X:\Scripts\Update Boot.cmd)");
        manager.StartShellPhase();
    }
    // The script's ECHO output, command line and phase line are all absent. Only the end is
    // posted.
    EXPECT_EQ(Describe(owner.Messages()), std::vector<std::string>{"DONE 5233"});
    EXPECT_TRUE(std::filesystem::is_directory(Host("drives/X/Scripts/updated")));
}

TEST_F(CmdManagerTest, ExecuteFileWaitsForTheStartedProgramAndReportsWhatCannotStart) {
    WriteFile(Host("drives/X/Scripts/mark.cmd"), "@MKDIR %1\r\n");
    // With true as the last argument, the folder exists as soon as the call returns. A script that
    // cannot be found returns false instead.
    EXPECT_TRUE(OrlaCmdManager::ExecuteFile(R"(X:\Scripts\mark.cmd)", R"(X:\Scripts\made)", true));
    EXPECT_TRUE(std::filesystem::is_directory(Host("drives/X/Scripts/made")));
    // A quoted path with a blank inside the parameters reaches cmd.exe intact.
    EXPECT_TRUE(OrlaCmdManager::ExecuteFile("Cmd.exe", R"(/c MKDIR "X:\Scripts\with blank")", true));
    EXPECT_TRUE(std::filesystem::is_directory(Host("drives/X/Scripts/with blank")));
    EXPECT_FALSE(OrlaCmdManager::ExecuteFile(R"(X:\Scripts\missing.cmd)", "", true));
}

}  // namespace
}  // namespace orla
