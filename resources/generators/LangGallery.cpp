// Developer tool: renders every shipped language's texts at the wizards' sizes into <out>/lang-<code>.png,
// so that a person can look at them, and reports on standard error each text that has a glyph no installed
// font provides (it would show as a box) or that does not fit its control. Exit status 1 when any does.
#include <QDir>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "resources/TextItems.h"
#include "wizardlib/LanguageFile.h"
#include "wizardlib/OrlaLangInfo.h"

namespace {

using orla::resources::kTextItems;
using orla::resources::TextItem;
using orla::resources::TextKind;

// A page is 262 x 172 dialog units placed in 468 x 324 pixels; the dialog font is 9 points at 96 DPI.
constexpr double kPixelsPerUnitX = 468.0 / 262;
constexpr double kPixelsPerUnitY = 324.0 / 172;
constexpr int kFontPixels = 12;
constexpr int kMargin = 12;
constexpr int kGutter = 30;  // the item number stands left of its text
constexpr int kColumnWidth = kGutter + 468 + kMargin;

int UnitsX(int units) { return static_cast<int>(units * kPixelsPerUnitX); }
int UnitsY(int units) { return static_cast<int>(units * kPixelsPerUnitY); }

// The Latin face first; the script's own face after it, so that Han characters take the regional forms of
// the language (the same character is drawn differently in Japan, Korea, mainland China, Taiwan and Hong
// Kong). Arabic takes the Naskh face: the plain Arabic face needs 25 pixels a line at this size, too many
// for the welcome page's nine lines.
QStringList FontFamilies(const std::string& code) {
    static const std::map<std::string, QString> kScriptFaces{
        {"JP", "Noto Sans CJK JP"}, {"KR", "Noto Sans CJK KR"}, {"CH", "Noto Sans CJK SC"},
        {"TW", "Noto Sans CJK TC"}, {"TZ", "Noto Sans CJK HK"}, {"AR", "Noto Naskh Arabic"},
        {"IL", "Noto Sans Hebrew"}};
    auto face = kScriptFaces.find(code);
    return face == kScriptFaces.end() ? QStringList{"Noto Sans"} : QStringList{"Noto Sans", face->second};
}

struct Control {
    int width;     // pixels
    int maxLines;  // 0: any number
    bool bold;
    bool title;
};

Control ControlOf(TextKind kind) {
    switch (kind) {
        case TextKind::Button:
            return {72, 1, false, false};  // 80 pixels less the rounded frame
        case TextKind::Title:
            return {UnitsX(260), 1, false, true};
        case TextKind::Choice:
            return {UnitsX(254) - 18, 1, false, false};  // less the radio circle
        case TextKind::Step:
            return {UnitsX(229), 1, true, false};
        case TextKind::Line:
            return {UnitsX(260), 1, false, false};
        case TextKind::Paragraph:
            return {UnitsX(260), 0, false, false};
    }
    return {};
}

// The page bodies whose texts run together, with the number of the item and the breaks after it, in the
// order the pages put them, and the body control's size in dialog units.
struct Body {
    const char* name;
    int widthUnits;
    int heightUnits;
    std::vector<std::pair<int, const char*>> parts;
};

const std::vector<Body> kBodies{
    {"language page", 260, 42, {{8, "\n\n"}, {9, ""}}},
    {"restore welcome",
     260,
     109,
     {{12, "\n\n"}, {13, "\n\n"}, {14, "\n"}, {15, "\n\n"}, {16, "\n"}, {17, ""}}},
    {"restore confirm", 260, 76, {{22, "\n\n"}, {97, "\n\n"}, {25, ""}}},
    {"restore contact", 260, 109, {{69, "\n\n"}, {70, ""}}},
    {"restore complete", 260, 109, {{39, "\n\n"}, {40, "\n\n"}, {41, "\n\n"}, {42, "\n\n"}, {23, ""}}},
    {"media done", 260, 94, {{94, "\n\n"}, {95, ""}}},
    {"power warning", 220, 55, {{66, "\n\n"}, {67, ""}}},
};

class Gallery {
  public:
    Gallery(std::string code, std::map<int, QString> texts)
        : code_(std::move(code)),
          texts_(std::move(texts)),
          rightToLeft_(OrlaLangInfo::ClassifyLanguage(code_) == OrlaLangInfo::kRightToLeft) {}

    // Draws everything into an image tall enough for it; returns the number of faults reported.
    int Render(const std::filesystem::path& file) {
        // Single texts in the left column, the page bodies they make up in the right one.
        QImage image(kMargin + 2 * kColumnWidth, 6000, QImage::Format_RGB888);
        image.fill(Qt::white);
        painter_.begin(&image);
        for (const TextItem& item : kTextItems) DrawItem(item);
        const int itemsHeight = y_;
        x_ = kMargin + kColumnWidth;
        y_ = kMargin;
        for (const Body& body : kBodies) DrawBody(body);
        painter_.end();
        image.copy(0, 0, image.width(), std::max(itemsHeight, y_) + kMargin)
            .save(QString::fromStdString(file.string()));
        return faults_;
    }

