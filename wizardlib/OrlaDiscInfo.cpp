/*
 * Answers questions about the recovery media and the drives around it by scanning drive roots and
 * probing for marker files, keeping every answer in one process-wide DiscCaches object. Without
 * Reset the caches start as for the restore program with an empty program folder. Most getters
 * fill their cache field on the first non-empty or non-zero result and return it afterwards, while
 * an empty or zero result makes the next call search or read again. FindSourceRoot always searches
 * afresh.
 */
#include "OrlaDiscInfo.h"

#include "DriveScan.h"
#include "LangList.h"
#include "MediaFile.h"
#include "NumberFile.h"
#include "OrlaPaths.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"

namespace {

// Everything the media description has worked out, for the life of the program.
struct DiscCaches {
    OrlaProgram program = OrlaProgram::Restore;
    std::string programFolder;
    OrlaDiscInfo::LanguageOverrideHook languageOverride;
    std::string mediaRoot;
    std::string mediaMode;
    std::vector<std::string> languages;
    std::string defaultLanguage;
    int numberOfDiscs = 0;
    std::string sourceRoot;
    std::string toolsRoot;
};

DiscCaches& Caches() {
    static DiscCaches caches;
    return caches;
}

// Drive letters C: to Z:, in order; the first root for which fits is true, or empty.
template <typename Predicate>
std::string FirstDrive(Predicate fits) {
    for (const std::string& root : ScannedDriveRoots())
        if (fits(root)) return root;
    return {};
}

bool DriveHolds(const std::string& root, orla::DriveType type, const char* relativePath) {
    return orla::GetDriveType(root) == type && OrlaDiscInfo::FileExists(root + relativePath);
}

std::string UpperLabel(const std::string& root) {
    return orla::ToUpperAscii(OrlaDiscInfo::GetVolumeLabel(root));
}

}  // namespace

void OrlaDiscInfo::Reset(OrlaProgram program) {
    std::string folder;
    GetModuleFolder(folder);
    Reset(program, std::move(folder));
}

void OrlaDiscInfo::Reset(OrlaProgram program, std::string programFolder) {
    // Assigning a fresh DiscCaches clears every cached answer and the override hook together,
    // before the program and folder are set.
    Caches() = DiscCaches{};
    Caches().program = program;
    Caches().programFolder = std::move(programFolder);
}

void OrlaDiscInfo::SetLanguageOverrideHook(LanguageOverrideHook hook) {
    Caches().languageOverride = std::move(hook);
}

OrlaDiscInfo::OrlaDiscInfo() {
    DiscCaches& caches = Caches();
    // Restore programs, and creators with no media found, leave the language caches untouched
    // until asked.
    if (caches.program != OrlaProgram::Creator || GetMediaRoot().empty()) return;
    ReadLanguageList();
    // The hook runs after the list is read, so it edits the cached list and default language in
    // place; the default language may still be empty here.
    if (caches.languageOverride && FileExists(caches.programFolder + "\\UserDefineLang.lalala"))
        caches.languageOverride(caches.defaultLanguage, caches.languages);
}

std::string OrlaDiscInfo::GetMediaRoot() {
    DiscCaches& caches = Caches();
    if (caches.mediaRoot.empty()) {
        caches.mediaRoot =
            caches.program == OrlaProgram::Restore
                ? FirstDrive([](const std::string& root) {
                      return DriveHolds(root, orla::DriveType::Removable, "\\PRELOAD\\MARK.MD5");
                  })
                : FirstDrive([](const std::string& root) {
                      return DriveHolds(root, orla::DriveType::Cdrom, "\\PRELOAD\\SSRD.DAT");
                  });
    }
    return caches.mediaRoot;
}

void OrlaDiscInfo::ReadLanguageList() {
    DiscCaches& caches = Caches();
    // A non-empty list counts as read; an empty one is read again on the next call.
    if (!caches.languages.empty()) return;
    auto text = ReadMediaFile(GetMediaRoot() + "\\PRELOAD\\Lang.List", kMediaTextLimit);
    caches.languages = ParseLangList(text ? *text : std::string());
}

void OrlaDiscInfo::GetLanguageList(std::vector<std::string>& list) {
    ReadLanguageList();
    list.insert(list.end(), Caches().languages.begin(), Caches().languages.end());
}

bool OrlaDiscInfo::HasMultipleLanguages() {
    ReadLanguageList();
    return Caches().languages.size() > 1;
}

std::string OrlaDiscInfo::GetDefaultLanguage() {
    if (Caches().defaultLanguage.empty()) Caches().defaultLanguage = "US";
    return Caches().defaultLanguage;
}

