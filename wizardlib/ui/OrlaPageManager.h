// Builds one page at a time by page number: both programs' page tables, trace lines and text pages.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "OrlaContentDialog.h"
#include "TextComposition.h"

namespace orla::ui {

class OrlaProgressDlg;

class OrlaPageManager {
  public:
    // Builds a page, window created and hidden; the program's own pages are added with AddPage.
    using Builder =
        std::function<std::unique_ptr<OrlaContentDialog>(const PageEnvironment&, QWidget* parent)>;

    OrlaPageManager(PageEnvironment environment, QWidget* parent);

    // The program's table: the pages this Part builds for it (5000, text pages, confirm, progress).
    bool Knows(int page) const { return pages_.contains(page); }
    // Adds or replaces a page of the table (the creator's welcome menu and media selection pages).
    void AddPage(int page, std::optional<std::string> trace, Builder builder);
    // The trace line the page switch writes before building; none for a page without one.
    std::optional<std::string> TraceLine(int page) const;
    // The page of the number; progress pages start at the step with the percent posted (no estimate).
    std::unique_ptr<OrlaContentDialog> Build(int page, int step, int percent) const;

    std::unique_ptr<OrlaContentDialog> CreateLanguagePage() const;
    std::unique_ptr<OrlaContentDialog> CreateConfirmPage() const;
    std::unique_ptr<OrlaProgressDlg> CreateProgressPage(int step, int percent) const;

    PageEnvironment& Environment() { return environment_; }

  private:
    struct Entry {
        std::optional<std::string> trace;
        Builder builder;
    };

    std::unique_ptr<OrlaContentDialog> CreateTextPage(int title, const std::vector<TextPiece>& body,
                                                      int footer) const;

    PageEnvironment environment_;
    QWidget* parent_;
    std::map<int, Entry> pages_;
};

// The estimate the page switch posts with a new progress page: elapsed ÷ percent × 100 − elapsed,
// truncated; 0 (no time line) when the percent is 0.
long ProgressEstimate(double elapsedSeconds, int percent);

}  // namespace orla::ui
