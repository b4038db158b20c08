#include "OrlaLogDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "ControlFactory.h"
#include "platform/Prompt.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::ui {

OrlaLogDlg::OrlaLogDlg(QWidget* parent) : MessageDialog(parent) {
    setWindowFlags(Qt::Tool);
    const DialogTemplate& dialogTemplate = GetDialogTemplate(148, OrlaProgram::Restore);
    setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    CreateControls(this, dialogTemplate);
    view_ = static_cast<QPlainTextEdit*>(FindControl(this, 1037));
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are only ever appended: an undo history would grow with every one of them.
    view_->setUndoRedoEnabled(false);
    connect(static_cast<QPushButton*>(FindControl(this, 1038)), &QPushButton::clicked, this, &QWidget::hide);
    Layout();
    hide();
}

std::string OrlaLogDlg::GetLogText() const { return view_->toPlainText().toStdString(); }

void OrlaLogDlg::OnMessage(const Message& message) {
    if (message.id == MSG_LOG_WINDOW_TEXT) Append(message.text);
}

void OrlaLogDlg::Append(const std::string& text) {
    SleepFor(std::chrono::milliseconds(20));
    QTextCursor end = view_->textCursor();
    end.movePosition(QTextCursor::End);
    const bool hasBreak = !text.empty() && text.back() == '\n';
    end.insertText(QString::fromStdString(hasBreak ? text : text + "\n"));
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

void OrlaLogDlg::resizeEvent(QResizeEvent* event) {
    MessageDialog::resizeEvent(event);
    Layout();
}

void OrlaLogDlg::showEvent(QShowEvent* event) {
    MessageDialog::showEvent(event);
    // The frame exists only once the window is shown: the distances to it are known from here on.
    Layout();
}

void OrlaLogDlg::Layout() {
    // Distances from the window's edges to its client area: the border and the caption.
    const QRect window = frameGeometry();
    const int bx = geometry().x() - window.x();
    const int by = geometry().y() - window.y();
    const int width = window.width() - 2 * bx - 10;
    view_->setGeometry(bx, 0, width, window.height() - 60);
    FindControl(this, 1038)->setGeometry(bx, window.height() - by - 35, width, 30);
}

}  // namespace orla::ui
