// xcopy.exe: copies files and folder trees with the switches and exit codes of its namesake.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/Tools.h"

namespace orla::sim {

namespace {

// Exit codes: files copied, no file found, initialisation error (bad syntax, missing source), write error.
constexpr int kCopied = 0, kNothingFound = 1, kInitError = 4, kWriteError = 5;

// Set from the switches. /E also turns on subfolders, and overwrite can turn on in mid-copy
// through an "All" answer.
struct XcopyOptions {
    bool subfolders = false;    // /S
    bool empty = false;         // /E
    bool overwrite = false;     // /Y
    bool assumeFolder = false;  // /I
    bool readOnly = false;      // /R
    bool quiet = false;         // /Q
    bool hidden = false;        // /H
};

// One file to copy. When copying to a folder, relative is joined under the destination, and
// attributes are kept to restore hidden and system bits.
struct Item {
    std::string from;
    std::string relative;  // path below the destination folder
    unsigned attributes = 0;
};

// Hidden or system files and folders are passed over unless /H is given.
bool Visible(const FindEntry& entry, const XcopyOptions& options) {
    return options.hidden || !(entry.attributes & (attrib::kHidden | attrib::kSystem));
}

// Lists the files matching pattern first, then, with /S, recurses into each visible subfolder with
// the same pattern. For example, "C:\src" and "*.txt" give relative paths "a.txt" and "sub\b.txt".
// With /E each subfolder is listed before its own subfolders.
void Collect(const std::string& folder, const std::string& pattern, const std::string& relative,
             const XcopyOptions& options, std::vector<Item>& items, std::vector<std::string>& folders) {
    for (const FindEntry& entry : FindFiles(JoinPath(folder, pattern)))
        if (!entry.IsFolder() && Visible(entry, options))
            items.push_back({JoinPath(folder, entry.name), JoinPath(relative, entry.name), entry.attributes});
    if (!options.subfolders) return;
    for (const FindEntry& entry : FindFiles(JoinPath(folder, "*"))) {
        if (!entry.IsFolder() || !Visible(entry, options)) continue;
        const std::string sub = JoinPath(relative, entry.name);
        if (options.empty) folders.push_back(sub);
        Collect(JoinPath(folder, entry.name), pattern, sub, options, items, folders);
    }
}

// Prints the count line that every exit after the path checks shows, then returns the code.
int Finish(int copied, int code) {
    WriteLine(stdout, std::to_string(copied) + " File(s) copied");
    return code;
}

// A file whose attributes cannot be read counts as not read-only.
bool ReadOnly(std::string_view path) {
    Result<unsigned> attributes = GetAttributes(path);
    return attributes && (*attributes & attrib::kReadOnly);
}

// Compares the resolved, normalised paths. C:\a\b within C:\a gives "b", so true; C:\b gives
// "..\b", so false. Equal paths give ".", so true. Paths with different roots give an empty path,
// so false.
bool Within(std::string_view inner, std::string_view outer) {
    Result<std::filesystem::path> a = ResolvePath(inner), b = ResolvePath(outer);
    if (!a || !b) return false;
    const std::filesystem::path relative = a->lexically_normal().lexically_relative(b->lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

int XcopyMain(std::string_view commandLine) {
    XcopyOptions options;
    std::vector<std::string> paths;
    // An argument that does not start with '/', including an empty one, is a path.
    for (const std::string& arg : SplitCommandLine(ArgumentsOf(commandLine))) {
        if (arg.empty() || arg.front() != '/') {
            paths.push_back(arg);
            continue;
        }
        // Switches may be stacked and are split at each '/'. For example, "/s/y" gives "S" and
        // then "Y".
        size_t start = 1;
        while (start <= arg.size()) {
            size_t end = arg.find('/', start);
            if (end == std::string::npos) end = arg.size();
            const std::string sw = ToUpperAscii(std::string_view(arg).substr(start, end - start));
            start = end + 1;
            if (sw == "S")
                options.subfolders = true;
            else if (sw == "E")
                options.subfolders = options.empty = true;
            else if (sw == "Y")
                options.overwrite = true;
            else if (sw == "-Y")
                options.overwrite = false;
            else if (sw == "I")
                options.assumeFolder = true;
            else if (sw == "R")
                options.readOnly = true;
            else if (sw == "Q")
                options.quiet = true;
            else if (sw == "H")
                options.hidden = true;
            else if (sw == "K" || sw == "C" || sw == "F" || sw == "V" || sw == "Z")
                continue;
            else {
                WriteLine(stdout, "Invalid switch - /" + sw);
                return kInitError;
            }
        }
    }
    // One or two paths are allowed; without a second, the destination is the current folder.
    if (paths.empty() || paths.size() > 2) {
        WriteLine(stdout, "Invalid number of parameters");
        return kInitError;
    }
    const std::string& source = paths[0];
    const std::string destination = paths.size() > 1 ? paths[1] : CurrentFolder();
    // Wildcards belong to the source's last component; its folder and the destination must resolve.
    for (std::string_view path :
         {HasWildcard(source) ? FolderOf(source) : source, std::string_view(destination)}) {
        if (Result<std::filesystem::path> resolved = ResolvePath(path); !resolved) {
            const int code = resolved.error().code;
            // EINVAL and EACCES have their own messages; every other resolution failure reads as a
            // bad drive.
            WriteLine(stdout, code == EINVAL   ? "Invalid path"
                              : code == EACCES ? "Access denied"
                                               : "Invalid drive specification");
            return Finish(0, kInitError);
        }
    }

    // The source is a folder (all of its files), a wildcard pattern in a folder, or one file.
    const bool sourceIsFolder = !HasWildcard(source) && IsFolder(source);
    const std::string_view folderPart = FolderOf(source);
    // A source with no folder part, such as "*.txt", is searched in "."; a folder source such as
    // "C:\src" gives folder "C:\src" and pattern "*".
    const std::string folder = sourceIsFolder ? source : std::string(folderPart.empty() ? "." : folderPart);
    const std::string pattern = sourceIsFolder ? "*" : std::string(NameOf(source));
    // A plain name must exist. A wildcard that matches nothing passes here and ends later with
    // kNothingFound.
    if (!IsFolder(folder) || (!HasWildcard(pattern) && !PathExists(JoinPath(folder, pattern)))) {
        WriteLine(stdout, "File not found - " + pattern);
        return Finish(0, kInitError);
    }
    // This check applies only with /S, because only a recursive copy could keep finding files it
    // has just written under the source.
    if (options.subfolders && Within(destination, folder)) {
        WriteLine(stdout, "Cannot perform a cyclic copy");
        return Finish(0, kInitError);
    }

    // The destination is a folder when it is one, ends in '\', or /I is given with several
    // possible files. For example, "/I *.txt D:\new" copies into the folder D:\new.
    bool toFolder = IsFolder(destination) || (!destination.empty() && destination.back() == '\\') ||
                    (options.assumeFolder && (sourceIsFolder || HasWildcard(pattern)));
    if (!toFolder && !PathExists(destination)) {
        for (;;) {
            const char answer =
                Ask("Does " + destination +
                    " specify a file name\r\nor directory name on the target\r\n(F = file, D = directory)? ");
            // An answer of 0 means no answer came, and the copy ends as an initialisation error.
            if (answer == 0) return Finish(0, kInitError);
            // Any other key asks again.
            if (answer == 'F' || answer == 'D') {
                toFolder = answer == 'D';
                break;
            }
        }
    }

    std::vector<Item> items;
    std::vector<std::string> folders;
    Collect(folder, pattern, "", options, items, folders);
    // The empty relative path stands for the destination folder itself. It is created first, but
    // only when there is something to put in it or /E asks for empty folders.
    if (toFolder && (options.empty || !items.empty())) folders.insert(folders.begin(), "");
    for (const std::string& relative : folders) {
        const std::string target = JoinPath(destination, relative);
        if (!IsFolder(target) && !CreateFolderTree(target)) {
            WriteLine(stdout, "Unable to create directory - " + target);
            return Finish(0, kWriteError);
        }
    }

    int copied = 0;
    for (const Item& item : items) {
        // When not copying to a folder, every item targets the destination file itself.
        const std::string target = toFolder ? JoinPath(destination, item.relative) : destination;
        if (PathExists(target) && !options.overwrite) {
            // "All" turns overwrite on for the remaining files; any answer other than Y or A skips
            // this file.
            const char answer = Ask("Overwrite " + target + " (Yes/No/All)? ");
            if (answer == 'A')
                options.overwrite = true;
            else if (answer != 'Y')
                continue;
        }
        if (!options.quiet) WriteLine(stdout, item.from);
        const std::string targetFolder(FolderOf(target));
        // Without /E no subfolders were created above, so each file's own folder is made here.
        if (!targetFolder.empty() && !IsFolder(targetFolder) && !CreateFolderTree(targetFolder)) {
            WriteLine(stdout, "Unable to create directory - " + targetFolder);
            return Finish(copied, kWriteError);
        }
        Status status = CopyFileWithProgress(item.from, target, nullptr, false);
        if (!status && status.error().code == EACCES && options.readOnly && ReadOnly(target)) {
            // /R: a read-only destination (never the source itself, refused before) is replaced.
            if (Status deleted = DeleteFileAt(target); !deleted)
                status = deleted;
            else
                status = CopyFileWithProgress(item.from, target, nullptr, false);
        }
        if (!status) {
            switch (status.error().code) {
                // EBUSY stands for a copy onto the source file itself, which ends as an
                // initialisation error and not a write error.
                case EBUSY:
                    WriteLine(stdout, "File cannot be copied onto itself");
                    return Finish(copied, kInitError);
                case EACCES:
                    WriteLine(stdout, "Access denied");
                    break;
                default:
                    WriteLine(stdout, "File creation error - " + status.error().message);
            }
            return Finish(copied, kWriteError);
        }
        // Only files that carried hidden or system bits get their attributes set again; a failure
        // here is not checked.
        if (item.attributes & (attrib::kHidden | attrib::kSystem)) SetAttributes(target, item.attributes);
        ++copied;
    }
    // Nothing collected, for example a wildcard with no match, ends with kNothingFound.
    return Finish(copied, items.empty() ? kNothingFound : kCopied);
}

}  // namespace orla::sim
