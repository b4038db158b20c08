// The two wizards' dialog templates, as their resource scripts state them.
#include <cstdio>
#include <cstdlib>

#include "DialogTemplate.h"

namespace orla::ui {

namespace {

using K = ControlKind;

DialogTemplate MainWindow() {
    // Field order is id, width, height, point size, caption, child, enabled, controls; each
    // control is kind, id, x, y, width, height, text, resource. The main window holds only the
    // three navigation buttons, 55 by 14 dialog units each along y 271; pages are separate child
    // templates.
    return {136,
            434,
            290,
            9,
            "",
            false,
            true,
            {{K::PushButton, 1004, 240, 271, 55, 14, "", 0},
             {K::PushButton, 1005, 300, 271, 55, 14, "", 0},
             {K::PushButton, 1009, 362, 271, 55, 14, "", 0}}};
}

DialogTemplate ConfirmPage(OrlaProgram program) {
    // The programs share template 142 and differ only in positions and sizes, e.g. the first radio
    // button sits at (4, 127) for Creator and (1, 121) otherwise. The picture carries kNoControlId
    // and resource 141, so its image is loaded when it is created.
    const bool creator = program == OrlaProgram::Creator;
    return {142,
            262,
            172,
            9,
            "",
            true,
            true,
            {{K::Bitmap, kNoControlId, 0, creator ? 0 : 3, 33, 31, "", 141},
             {K::Static, 1012, 36, creator ? 12 : 15, 224, 14, "", 0},
             {K::Radio, 1015, creator ? 4 : 1, creator ? 127 : 121, 254, 10, "", 0},
             {K::Radio, 1016, creator ? 4 : 1, creator ? 142 : 136, 254, 10, "", 0},
             {K::Static, 1013, 1, 42, 260, creator ? 80 : 76, "", 0},
             {K::Static, 1014, 1, 160, 260, 8, "", 0}}};
}

DialogTemplate LanguagePage(OrlaProgram program) {
    // The radio buttons are listed as 1024, 1025, 1020, 1021, 1022; creation follows this order,
    // so the dialog's children come in it, not in id order.
    const bool creator = program == OrlaProgram::Creator;
    return {144,
            262,
            172,
            9,
            "",
            true,
            true,
            {{K::Static, 1019, 0, creator ? 0 : 18, 260, 12, "", 0},
             {K::Radio, 1024, 0, creator ? 15 : 31, 260, 10, "", 0},
             {K::Radio, 1025, 0, creator ? 33 : 48, 260, 10, "", 0},
             {K::Radio, 1020, 0, creator ? 51 : 66, 260, 10, "", 0},
             {K::Radio, 1021, 0, creator ? 69 : 84, 260, 10, "", 0},
             {K::Radio, 1022, 0, creator ? 87 : 99, 260, 10, "", 0},
             {K::Static, 1023, 1, creator ? 105 : 117, 260, creator ? 50 : 42, "", 0},
             {K::Static, 1029, 1, 160, 260, 8, "", 0}}};
}

DialogTemplate TextPage(OrlaProgram program) {
    const bool creator = program == OrlaProgram::Creator;
    // The enabled flag is the program test itself: only Creator's text page is enabled, and for
    // the other program CreateControls disables the whole page with its children.
    return {145,
            262,
            172,
            9,
            "",
            true,
            creator,
            {{K::Static, 1028, 1, 18, 260, 15, "", 0},
             {K::Static, 1026, 1, 42, 260, creator ? 94 : 109, "", 0},
             {K::Static, 1027, 1, 162, 260, 8, "", 0}}};
}

DialogTemplate ProgressPage(OrlaProgram program) {
    // Both variants list the same ids in the same order and differ only in positions and sizes,
    // e.g. progress bar 1034 at y 112 for Creator and y 118 otherwise. The bitmaps 1043, 1044 and
    // 1045 have resource 0: they start empty and get their mark later through their ids.
    if (program == OrlaProgram::Creator)
        return {146,
                262,
                172,
                9,
                "",
                true,
                true,
                {{K::Static, 1035, 1, 18, 259, 20, "", 0},
                 {K::Bitmap, 1043, 0, 42, 13, 11, "", 0},
                 {K::Static, 1031, 22, 46, 219, 11, "", 0},
                 {K::Bitmap, 1044, 0, 60, 13, 11, "", 0},
                 {K::Static, 1032, 22, 64, 219, 10, "", 0},
                 {K::Bitmap, 1045, 0, 78, 13, 11, "", 0},
                 {K::Static, 1036, 22, 82, 219, 12, "", 0},
                 {K::Static, 1033, 0, 100, 230, 10, "", 0},
                 {K::ProgressBar, 1034, 0, 112, 233, 12, "", 0},
                 {K::Static, 1037, 0, 126, 230, 8, "", 0},
                 {K::Static, 1030, 1, 160, 260, 8, "", 0}}};
    return {146,
            262,
            172,
            9,
            "",
            true,
            true,
            {{K::Static, 1035, 1, 18, 259, 20, "", 0},
             {K::Bitmap, 1043, 1, 42, 13, 11, "", 0},
             {K::Static, 1031, 17, 46, 229, 8, "", 0},
             {K::Bitmap, 1044, 1, 60, 13, 11, "", 0},
             {K::Static, 1032, 17, 64, 229, 8, "", 0},
             {K::Bitmap, 1045, 1, 78, 13, 11, "", 0},
             {K::Static, 1036, 17, 82, 229, 8, "", 0},
             {K::Static, 1033, 1, 107, 230, 8, "", 0},
             {K::ProgressBar, 1034, 1, 118, 233, 12, "", 0},
             {K::Static, 1037, 1, 132, 230, 8, "", 0},
             {K::Static, 1030, 1, 160, 260, 8, "", 0}}};
}

DialogTemplate ModeLabel() {
    // The only template with a centered static and with built-in text; a top-level window of 78 by
    // 14 units.
    return {147, 78, 14, 9, "", false, true, {{K::CenteredStatic, 1036, 0, 3, 78, 8, "Service Mode", 0}}};
}

DialogTemplate LogWindow() {
    // The read-only text view fills the window above a full-width Hide button at y 138. Its id
    // 1037 also appears in the progress and warning templates; lookups search one dialog's
    // children, so the ids do not meet.
    return {148,
            246,
            153,
            9,
            "Log Window",
            false,
            true,
            {{K::RichEdit, 1037, 0, 0, 240, 138, "", 0}, {K::PushButton, 1038, 0, 138, 240, 14, "Hide", 0}}};
}

DialogTemplate Warning(OrlaProgram program) {
    // Only the caption depends on the program. The OK button is the marked default button, and the
    // message static 1037 is left empty for the caller to fill.
    return {149,
            274,
            95,
            9,
            program == OrlaProgram::Creator ? "Flarion" : "Warning",
            false,
            true,
            {{K::DefaultPushButton, 1, 216, 72, 50, 14, "OK", 0},
             {K::Bitmap, kNoControlId, 12, 12, 33, 31, "", 141},
             {K::Static, 1037, 45, 15, 220, 55, "", 0}}};
}

DialogTemplate LanguageSetting() {
    // Creator only: two lists with the move buttons between them, a button below the left list and
    // OK and Cancel at the bottom; both labels carry kNoControlId and their own text.
    return {181,
            211,
            194,
            9,
            "Language Setting",
            false,
            true,
            {{K::Static, kNoControlId, 7, 7, 80, 8, "Lang in menu", 0},
             {K::ListBox, 1046, 7, 18, 80, 130, "", 0},
             {K::PushButton, 1049, 93, 50, 25, 14, "<", 0},
             {K::PushButton, 1050, 93, 70, 25, 14, ">", 0},
             {K::PushButton, 1051, 93, 90, 25, 14, ">>", 0},
             {K::Static, kNoControlId, 124, 7, 80, 8, "Lang for selection", 0},
             {K::ListBox, 1047, 124, 18, 80, 130, "", 0},
             {K::PushButton, 1048, 7, 152, 80, 14, "Set selected as default", 0},
             {K::DefaultPushButton, 1, 100, 173, 50, 14, "OK", 0},
             {K::PushButton, 2, 154, 173, 50, 14, "Cancel", 0}}};
}

DialogTemplate WelcomeMenuPage() {
    // Creator only, like the next template: a heading, a body text and two radio buttons at the
    // same heights as the confirm page's Creator variant.
    return {182,
            262,
            172,
            9,
            "",
            true,
            true,
            {{K::Static, 1059, 1, 18, 260, 15, "", 0},
             {K::Static, 1060, 1, 42, 260, 80, "", 0},
             {K::Radio, 1062, 1, 127, 254, 10, "", 0},
             {K::Radio, 1063, 1, 142, 254, 10, "", 0},
             {K::Static, 1069, 1, 160, 260, 8, "", 0}}};
}

DialogTemplate MediaSelectPage() {
    // The drop-down lists are 60 units high in the template to include their open list;
    // CreateControls cuts each to its one-line height. Id 1015 is a static here but a radio button
    // in the confirm page.
    return {183,
            262,
            172,
            9,
            "",
            true,
            true,
            {{K::Static, 1066, 1, 18, 260, 15, "", 0},
             {K::Static, 1067, 1, 42, 260, 60, "", 0},
             {K::ComboBox, 1064, 1, 104, 120, 60, "", 0},
             {K::Static, 1015, 1, 124, 260, 8, "", 0},
             {K::ComboBox, 1065, 1, 134, 120, 60, "", 0},
             {K::Static, 1068, 1, 160, 260, 8, "", 0}}};
}

std::vector<DialogTemplate> BuildAll(OrlaProgram program) {
    // This order is the search order of FindDialogTemplate; within each list the ids are distinct,
    // so it does not change which template is found. The non-Creator program gets these eight,
    // Creator eleven.
    std::vector<DialogTemplate> all = {MainWindow(),      ConfirmPage(program),  LanguagePage(program),
                                       TextPage(program), ProgressPage(program), ModeLabel(),
                                       LogWindow(),       Warning(program)};
    if (program == OrlaProgram::Creator) {
        all.push_back(LanguageSetting());
        all.push_back(WelcomeMenuPage());
        all.push_back(MediaSelectPage());
    }
    return all;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(int id, OrlaProgram program) {
    // Each program's list is built once, on the first call, and kept for the rest of the process,
    // so returned pointers stay valid. Any program other than Creator searches the Restore list,
    // where e.g. 181 gives null.
    static const std::vector<DialogTemplate> restore = BuildAll(OrlaProgram::Restore);
    static const std::vector<DialogTemplate> creator = BuildAll(OrlaProgram::Creator);
    for (const DialogTemplate& dialog : program == OrlaProgram::Creator ? creator : restore)
        if (dialog.id == id) return &dialog;
    return nullptr;
}

const DialogTemplate& GetDialogTemplate(int id, OrlaProgram program) {
    const DialogTemplate* dialog = FindDialogTemplate(id, program);
    if (!dialog) {
        // The id goes to standard error before the abort, so the output names the missing
        // template.
        std::fprintf(stderr, "dialog template %d is not among the program's resources\n", id);
        std::abort();
    }
    return *dialog;
}

}  // namespace orla::ui
