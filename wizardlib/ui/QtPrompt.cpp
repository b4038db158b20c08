/*
 * Shows prompt boxes as Qt message boxes on the UI thread and hands their answers back to the
 * calling thread. A call on the UI thread runs the box directly; a call from a worker queues the
 * box to the application object and waits on the shared State's condition variable until the
 * answer is stored or Close sets closed. After Close, every question skips its box and returns the
 * cancel answer of its buttons, reported on stderr.
 */
#include "QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace orla::ui {

namespace {

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case PromptButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached by any value the switch does not list.
    return QMessageBox::Ok;
}

PromptAnswer AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Retry:
            return PromptAnswer::Retry;
        case QMessageBox::Cancel:
            return PromptAnswer::Cancel;
        default:
            // Every other button result, Ok included, counts as Ok.
            return PromptAnswer::Ok;
    }
}

// What a box answers when it is closed without a choice.
PromptAnswer CancelAnswerOf(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel:
        case PromptButtons::RetryCancel:
            return PromptAnswer::Cancel;
    }
    return PromptAnswer::Cancel;
}

PromptAnswer ShowBox(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) {
    // Only the exclamation icon shows one; every other icon shows none.
    QMessageBox box(icon == PromptIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text), ButtonsOf(buttons),
                    QApplication::activeWindow());
    box.setAccessibleName(QStringLiteral("message box"));
    return AnswerOf(box.exec());
}

PromptAnswer Unshown(const std::string& text, PromptButtons buttons) {
    std::fprintf(stderr,
                 "The window is closing: the message box \"%s\" is not shown; it gets its cancel answer.\n",
                 text.c_str());
    return CancelAnswerOf(buttons);
}

}  // namespace

struct QtPrompt::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
};

QtPrompt::QtPrompt() : state_(std::make_shared<State>()) {}

PromptAnswer QtPrompt::Show(const std::string& text, const std::string& caption, PromptButtons buttons) {
    return ShowWithIcon(text, caption, buttons, PromptIcon::None);
}

PromptAnswer QtPrompt::ShowWithIcon(const std::string& text, const std::string& caption,
                                    PromptButtons buttons, PromptIcon icon) {
    struct Question {
        bool answered = false;
        PromptAnswer answer = PromptAnswer::Ok;
    };
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return Unshown(text, buttons);
    }
    // On the UI thread the box runs directly: a queued call would never run while that thread
    // blocks here.
    if (QThread::currentThread() == qApp->thread()) return ShowBox(text, caption, buttons, icon);
    // Not a blocking queued call: the worker must be able to stop waiting when the window closes, even
    // while the UI thread waits for it.
    auto question = std::make_shared<Question>();
    QMetaObject::invokeMethod(
        qApp,
        [state = state_, question, text, caption, buttons, icon] {
            {
                std::lock_guard lock(state->mutex);
                // Closed before the UI thread got to it: no box is shown, and the waiting worker
                // is already released.
                if (state->closed) return;
            }
            const PromptAnswer answer = ShowBox(text, caption, buttons, icon);
            std::lock_guard lock(state->mutex);
            question->answer = answer;
            question->answered = true;
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state_->mutex);
    // The predicate covers spurious wakeups and a notify that came before the wait began.
    state_->changed.wait(lock, [&] { return question->answered || state_->closed; });
    if (question->answered) return question->answer;
    // Unlocked so the stderr report does not hold up other questions or Close.
    lock.unlock();
    return Unshown(text, buttons);
}

void QtPrompt::Close() {
    std::lock_guard lock(state_->mutex);
    // Set under the lock, so a worker checking its predicate cannot miss it; notify_all releases
    // every waiting worker.
    state_->closed = true;
    state_->changed.notify_all();
}

}  // namespace orla::ui
