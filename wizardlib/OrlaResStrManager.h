// The UI text table: every language file of the offered languages, looked up by text number.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class OrlaResStrManager {
  public:
    // Loads the language file of every code, in order, from the Lang folder beside the running program.
    explicit OrlaResStrManager(const std::vector<std::string>& codes);
    // The same with the files looked up in programFolder (a Windows path ending in a backslash).
    OrlaResStrManager(const std::vector<std::string>& codes, std::string programFolder);

    // Adds the entries of "<program folder>Lang\Mavrel_<code>.ini"; a file that cannot be read adds nothing.
    void LoadLanguage(const std::string& code);
    void SetLanguage(const std::string& code);
    std::string GetLanguage() const;
    // Text number item in the current language; an empty current language becomes "ENG" first.
    std::string GetText(int item);
    // Text number item in the given language; empty when the language file has no such entry.
    std::string GetText(const std::string& code, int item) const;

  private:
    std::string programFolder_;
    std::unordered_map<std::string, std::string> texts_;  // "US.Item21" -> text
    std::string language_;
};
