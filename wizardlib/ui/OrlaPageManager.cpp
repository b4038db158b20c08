/*
 * Page numbers map to entries that hold an optional trace line and a builder, so the page switch
 * can ask TraceLine and then call Build. The constructor fills the table by program. The creator
 * gets 5000, progress page 5011 and text page 5014. The other program gets 5000, confirm page
 * 5002, progress page 5006 and text pages 5001, 5003 and 5008. AddPage then adds or replaces
 * entries. The progress entry has no builder, and Build treats an empty builder as the progress
 * page, handing it the step and percent.
 */
#include "OrlaPageManager.h"

#include "OrlaBlankDlg.h"
#include "OrlaConfirmDlg.h"
#include "OrlaLangDlg.h"
#include "OrlaProgressDlg.h"
#include "TextComposition.h"
#include "wizardlib/OrlaMessages.h"

namespace orla::ui {

namespace {

using J = Join;

// One text page: its number, its trace line, the text items of its title and footer, and the body
// pieces, each with its Join.
struct TextPageSpec {
    int page;
    const char* trace;  // null: the page writes no trace line
    int title;
    std::vector<TextPiece> body;
    int footer;  // 0: empty
};

// Only the creator's single text page, 5014, goes without a trace line.
std::vector<TextPageSpec> TextPages(OrlaProgram program) {
    if (program == OrlaProgram::Creator)
        return {{5014, nullptr, 93, {{94, J::Paragraph}, {95, J::Line}}, 96}};
    return {
        {5001,
         "Create welcome page.",
         11,
         {{12, J::Paragraph},
          {13, J::Paragraph},
          {14, J::Line},
          {15, J::Paragraph},
          {16, J::Line},
          {17, J::Paragraph}},
         20},
        {5003, "Create contact page.", 68, {{69, J::Paragraph}, {70, J::Plain}}, 0},
        {5008,
         "Create complete page.",
         38,
         {{39, J::Paragraph}, {40, J::Paragraph}, {41, J::Paragraph}, {42, J::Paragraph}, {23, J::Paragraph}},
         43},
    };
}

}  // namespace

// The projected total time minus the time already spent: 30 s at 25 % gives 30 / 25 × 100 − 30 =
// 90 s. A percent of 0 returns early instead of dividing by zero.
long ProgressEstimate(double elapsedSeconds, int percent) {
    if (percent == 0) return 0;
    return static_cast<long>(elapsedSeconds / percent * 100 - elapsedSeconds);
}

OrlaPageManager::OrlaPageManager(PageEnvironment environment, QWidget* parent)
    : environment_(std::move(environment)), parent_(parent) {
    const bool creator = environment_.program == OrlaProgram::Creator;
    // The builders capture this and ignore their environment and parent arguments; they build from
    // the manager's own members instead.
    pages_[5000] = {"Create language selection page.",
                    [this](const PageEnvironment&, QWidget*) { return CreateLanguagePage(); }};
    if (!creator)
        pages_[5002] = {"Create confirm page.",
                        [this](const PageEnvironment&, QWidget*) { return CreateConfirmPage(); }};
    // The progress page's builder takes its step and percent at the page switch (Build).
    pages_[creator ? 5011 : 5006] = {"Create progress page.", nullptr};
    for (const TextPageSpec& spec : TextPages(environment_.program)) {
        // A null trace becomes nullopt, so TraceLine reports no line for that page.
        pages_[spec.page] = {spec.trace ? std::optional<std::string>(spec.trace) : std::nullopt,
                             [this, spec](const PageEnvironment&, QWidget*) {
                                 return CreateTextPage(spec.title, spec.body, spec.footer);
                             }};
    }
}

void OrlaPageManager::AddPage(int page, std::optional<std::string> trace, Builder builder) {
    pages_[page] = {std::move(trace), std::move(builder)};
}

std::optional<std::string> OrlaPageManager::TraceLine(int page) const {
    auto found = pages_.find(page);
    // An unknown page and a known page without a trace line both give nullopt.
    return found == pages_.end() ? std::nullopt : found->second.trace;
}

std::unique_ptr<OrlaContentDialog> OrlaPageManager::Build(int page, int step, int percent) const {
    auto found = pages_.find(page);
    // An unknown number yields nullptr, so callers must check the result.
    if (found == pages_.end()) return nullptr;
    if (!found->second.builder) return CreateProgressPage(step, percent);
    return found->second.builder(environment_, parent_);
}

std::unique_ptr<OrlaContentDialog> OrlaPageManager::CreateLanguagePage() const {
    auto page = std::make_unique<OrlaLangDlg>(environment_, parent_);
    page->Create();
    return page;
}

std::unique_ptr<OrlaContentDialog> OrlaPageManager::CreateConfirmPage() const {
    auto page = std::make_unique<OrlaConfirmDlg>(environment_, parent_);
    page->Create();
    return page;
}

std::unique_ptr<OrlaProgressDlg> OrlaPageManager::CreateProgressPage(int step, int percent) const {
    auto page = std::make_unique<OrlaProgressDlg>(environment_, parent_);
    page->Create();
    page->SetStep(step);
    // The percent is posted, not applied, so the bar moves when the page handles MSG_PROGRESS;
    // lParam 0 means OnMessage returns before showing any time line.
    page->Target().Post(Message{MSG_PROGRESS, percent, 0, {}});
    return page;
}

std::unique_ptr<OrlaContentDialog> OrlaPageManager::CreateTextPage(int title,
                                                                   const std::vector<TextPiece>& body,
                                                                   int footer) const {
    OrlaResStrManager& texts = *environment_.texts;
    auto page = std::make_unique<OrlaBlankDlg>(environment_, parent_);
    page->Create();
    page->SetTitle(ComposeText(texts, {{title, Join::Plain}}));
    page->SetBody(ComposeText(texts, body));
    // A footer item of 0 leaves the footer empty.
    page->SetFooter(footer ? ComposeText(texts, {{footer, Join::Plain}}) : std::string());
    return page;
}

}  // namespace orla::ui
