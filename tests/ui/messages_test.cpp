// Posted messages cross threads as Qt events, in order and with their text; the prompt blocks a worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <map>
#include <thread>

#include "UiTestSupport.h"
#include "wizardlib/ui/QtMessageTarget.h"
#include "wizardlib/ui/QtPrompt.h"

using orla::Message;
using orla::test::MessageSink;
using orla::test::ProcessEventsUntil;
using orla::test::ProcessPostedEvents;

// Checks that messages posted to a QtMessageTarget from worker threads reach its sink only when
// the UI thread processes posted events, each thread's in posting order and with its text, and
// that Detach stops later posts. It also checks that QtPrompt blocks a worker until the modal box
// is answered on the UI thread, and that once closed it answers every button set at once without
// showing a box. ProcessPostedEvents and ProcessEventsUntil from UiTestSupport drive the event
// loop, so nothing reaches the sink or the box until this thread runs them.
TEST(PostedMessages, EveryThreadsMessagesArriveInPostingOrderWithTheirTexts) {
    MessageSink sink;
    orla::ui::QtMessageTarget target(&sink);
    constexpr int kPerThread = 200;
    // Each message carries its thread number in wParam and its sequence index in lParam, so the
    // checks below can rebuild each thread's order however the two threads interleave.
    auto poster = [&](int thread) {
        for (int i = 0; i < kPerThread; ++i)
            target.Post(Message{7000, thread, i, "line " + std::to_string(thread) + "/" + std::to_string(i)});
    };
    std::thread first(poster, 1), second(poster, 2);
    first.join();
    second.join();
    // Both threads are joined first, so all 400 posts are queued before any is delivered on this
    // thread.
    ProcessPostedEvents();

    ASSERT_EQ(sink.received.size(), 2u * kPerThread);
    // Maps a thread number to the lParam expected next; operator[] starts an unseen thread at 0,
    // so each thread's arrivals must read 0, 1, … 199.
    std::map<std::intptr_t, std::intptr_t> next;
    for (const Message& message : sink.received) {
        EXPECT_EQ(message.id, 7000u);
        // Only order within one thread is checked; messages of the two threads may interleave
        // freely.
        EXPECT_EQ(message.lParam, next[message.wParam]++) << "messages of one thread overtook each other";
        EXPECT_EQ(message.text,
                  "line " + std::to_string(message.wParam) + "/" + std::to_string(message.lParam));
    }
}

TEST(PostedMessages, ADetachedTargetDropsLaterPosts) {
    MessageSink sink;
    orla::ui::QtMessageTarget target(&sink);
    target.Post(Message{5200, 5207, 0, {}});
    // The first post is still queued when Detach runs, yet it is expected to arrive, so Detach
    // drops posts made after it and leaves queued ones alone.
    target.Detach();
    target.Post(Message{5200, 5208, 0, {}});
    ProcessPostedEvents();
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0].wParam, 5207);
}

TEST(QtPromptTest, AWorkerWaitsForTheAnswerGivenOnTheUiThread) {
    orla::ui::QtPrompt prompt;
    // Atomic because the worker writes it while the timer slot on the UI thread reads it.
    std::atomic<bool> answered = false;
    orla::PromptAnswer answer = orla::PromptAnswer::Ok;
    std::thread worker([&] {
        answer = prompt.Show("Copy failed.", "Flarel", orla::PromptButtons::RetryCancel);
        answered = true;
    });
    // The box runs its own event loop: the answer is given from inside it, as a person would.
    QString shownText;
    bool workerWaited = false;
    QTimer answerer;
    // The slot polls because the box appears only once the worker's request is handled on the UI
    // thread; until then there is no modal widget and the slot returns.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownText = box->text();
        // Sampled before the click: if the worker had already returned, it would not have waited
        // for an answer.
        workerWaited = !answered;
        box->button(QMessageBox::Retry)->click();
        // Stopping keeps the slot from answering anything after this one box.
        answerer.stop();
    });
    answerer.start(5);
    // Running events here lets the worker's request open the box; the box's own loop then keeps
    // the timer firing.
    ASSERT_TRUE(ProcessEventsUntil([&] { return answered.load(); }));
    worker.join();
    EXPECT_EQ(shownText, "Copy failed.");
    EXPECT_TRUE(workerWaited) << "the worker went on before the box was answered";
    EXPECT_EQ(answer, orla::PromptAnswer::Retry);
}

TEST(QtPromptTest, OnceClosedEveryQuestionGetsItsCancelAnswerUnshown) {
    orla::ui::QtPrompt prompt;
    prompt.Close();
    // Each expected answer is the refusing one for its buttons: Cancel where offered, No for
    // YesNo, and Ok when Ok is the only button.
    const std::pair<orla::PromptButtons, orla::PromptAnswer> cases[] = {
        {orla::PromptButtons::Ok, orla::PromptAnswer::Ok},
        {orla::PromptButtons::OkCancel, orla::PromptAnswer::Cancel},
        {orla::PromptButtons::YesNo, orla::PromptAnswer::No},
        {orla::PromptButtons::YesNoCancel, orla::PromptAnswer::Cancel},
        {orla::PromptButtons::RetryCancel, orla::PromptAnswer::Cancel}};
    for (auto [buttons, expected] : cases) {
        // From a worker (nothing here processes the UI thread's events) and on the UI thread.
        orla::PromptAnswer fromWorker = orla::PromptAnswer::Retry;
        std::thread worker([&] { fromWorker = prompt.Show("Disc missing.", "Flarel", buttons); });
        // The join happens without processing any events, so a closed prompt must answer without
        // the UI thread.
        worker.join();
        EXPECT_EQ(fromWorker, expected);
        EXPECT_EQ(prompt.Show("Disc missing.", "Flarel", buttons), expected);
        ProcessPostedEvents();
        // No modal widget after processing events shows that neither call opened a box.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
