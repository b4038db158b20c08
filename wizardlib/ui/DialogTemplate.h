// Dialog templates as data: each control with its numeric id, position and size in dialog units.
#pragma once

#include <string>
#include <vector>

#include "wizardlib/OrlaProgram.h"

namespace orla::ui {

enum class ControlKind {
    Static,
    CenteredStatic,
    Radio,
    PushButton,
    DefaultPushButton,
    Bitmap,  // a picture from a resource number, or a mark set later (id given, resource 0)
    ProgressBar,
    RichEdit,
    ListBox,
    ComboBox,
};

constexpr int kNoControlId = -1;

struct ControlTemplate {
    ControlKind kind;
    int id;  // kNoControlId for a control nobody addresses
    int x, y, width, height;
    std::string text;  // the template's own text (button captions, labels)
    int resource = 0;  // the bitmap resource of a picture
};

struct DialogTemplate {
    int id;
    int width, height;
    int pointSize;  // the template font's size; the face stands in for the templates' 9-point sans
    std::string caption;
    bool child;    // a page inside the main window rather than a window of its own
    bool enabled;  // a disabled template takes neither focus nor mouse input
    std::vector<ControlTemplate> controls;
};

// The template of this number as the given program's resources state it; null for an unknown number.
const DialogTemplate* FindDialogTemplate(int id, OrlaProgram program);
// The same for a number the caller knows to exist (a missing one is a build fault and aborts).
const DialogTemplate& GetDialogTemplate(int id, OrlaProgram program);

}  // namespace orla::ui
