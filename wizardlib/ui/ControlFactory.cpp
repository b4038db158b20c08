/*
 * Creates the Qt widgets of a dialog template and tags each with two dynamic properties, its
 * template id and a role name, which the lookups here rely on. CreateControls sets the template
 * font, sizes the dialog from dialog units and adds one widget per template entry as a direct
 * child, in template order. ControlId, FindControl and FindControlAfter read the id property back
 * among the dialog's direct children, and SetControlText and ControlText handle the widget types
 * that carry text, with the role as accessible name while there is none.
 */
#include "ControlFactory.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Artwork.h"
#include "DlgFontLayout.h"
#include "JButton.h"
#include "JProgressCtrl.h"

namespace orla::ui {

namespace {

// Set on every created control; a child without the id property is not counted as a control by the
// lookups.
constexpr const char* kIdProperty = "orlaControlId";
constexpr const char* kRoleProperty = "orlaControlRole";

// The role is what the accessible name falls back to while a control has no text, e.g. an empty
// radio button is named "radio button".
const char* RoleOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::CenteredStatic:
            return "text";
        case ControlKind::Radio:
            return "radio button";
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
            return "button";
        case ControlKind::Bitmap:
            return "picture";
        case ControlKind::ProgressBar:
            return "progress bar";
        case ControlKind::RichEdit:
            return "log text";
        case ControlKind::ListBox:
            return "list";
        case ControlKind::ComboBox:
            return "drop-down list";
    }
    return "control";
}

// Each kind maps to a stock Qt widget except the three navigation buttons and the progress bar;
// the caller does placing, tagging and text. Every widget is parented to the dialog, which owns
// it.
QWidget* MakeControl(const ControlTemplate& item, QWidget* parent) {
    switch (item.kind) {
        case ControlKind::Static:
        case ControlKind::CenteredStatic: {
            auto* label = new QLabel(parent);
            label->setWordWrap(true);
            label->setAlignment(item.kind == ControlKind::CenteredStatic ? Qt::AlignHCenter | Qt::AlignTop
                                                                         : Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Radio:
            return new QRadioButton(parent);
        case ControlKind::PushButton:
            // The main window's navigation buttons are owner-drawn; every other push button is plain.
            if (item.id == 1004 || item.id == 1005 || item.id == 1009) return new JButton(parent);
            return new QPushButton(parent);
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(parent);
            button->setDefault(true);
            return button;
        }
        case ControlKind::Bitmap: {
            auto* picture = new QLabel(parent);
            // A resource of 0 leaves an empty label, whose mark is set later through its id.
            if (item.resource) picture->setPixmap(QPixmap::fromImage(LoadArtwork(item.resource)));
            return picture;
        }
        case ControlKind::ProgressBar:
            return new JProgressCtrl(parent);
        case ControlKind::RichEdit: {
            auto* text = new QPlainTextEdit(parent);
            text->setReadOnly(true);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return text;
        }
        case ControlKind::ListBox:
            return new QListWidget(parent);
        case ControlKind::ComboBox:
            return new QComboBox(parent);
    }
    return new QWidget(parent);
}

}  // namespace

void CreateControls(QWidget* dialog, const DialogTemplate& dialogTemplate) {
    const QFont font = TemplateFont(dialogTemplate.pointSize);
    dialog->setFont(font);
    const DialogBaseUnits units = MeasureBaseUnits(font);
    // Only the size comes from the conversion; the dialog's position is not set here.
    dialog->resize(DialogUnitsToPixels(0, 0, dialogTemplate.width, dialogTemplate.height, units).size());
    // A disabled dialog disables its children too, so nothing on it takes focus or mouse input.
    if (!dialogTemplate.enabled) dialog->setEnabled(false);
    for (const ControlTemplate& item : dialogTemplate.controls) {
        QWidget* control = MakeControl(item, dialog);
        control->setProperty(kIdProperty, item.id);
        // The role must be set before SetControlText below, which reads it for the accessible name
        // of a control with empty text.
        control->setProperty(kRoleProperty, QString::fromLatin1(RoleOf(item.kind)));
        QRect place = DialogUnitsToPixels(item.x, item.y, item.width, item.height, units);
        // A drop-down list's template height includes its open list; closed it is one line high.
        if (item.kind == ControlKind::ComboBox) place.setHeight(control->sizeHint().height());
        control->setGeometry(place);
        SetControlText(control, QString::fromStdString(item.text));
    }
}

int ControlId(const QWidget* control) {
    const QVariant id = control->property(kIdProperty);
    // Controls created with kNoControlId store that value, so they and untagged widgets both
    // report it.
    return id.isValid() ? id.toInt() : kNoControlId;
}

QWidget* FindControl(const QWidget* dialog, int id) { return FindControlAfter(dialog, id, nullptr); }

// Walks the direct children in creation order, skipping widgets without an id; once previous is
// passed, the next child with the id is returned, so calling again with the last result steps
// through duplicate ids. A previous that is no tagged child of the dialog means the search never
// starts and null comes back.
QWidget* FindControlAfter(const QWidget* dialog, int id, const QWidget* previous) {
    bool searching = previous == nullptr;
    for (QObject* child : dialog->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->property(kIdProperty).isValid()) continue;
        if (searching && ControlId(widget) == id) return widget;
        if (widget == previous) searching = true;
    }
    return nullptr;
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // QLabel::setText replaces a pixmap, so a picture keeps its image and only its accessible
        // name changes.
        if (label->pixmap().isNull()) label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(text);
    }
    // Runs for every widget, including lists, drop-down lists and progress bars whose content is
    // not touched above.
    control->setAccessibleName(text.isEmpty() ? control->property(kRoleProperty).toString() : text);
}

// Any widget other than a label, button or plain text view gives empty text, whatever its
// accessible name.
QString ControlText(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) return edit->toPlainText();
    return {};
}

}  // namespace orla::ui
