// Builds a dialog's controls from its template and finds them again by their numeric ids.
#pragma once

#include <QString>
#include <QWidget>

#include "DialogTemplate.h"

namespace orla::ui {

// Gives the dialog the template font and size and creates every control of the template, in order,
// placed in pixels converted from its dialog units. Every control carries its id and an accessible name.
void CreateControls(QWidget* dialog, const DialogTemplate& dialogTemplate);

// The id a control was created with; kNoControlId for any other widget.
int ControlId(const QWidget* control);
// The first direct child of the dialog with the id; null when there is none.
QWidget* FindControl(const QWidget* dialog, int id);
// The first child with the id after the child previous (from the first child when previous is null).
QWidget* FindControlAfter(const QWidget* dialog, int id, const QWidget* previous);

// Sets a control's text (static, button, text view); its accessible name follows the text, or names the
// control's role while the text is empty.
void SetControlText(QWidget* control, const QString& text);
QString ControlText(const QWidget* control);

}  // namespace orla::ui