std::string OrlaDiscInfo::GetMediaMode() {
    DiscCaches& caches = Caches();
    if (!caches.mediaMode.empty()) return caches.mediaMode;
    // The media root is cleared so the mode is looked for on a fresh scan, not on a root found
    // earlier; the first flag file in the order RP, SSRD, UCRD wins.
    caches.mediaRoot.clear();
    const std::string root = GetMediaRoot();
    for (const char* mode : {"RP", "SSRD", "UCRD"}) {
        if (FileExists(root + "\\PRELOAD\\MODE_" + mode + ".FLG")) {
            caches.mediaMode = mode;
            break;
        }
    }
    return caches.mediaMode;
}

int OrlaDiscInfo::GetNumberOfDiscs() {
    DiscCaches& caches = Caches();
    if (caches.numberOfDiscs != 0) return caches.numberOfDiscs;
    // Uses the media root as cached, without scanning; a read failure returns 0 without the
    // message box, and only a non-zero count stays cached.
    const std::string path = caches.mediaRoot + "\\PRELOAD\\SSRD.dat";
    auto text = ReadMediaFile(path, kMediaTextLimit);
    if (!text) return 0;
    caches.numberOfDiscs = ParseNumberOfDiscs(*text);
    if (caches.numberOfDiscs == 0) orla::MessageBox("NumberOfDiscs= is Not Found in File " + path);
    return caches.numberOfDiscs;
}

int OrlaDiscInfo::ReadNumberFile(const std::string& path) {
    constexpr int kDefaultNumber = 58000;
    auto text = ReadMediaFile(path, kMediaTextLimit);
    const int number = text ? ParseNumberFile(*text) : 0;
    // An unreadable file and a parsed 0 both give the default, so this never returns 0.
    return number == 0 ? kDefaultNumber : number;
}

bool OrlaDiscInfo::FileExists(const std::string& path) { return !orla::FindFiles(path).empty(); }

int OrlaDiscInfo::GetDiscSourceKind() {
    // Stays 2 when no optical drive holds either marker; otherwise the first optical drive holding
    // one decides, with ORLA checked before SERVICE.
    int kind = 2;
    FirstDrive([&kind](const std::string& root) {
        if (orla::GetDriveType(root) != orla::DriveType::Cdrom) return false;
        if (FileExists(root + "\\ORLA")) {
            kind = 2;
            return true;
        }
        if (FileExists(root + "\\SERVICE.")) {
            kind = 3;
            return true;
        }
        return false;
    });
    return kind;
}

std::string OrlaDiscInfo::FindSourceRoot(int kind) {
    std::string& sourceRoot = Caches().sourceRoot;
    sourceRoot.clear();
    switch (kind) {
        case 1:
            sourceRoot = FirstDrive([](const std::string& root) {
                return DriveHolds(root, orla::DriveType::Fixed, "\\Preload\\Base.wim");
            });
            break;
        case 2:
            sourceRoot = FirstDrive(
                [](const std::string& root) { return DriveHolds(root, orla::DriveType::Cdrom, "\\ORLA"); });
            break;
        case 3:
            // Kind 3 accepts any drive type, unlike kinds 1 and 2.
            sourceRoot = FirstDrive([](const std::string& root) { return FileExists(root + "\\SERVICE."); });
            break;
        default:
            break;
    }
    return sourceRoot;
}

std::string OrlaDiscInfo::FindToolsRoot(int kind) {
    DiscCaches& caches = Caches();
    // The source root is searched only when none is cached, so a root from an earlier
    // FindSourceRoot call is kept whatever its kind.
    if (caches.sourceRoot.empty()) FindSourceRoot(kind);
    // For kinds other than 1 the result is only what an earlier call cached; nothing here sets it.
    if (kind != 1) return caches.toolsRoot;
    if (UpperLabel(caches.sourceRoot) != "RECOVERY_DATA") {
        caches.toolsRoot = caches.sourceRoot;
        return caches.toolsRoot;
    }
    // The boot image lives on a partition of its own.
    const std::string tools = FirstDrive([](const std::string& root) {
        return DriveHolds(root, orla::DriveType::Fixed, "\\SOURCES\\boot.wim") &&
               UpperLabel(root) == "RECOVERY_TOOL";
    });
    // When no RECOVERY_TOOL partition is found, the previous tools root is returned unchanged.
    if (!tools.empty()) caches.toolsRoot = tools;
    return caches.toolsRoot;
}

std::string OrlaDiscInfo::GetVolumeLabel(const std::string& root) {
    auto info = orla::GetVolumeInformation(root);
    return info ? info->label : std::string();
}
