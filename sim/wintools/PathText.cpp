/*
 * Splits and builds Windows path texts by plain string work: '\' and '/' both count as separators,
 * and a leading "X:" counts as a drive. FolderOf keeps the separator, so NameOf is simply what
 * follows it.
 */
#include "sim/wintools/PathText.h"

#include "platform/Paths.h"

namespace orla::sim {

std::string_view FolderOf(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string_view::npos) return path.substr(0, cut + 1);
    // "X:b.txt" has no separator, so its folder is the drive part "X:".
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return {};
}

std::string_view NameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // A folder ending in ':' gets no backslash, so "X:" and "b.txt" give "X:b.txt".
    if (!out.empty() && out.back() != '\\' && out.back() != '/' && out.back() != ':') out += '\\';
    out += name;
    return out;
}

bool HasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

std::string FullPath(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') return std::string(path);
    const std::string current = CurrentFolder();
    if (!path.empty() && (path.front() == '\\' || path.front() == '/')) {
        // A path from the root of the current drive.
        return current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) + std::string(path)
                                                        : std::string(path);
    }
    return JoinPath(current, path);
}

}  // namespace orla::sim
