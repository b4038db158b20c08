/*
 * Gives the wizard pages their shared behaviour. The constructor sets a white palette and a
 * starting choice. Create builds the controls from a template, then calls PreInitDialog followed
 * by OnInitDialog. Texts given to SetItemText are only stored until OnInitDialog writes them into
 * the controls that exist, after it has styled the title and mirrored the children for the
 * language's direction. An event filter on the page and its controls swallows Enter, and
 * PostToParent sends messages to the main window's target when there is one.
 */
#include "OrlaContentDialog.h"

#include <QKeyEvent>
#include <QLabel>

#include "ControlFactory.h"
#include "DlgFontLayout.h"
#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaResStrManager.h"

namespace orla::ui {

namespace {

const QColor kTitleColour(0, 102, 153);

}  // namespace

OrlaContentDialog::OrlaContentDialog(int titleId, int templateId, PageEnvironment environment,
                                     QWidget* parent)
    : MessageDialog(parent),
      titleId_(titleId),
      templateId_(templateId),
      environment_(std::move(environment)),
      choice_(environment_.program == OrlaProgram::Creator ? 1 : -1) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::ButtonText, Qt::black);
    setPalette(white);
    // Without auto-fill, the palette's white window colour would not be painted behind the page.
    setAutoFillBackground(true);
}

void OrlaContentDialog::Create() {
    const DialogTemplate& dialogTemplate = GetDialogTemplate(templateId_, environment_.program);
    // A page lives inside the main window; other templates are windows of their own.
    if (dialogTemplate.child) setWindowFlags(Qt::Widget);
    if (!dialogTemplate.caption.empty()) setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    CreateControls(this, dialogTemplate);
    // The filter goes on the page and on each control that exists at this point; controls added
    // later get none.
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    // The page stays hidden until its owner places and shows it.
    hide();
    // Subclasses queue their texts in PreInitDialog, so the texts are already in textMap_ when
    // OnInitDialog places them.
    PreInitDialog();
    OnInitDialog();
}

void OrlaContentDialog::OnInitDialog() {
    // A titleId_ of 0 means there is no title, and a title id with no matching control is skipped
    // too.
    if (QWidget* title = Control(titleId_); title && titleId_ != 0) {
        QFont font = this->font();
        font.setPixelSize(font.pixelSize() + 4);
        font.setWeight(QFont::Medium);
        title->setFont(font);
        QPalette blue = title->palette();
        blue.setColor(QPalette::WindowText, kTitleColour);
        title->setPalette(blue);
    }
    // Ids without a control are skipped, and because the map is ordered, lower ids are written
    // first.
    for (const auto& [id, text] : textMap_)
        if (QWidget* control = Control(id)) SetControlText(control, QString::fromStdString(text));
    // The direction comes from the text manager's current language, not from a value fixed at
    // construction.
    MirrorForDirection(OrlaLangInfo::ClassifyLanguage(Texts().GetLanguage()));
}

void OrlaContentDialog::MirrorForDirection(int direction) {
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (direction == OrlaLangInfo::kRightToLeft) {
        // Each direct child's x is mirrored across the page width. A child spanning 10 to 109 on a
        // page 468 wide moves to x 468 − 109 − 1 = 358, which keeps it 10 pixels from the right
        // edge.
        for (QWidget* child : children) child->move(width() - child->geometry().right() - 1, child->y());
    }
    // The layout direction is set on every direct child in both cases; positions are moved only
    // for right-to-left.
    for (QWidget* child : children) SetRightToLeft(child, direction == OrlaLangInfo::kRightToLeft);
}

void SetRightToLeft(QWidget* control, bool rightToLeft) {
    const Qt::LayoutDirection wanted = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    // WA_SetLayoutDirection marks a direction that was set explicitly. An inherited direction that
    // already matches is still set, so the control stops following its parent.
    if (control->layoutDirection() == wanted && control->testAttribute(Qt::WA_SetLayoutDirection)) return;
    control->setLayoutDirection(wanted);
    control->update();
}

void OrlaContentDialog::SetItemText(int id, const std::string& text) { textMap_[id] = text; }

QWidget* OrlaContentDialog::Control(int id) const { return FindControl(this, id); }

std::string OrlaContentDialog::Text(int item) const { return environment_.texts->GetText(item); }

void OrlaContentDialog::PostToParent(unsigned id, std::intptr_t wParam, std::intptr_t lParam) const {
    // When there is no target, the message is dropped.
    if (environment_.parentTarget) environment_.parentTarget->Post(Message{id, wParam, lParam, {}});
}

bool OrlaContentDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter never presses a default button or closes a page, whichever control has the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true stops the key here; key releases and all other keys go on as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return MessageDialog::eventFilter(watched, event);
}

}  // namespace orla::ui
