#include "QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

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
            return PromptAnswer::Ok;
    }
}

PromptAnswer ShowBox(const std::string& text, const std::string& caption, PromptButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsOf(buttons), QApplication::activeWindow());
    box.setAccessibleName(QStringLiteral("message box"));
    return AnswerOf(box.exec());
}

}  // namespace

PromptAnswer QtPrompt::Show(const std::string& text, const std::string& caption, PromptButtons buttons) {
    if (QThread::currentThread() == qApp->thread()) return ShowBox(text, caption, buttons);
    PromptAnswer answer = PromptAnswer::Ok;
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowBox(text, caption, buttons); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace orla::ui
