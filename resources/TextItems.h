// Every text number the two wizards ask for, with the kind of control that shows it. The language file
// generator refuses a language that lacks one, and the resource tests check the files against this list.
#pragma once

#include <array>

namespace orla::resources {

// Where a text is shown decides how long it may be (in character cells; a wide East Asian character takes
// two): a text item is always one line, the pages break lines between items.
enum class TextKind {
    Button,     // a navigation button, 80 pixels wide; Back and Next get an arrow in front or behind
    Title,      // a page title in the enlarged font
    Choice,     // a radio button, option button or the language name on the language page
    Step,       // one step name on the progress page
    Line,       // a one-line footer, label or status line
    Paragraph,  // a paragraph of a page body or of a message box
};

struct TextItem {
    int number;
    TextKind kind;
};

inline constexpr std::array kTextItems{
    TextItem{2, TextKind::Button},     // Next on the language page, shown without an arrow
    TextItem{3, TextKind::Button},     // Next
    TextItem{4, TextKind::Button},     // Back
    TextItem{5, TextKind::Button},     // Cancel
    TextItem{6, TextKind::Title},      // language page
    TextItem{7, TextKind::Choice},     // the language's name in itself
    TextItem{8, TextKind::Paragraph},  // language page body, once a language is chosen
    TextItem{9, TextKind::Paragraph},
    TextItem{10, TextKind::Line},   // language page footer
    TextItem{11, TextKind::Title},  // restore welcome page
    TextItem{12, TextKind::Paragraph},
    TextItem{13, TextKind::Paragraph},
    TextItem{14, TextKind::Line},  // a heading; 15 follows on the next line
    TextItem{15, TextKind::Paragraph},
    TextItem{16, TextKind::Line},  // a heading; 17 follows on the next line
    TextItem{17, TextKind::Paragraph},
    TextItem{20, TextKind::Line},   // restore welcome footer
    TextItem{21, TextKind::Title},  // confirm page
    TextItem{22, TextKind::Paragraph},
    TextItem{23, TextKind::Paragraph},  // restore complete page; the creator's confirm body
    TextItem{24, TextKind::Paragraph},  // the creator's confirm body
    TextItem{25, TextKind::Paragraph},  // the confirm question
    TextItem{26, TextKind::Choice},     // yes
    TextItem{27, TextKind::Choice},     // no
    TextItem{28, TextKind::Line},       // confirm footer
    TextItem{32, TextKind::Line},       // percentage line, "00" stands for the number
    TextItem{33, TextKind::Line},       // progress footer
    TextItem{36, TextKind::Line},       // remaining time, "00" stands for the minutes
    TextItem{38, TextKind::Title},      // restore complete page
    TextItem{39, TextKind::Paragraph},
    TextItem{40, TextKind::Paragraph},
    TextItem{41, TextKind::Paragraph},
    TextItem{42, TextKind::Paragraph},
    TextItem{43, TextKind::Line},       // restore complete footer
    TextItem{44, TextKind::Button},     // Finish
    TextItem{51, TextKind::Button},     // Close
    TextItem{66, TextKind::Paragraph},  // power warning
    TextItem{67, TextKind::Paragraph},
    TextItem{68, TextKind::Title},  // restore contact page
    TextItem{69, TextKind::Paragraph},
    TextItem{70, TextKind::Paragraph},
    TextItem{74, TextKind::Title},  // creator welcome page
    TextItem{75, TextKind::Paragraph},
    TextItem{76, TextKind::Choice},  // source: this computer's recovery partition
    TextItem{79, TextKind::Line},    // creator welcome footer
    TextItem{80, TextKind::Title},   // media selection page
    TextItem{81, TextKind::Paragraph},
    TextItem{82, TextKind::Line},   // label of the optical drive list
    TextItem{83, TextKind::Line},   // media selection footer
    TextItem{89, TextKind::Title},  // creator progress page
    TextItem{90, TextKind::Step},
    TextItem{91, TextKind::Step},
    TextItem{92, TextKind::Step},
    TextItem{93, TextKind::Title},  // media done page
    TextItem{94, TextKind::Paragraph},
    TextItem{95, TextKind::Paragraph},
    TextItem{96, TextKind::Line},       // media done footer
    TextItem{97, TextKind::Paragraph},  // restore confirm body
    TextItem{98, TextKind::Step},       // restore progress page
    TextItem{99, TextKind::Step},
    TextItem{100, TextKind::Step},
    TextItem{101, TextKind::Title},
    TextItem{103, TextKind::Choice},     // source: recovery discs
    TextItem{104, TextKind::Paragraph},  // creator welcome body
    TextItem{108, TextKind::Paragraph},  // question before a restore that erases two disks
};

// The texts into which the programs put a number in place of "00".
inline constexpr std::array kNumberedItems{32, 36};

}  // namespace orla::resources
