#include "ShowcaseMachine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "wizardlib/OrlaLangInfo.h"
#include "wizardlib/OrlaResStrManager.h"

namespace orla::ui {

namespace {

namespace fs = std::filesystem;

void WriteStandInLanguage(const fs::path& file, const std::string& code) {
    std::u16string text = u"[Texts]\r\n";
    const bool arabic = code == "AR";
    for (int item = 1; item <= 110; ++item) {
        std::string value = code + " text " + std::to_string(item);
        // Two items are given a number-and-unit shape, such as "GR 00 %" and "GR 00 min".
        if (item == 32) value = code + " 00 %";
        if (item == 36) value = code + " 00 min";
        std::u16string wide(value.begin(), value.end());
        if (arabic) wide = u"\u0646\u0635 " + wide;
        // The keys have two digits from the start: Item01 to Item09, then Item10 to Item110.
        const std::string name = (item < 10 ? "Item0" : "Item") + std::to_string(item) + "=";
        text += std::u16string(name.begin(), name.end()) + wide + u"\r\n";
    }
    std::ofstream out(file, std::ios::binary);
    // Written as UTF-16 little-endian, low byte first, with no byte-order mark.
    for (char16_t c : text) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
}

}  // namespace

ButtonRow ShowcaseFlow::Buttons(const OrlaDialog&, int page) const {
    const bool language = page == 5000;
    // All three entries depend only on the page number; page 5000 gives the middle entry 2 instead
    // of 3 and flips the flags tied to it, and page 5008 gives the last entry 44.
    return {{4, true, !language, page != 5001},
            {language ? 2 : 3, !language, true, page != 5006},
            {page == 5008 ? 44 : 5, false, !language, page != 5006}};
}

void ShowcaseFlow::Show(OrlaDialog& window, int page) {
    window.SetCurrentPage(page);
    window.ShowCurrentPage();
    window.UpdateButtons();
}

void ShowLanguage(OrlaDialog& window, const std::string& code) {
    window.Texts().SetLanguage(code);
    window.SetTextDirection(OrlaLangInfo::ClassifyLanguage(code));
    window.LayoutButtons();
    window.LoadBackground();
}

ShowcaseMachine::ShowcaseMachine(const std::string& programFolder) {
    char pattern[] = "/tmp/orla-showcase-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder for the machine");
    // orla-machine makes the machine in a subfolder named machine; the destructor removes the
    // mkdtemp folder above it.
    folder_ = fs::path(pattern) / "machine";
    // The paths are wrapped in single quotes for the shell, the tool's output is discarded, and
    // only its exit status counts.
    const std::string create = "'" + programFolder + "/orla-machine' create '" + folder_.string() +
                               "' --layout restore --languages en-US,de-DE,ar-SA --wim-mb 1 >/dev/null";
    if (std::system(create.c_str()) != 0) throw std::runtime_error("orla-machine could not make the machine");
    setenv("ORLA_MACHINE", folder_.c_str(), 1);
    const fs::path lang = folder_ / "drives/X/Kit/Lang";
    fs::create_directories(lang);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ORLA_LANG_DIR, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("Mavrel_") || entry.path().extension() != ".ini") continue;
        fs::copy_file(entry.path(), lang / name, fs::copy_options::overwrite_existing);
        // Strips the 7-character prefix and the 4-character extension, so Mavrel_US.ini gives US.
        languages_.push_back(name.substr(7, name.size() - 11));
    }
    if (languages_.empty()) {
        standIn_ = true;
        for (const char* code : {"US", "GR", "AR"}) {
            WriteStandInLanguage(lang / ("Mavrel_" + std::string(code) + ".ini"), code);
            languages_.push_back(code);
        }
    }
    OrlaDiscInfo::Reset(OrlaProgram::Restore, "X:\\Kit");
    media_ = std::make_unique<OrlaDiscInfo>();
}

ShowcaseMachine::~ShowcaseMachine() {
    // media_ is released before the folder it came from is removed.
    media_.reset();
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
}

std::unique_ptr<OrlaDialog> ShowcaseMachine::Window(OrlaProgram program) {
    OrlaDialogOptions options;
    options.programFolder = "X:\\Kit\\";
    options.openCommandWindow = [] {};
    // The cast gives both branches the type OrlaFlow&.
    auto window = std::make_unique<OrlaDialog>(
        program == OrlaProgram::Creator ? static_cast<OrlaFlow&>(creatorFlow) : flow, *media_, program,
        options);
    // Every language with a file, not only the three the machine's stick lists.
    for (const std::string& code : languages_) window->Texts().LoadLanguage(code);
    window->Initialise();
    return window;
}

}  // namespace orla::ui
