// Build step: turns resources/lang/<code>.txt into Lang/Mavrel_<code>.ini for every product language code,
// and fails the build, naming file and line, when a language is missing, unknown or faulty.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/LangSource.h"
#include "wizardlib/OrlaLangInfo.h"

namespace fs = std::filesystem;

namespace {

// Turns one source into its language file. Each fault goes to standard error and the result is
// false, so the caller can still go on to the other languages.
bool MakeLanguage(const fs::path& source, const std::string& code, const fs::path& outFolder) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the texts of language %s\n", source.c_str(), code.c_str());
        return false;
    }
    // Binary mode hands ReadLanguageSource the UTF-8 bytes and line ends unchanged.
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto texts = orla::resources::ReadLanguageSource(content);
    if (!texts) {
        // The message may hold several faults, one per line, and each is printed after the source
        // path so the build log names both file and line.
        std::istringstream faults(texts.error().message);
        for (std::string fault; std::getline(faults, fault);)
            std::fprintf(stderr, "%s: %s\n", source.c_str(), fault.c_str());
        return false;
    }
    const fs::path target = outFolder / ("Mavrel_" + code + ".ini");
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    const std::string bytes = orla::resources::EncodeLanguageFile(code, *texts);
    // The flush pushes out the buffered bytes, so a failed write is caught here instead of going
    // unnoticed when the stream closes.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder of <code>.txt sources> <Lang folder to write>\n", argv[0]);
        return 2;
    }
    const fs::path sources = argv[1];
    const fs::path outFolder = argv[2];
    std::error_code error;
    fs::create_directories(outFolder, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", outFolder.c_str(), error.message().c_str());
        return 1;
    }
    std::vector<std::string> codes;
    OrlaLangInfo::ListCodes(codes);
    bool ok = true;
    // MakeLanguage comes before && ok so that short-circuiting never skips it: every language is
    // made and reported even after one fails.
    for (const std::string& code : codes) ok = MakeLanguage(sources / (code + ".txt"), code, outFolder) && ok;
    // A source named after no product code would never be shipped: most likely a misspelt code.
    const std::set<std::string> known(codes.begin(), codes.end());
    // Because of the error_code overload, an unreadable sources folder ends the loop instead of
    // throwing, and the error still makes the exit status 1.
    for (const auto& entry : fs::directory_iterator(sources, error))
        if (entry.path().extension() == ".txt" && !known.contains(entry.path().stem().string())) {
            std::fprintf(stderr, "%s: no product language has this code\n", entry.path().c_str());
            ok = false;
        }
    return ok && !error ? 0 : 1;
}
