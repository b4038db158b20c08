// The recovery media description: media root, mode, language list and disc count, cached process-wide.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OrlaProgram.h"

class OrlaDiscInfo {
  public:
    // The creator's language setting dialog: may change the default language and the language list.
    using LanguageOverrideHook =
        std::function<void(std::string& defaultLanguage, std::vector<std::string>& languages)>;

    // Program start-up: chooses the program whose rules apply, empties every cache and the override hook.
    // The marker file "UserDefineLang.lalala" is looked for in programFolder (no trailing backslash);
    // the first form takes the running program's folder.
    static void Reset(OrlaProgram program);
    static void Reset(OrlaProgram program, std::string programFolder);
    static void SetLanguageOverrideHook(LanguageOverrideHook hook);

    // Restore: nothing. Creator: finds the media root, reads its language list and, when the marker file
    // lies in the program folder, lets the override hook change the language caches.
    OrlaDiscInfo();

    // The first removable drive with PRELOAD\MARK.MD5 (restore) or optical drive with PRELOAD\SSRD.DAT
    // (creator), as "E:"; cached once found, scanned again while not found.
    std::string GetMediaRoot();
    // Appends the media's language codes to list (the list is read once per process).
    void GetLanguageList(std::vector<std::string>& list);
    bool HasMultipleLanguages();
    std::string GetDefaultLanguage();

    // Restore: "RP", "SSRD", "UCRD" from the flag files on a freshly scanned media root, or empty.
    std::string GetMediaMode();
    // Restore: "NumberOfDiscs=" of PRELOAD\SSRD.dat on the cached media root; 0 when not found.
    int GetNumberOfDiscs();
    // The number on the last line of an 8-bit text file; 58000 when it cannot be read or is 0.
    static int ReadNumberFile(const std::string& path);
    // True when a directory search for path (wildcards allowed) finds anything.
    static bool FileExists(const std::string& path);

    // Creator: 2 when the first optical drive with an ORLA folder or a SERVICE file holds ORLA (or there is
    // none), 3 when it holds SERVICE.
    int GetDiscSourceKind();
    // Creator: the first drive fitting the source kind (1 recovery partition, 2 recovery disc, 3 service
    // source); empty when none.
    std::string FindSourceRoot(int kind);
    // Creator: the drive with the preinstallation boot image for the source kind.
    std::string FindToolsRoot(int kind);
    // The volume label of a drive root; empty when it cannot be read.
    static std::string GetVolumeLabel(const std::string& root);

  private:
    void ReadLanguageList();
};
