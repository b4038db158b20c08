// Dialog templates become controls found by id, placed by the template font's dialog units.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <set>

#include "wizardlib/ui/ControlFactory.h"
#include "wizardlib/ui/DialogTemplate.h"
#include "wizardlib/ui/DlgFontLayout.h"

using namespace orla::ui;

// Checks how dialog templates become Qt controls: the template font's pixel height from points and
// dpi, the conversion of dialog units to pixels through measured base units, that every template's
// controls are created with unique ids, accessible names and converted geometry, where the Restore
// and Creator templates differ, and how DlgFontLayout applies a layout to a dialog and restores
// its font.
TEST(DlgFontLayoutTest, TemplateFontHeightFollowsTheLayoutRule) {
    struct Case {
        int points, dpi, height;
    } cases[] = {{9, 96, -12},
                 {8, 96, -11},
                 {12, 96, -16},
                 {10, 96, -13},
                 {9, 120, -15},
                 // out of range: the bitwise complement, low 16 bits (~9 is -10)
                 {-10, 96, -12}};
    for (const Case& c : cases) EXPECT_EQ(TemplateFontHeight(c.points, c.dpi), c.height) << c.points;
    // The font itself uses the positive pixel size.
    EXPECT_EQ(TemplateFont(9).pixelSize(), 12);
}

TEST(DlgFontLayoutTest, DialogUnitsRoundHalfUpFromTheBaseUnits) {
    const DialogBaseUnits units{6, 13};
    // x and width are units × 6 / 4 and y and height are units × 13 / 8, rounded half up: x 1 →
    // 1.5 → 2, y 18 → 29.25 → 29, width 260 → 390, height 15 → 24.375 → 24; the second line rounds
    // 25.5 up to 26 and 343.5 up to 344.
    EXPECT_EQ(DialogUnitsToPixels(1, 18, 260, 15, units), QRect(2, 29, 390, 24));
    EXPECT_EQ(DialogUnitsToPixels(17, 46, 229, 8, units), QRect(26, 75, 344, 13));
    EXPECT_EQ(DialogUnitsToPixels(0, 0, 0, 0, units), QRect(0, 0, 0, 0));
}

TEST(DialogTemplates, EveryControlIsCreatedPlacedAndFoundByItsIdWithAnAccessibleName) {
    for (OrlaProgram program : {OrlaProgram::Restore, OrlaProgram::Creator}) {
        for (int id : {136, 142, 144, 145, 146, 147, 148, 149, 181, 182, 183}) {
            const DialogTemplate* dialogTemplate = FindDialogTemplate(id, program);
            // Only Restore may lack a template, and only one above 180; 181 is the Restore
            // template checked absent below.
            if (!dialogTemplate) {
                EXPECT_GT(id, 180) << "template " << id << " missing";
                EXPECT_EQ(program, OrlaProgram::Restore) << "creator template " << id << " missing";
                continue;
            }
            QWidget dialog;
            CreateControls(&dialog, *dialogTemplate);
            // The expected geometry is measured from the same template font the controls use.
            const DialogBaseUnits units = MeasureBaseUnits(TemplateFont(dialogTemplate->pointSize));
            std::set<int> seen;
            for (const ControlTemplate& item : dialogTemplate->controls) {
                // Entries with kNoControlId have no id to look up, so they are left out of the id
                // checks.
                if (item.id == kNoControlId) continue;
                EXPECT_TRUE(seen.insert(item.id).second) << "id " << item.id << " twice in " << id;
                QWidget* control = FindControl(&dialog, item.id);
                ASSERT_NE(control, nullptr) << item.id << " in " << id;
                EXPECT_FALSE(control->accessibleName().isEmpty()) << item.id << " in " << id;
                if (item.kind == ControlKind::ComboBox) continue;  // closed, it is one line high
                EXPECT_EQ(control->geometry(),
                          DialogUnitsToPixels(item.x, item.y, item.width, item.height, units))
                    << item.id << " in " << id;
            }
        }
    }
}

TEST(DialogTemplates, TheProgramsDifferWhereTheirResourcesDo) {
    // The same template id gives a different caption and enabled state for each program.
    EXPECT_EQ(GetDialogTemplate(149, OrlaProgram::Restore).caption, "Warning");
    EXPECT_EQ(GetDialogTemplate(149, OrlaProgram::Creator).caption, "Flarion");
    EXPECT_FALSE(GetDialogTemplate(145, OrlaProgram::Restore).enabled);
    EXPECT_TRUE(GetDialogTemplate(145, OrlaProgram::Creator).enabled);
    EXPECT_EQ(FindDialogTemplate(181, OrlaProgram::Restore), nullptr);
}

TEST(DialogTemplates, AnAccessibleNameFollowsTheTextAndFallsBackToTheRole) {
    QWidget dialog;
    CreateControls(&dialog, GetDialogTemplate(145, OrlaProgram::Restore));
    QWidget* title = FindControl(&dialog, 1028);
    // With no text yet, the accessible name falls back to the role "text"; setting the text then
    // replaces it.
    EXPECT_EQ(title->accessibleName(), "text");
    SetControlText(title, "Welcome");
    EXPECT_EQ(title->accessibleName(), "Welcome");
    EXPECT_EQ(ControlText(title), "Welcome");
}

TEST(DlgFontLayoutTest, ApplyLaysOutUntilTheFirstMissingControlAndRestorePutsTheFontBack) {
    QWidget dialog;
    const DialogTemplate& textPage = GetDialogTemplate(145, OrlaProgram::Creator);
    CreateControls(&dialog, textPage);
    // A font unlike the template's, set before Apply, shows whether Restore puts it back.
    const QFont original("DejaVu Serif", 20);
    dialog.setFont(original);
    // Shrinking the three text controls to 1×1 exposes which ones Apply moves, and deleting 1026
    // leaves a gap in the walk.
    for (int id : {1028, 1026, 1027}) FindControl(&dialog, id)->setGeometry(0, 0, 1, 1);
    delete FindControl(&dialog, 1026);

    DlgFontLayout layout;
    // Apply places 1028, stops at the missing 1026 so 1027 keeps its 1×1 geometry, and sizes the
    // dialog to the template's 262 × 172 units.
    layout.Apply(&dialog, textPage);
    EXPECT_EQ(layout.Font().pixelSize(), 12);
    const DialogBaseUnits units = layout.BaseUnits();
    EXPECT_EQ(FindControl(&dialog, 1028)->geometry(), DialogUnitsToPixels(1, 18, 260, 15, units));
    EXPECT_EQ(FindControl(&dialog, 1027)->geometry(), QRect(0, 0, 1, 1)) << "the walk went past a gap";
    EXPECT_EQ(dialog.size(), DialogUnitsToPixels(0, 0, 262, 172, units).size());

    // Restore returns the dialog's earlier font and clears IsApplied.
    layout.Restore();
    EXPECT_EQ(dialog.font(), original);
    EXPECT_FALSE(layout.IsApplied());
}