  private:
    QFont Font(const Control& control) const {
        QFont font;
        font.setFamilies(FontFamilies(code_));
        font.setPixelSize(control.title ? kFontPixels + 4 : kFontPixels);
        font.setWeight(control.bold ? QFont::Bold : control.title ? QFont::Medium : QFont::Normal);
        return font;
    }

    QString Shown(const TextItem& item) const {
        const QString text = texts_.count(item.number) ? texts_.at(item.number) : QString();
        if (item.number == 3)
            return rightToLeft_ ? "< " + text : text + " >";  // Next, as the window shows it
        if (item.number == 4) return rightToLeft_ ? text + " >" : "< " + text;
        if (item.number == 32 || item.number == 36) return QString(text).replace("00", "40");
        return text;
    }

    void Fault(const QString& what, const QString& text) {
        std::fprintf(stderr, "%s: %s: %s\n", code_.c_str(), qPrintable(what), qPrintable(text));
        ++faults_;
    }

    struct Measure {
        int lines = 0;
        int height = 0;
        bool missingGlyph = false;  // glyph 0 is a font's "missing character" box: no installed font had it
    };

    static Measure MeasureText(QString text, const QFont& font, int width) {
        text.replace('\n', QChar::LineSeparator);
        QTextLayout layout(text, font);
        QTextOption option(Qt::AlignLeading);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        Measure measure;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, measure.height));
            measure.height += static_cast<int>(std::ceil(line.height()));
            ++measure.lines;
        }
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (quint32 glyph : run.glyphIndexes()) measure.missingGlyph |= glyph == 0;
        return measure;
    }

    // The text wrapped in a box of the control's width, framed in red when it needs more lines than the
    // control has (maxLines) or more height (maxHeight); 0 means no limit.
    void DrawBox(const QString& label, const QString& text, const QFont& font, int width, int maxLines,
                 int maxHeight) {
        const Measure measure = MeasureText(text, font, width);
        const bool overflows =
            (maxLines > 0 && measure.lines > maxLines) || (maxHeight > 0 && measure.height > maxHeight);
        if (overflows) Fault(label + " does not fit its control", text);
        if (measure.missingGlyph) Fault(label + " has characters no font can show", text);

        QFont labelFont;
        labelFont.setPixelSize(9);
        painter_.setFont(labelFont);
        painter_.setPen(Qt::gray);
        if (label.front().isDigit()) painter_.drawText(QRect(x_, y_, kGutter - 4, 12), Qt::AlignLeft, label);
        const int height = std::max(measure.height, maxHeight);
        const int left = x_ + kGutter + (rightToLeft_ ? 468 - width : 0);  // right-aligned for right-to-left
        painter_.setPen(overflows ? Qt::red : QColor(0xd0, 0xd8, 0xe0));
        painter_.drawRect(left - 1, y_ - 1, width + 1, height + 1);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
        painter_.drawText(QRect(left, y_, width, height), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeading,
                          text);
        painter_.setLayoutDirection(Qt::LeftToRight);
        y_ += height + 6;
    }

    void DrawItem(const TextItem& item) {
        const Control control = ControlOf(item.kind);
        DrawBox(QString::number(item.number), Shown(item), Font(control), control.width, control.maxLines, 0);
    }

    void DrawBody(const Body& body) {
        QString text;
        for (const auto& [number, breaks] : body.parts)
            text += (texts_.count(number) ? texts_.at(number) : QString()) + breaks;
        QFont nameFont;
        nameFont.setPixelSize(10);
        painter_.setFont(nameFont);
        painter_.setPen(Qt::gray);
        painter_.drawText(QRect(x_ + kGutter, y_, 468, 14), Qt::AlignLeft, body.name);
        y_ += 14;
        DrawBox(QString(body.name), text, Font(ControlOf(TextKind::Paragraph)), UnitsX(body.widthUnits), 0,
                UnitsY(body.heightUnits));
    }

    std::string code_;
    std::map<int, QString> texts_;
    bool rightToLeft_;
    QPainter painter_;
    int x_ = kMargin;
    int y_ = kMargin;
    int faults_ = 0;
};

std::map<int, QString> ReadTexts(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::map<int, QString> texts;
    for (const LanguageEntry& entry : ParseLanguageFile(bytes))
        if (entry.name.starts_with("Item"))
            texts[std::stoi(entry.name.substr(4))] = QString::fromStdString(entry.text);
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Lang folder> <folder for the pictures>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path langFolder = argv[1];
    const std::filesystem::path outFolder = argv[2];
    std::filesystem::create_directories(outFolder);
    std::vector<std::string> codes;
    OrlaLangInfo::ListCodes(codes);
    int faults = 0;
    for (const std::string& code : codes) {
        const auto texts = ReadTexts(langFolder / ("Mavrel_" + code + ".ini"));
        if (texts.empty()) {
            std::fprintf(stderr, "%s: no texts in the Lang folder\n", code.c_str());
            ++faults;
            continue;
        }
        faults += Gallery(code, texts).Render(outFolder / ("lang-" + code + ".png"));
    }
    std::printf("%zu languages drawn into %s, %d faults\n", codes.size(), outFolder.c_str(), faults);
    return faults == 0 ? 0 : 1;
}
