/*
 * Loads language files into one flat map keyed by code and entry name, then answers text lookups
 * by number in a given or current language. The constructor loads every code in order. Because
 * insert_or_assign is used, a later file or entry replaces an earlier one with the same key.
 */
#include "OrlaResStrManager.h"

#include "LanguageFile.h"
#include "MediaFile.h"
#include "OrlaPaths.h"

namespace {

std::string ModuleFolderWithBackslash() {
    std::string folder;
    // When no folder is found the result is empty, so language files are looked up by the relative
    // path Lang\Mavrel_<code>.ini.
    return GetModuleFolder(folder) ? folder + "\\" : std::string();
}

}  // namespace

OrlaResStrManager::OrlaResStrManager(const std::vector<std::string>& codes)
    : OrlaResStrManager(codes, ModuleFolderWithBackslash()) {}

OrlaResStrManager::OrlaResStrManager(const std::vector<std::string>& codes, std::string programFolder)
    : programFolder_(std::move(programFolder)) {
    for (const std::string& code : codes) LoadLanguage(code);
}

void OrlaResStrManager::LoadLanguage(const std::string& code) {
    auto bytes = ReadMediaFile(programFolder_ + "Lang\\Mavrel_" + code + ".ini", kLanguageFileLimit);
    if (!bytes) return;
    for (LanguageEntry& entry : ParseLanguageFile(*bytes))
        texts_.insert_or_assign(code + "." + entry.name, std::move(entry.text));
}

void OrlaResStrManager::SetLanguage(const std::string& code) { language_ = code; }

std::string OrlaResStrManager::GetLanguage() const { return language_; }

std::string OrlaResStrManager::GetText(int item) {
    if (language_.empty()) language_ = "ENG";
    return GetText(language_, item);
}

std::string OrlaResStrManager::GetText(const std::string& code, int item) const {
    // Numbers up to 9 carry a leading zero: Item07, Item10, Item101.
    const std::string key = code + (item > 9 ? ".Item" : ".Item0") + std::to_string(item);
    auto found = texts_.find(key);
    return found == texts_.end() ? std::string() : found->second;
}
