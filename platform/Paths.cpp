/*
 * Maps Windows paths onto host paths through the machine's drive table and back, and matches
 * Windows wildcards. LocatePath turns a path into a drive root plus component names, folding "."
 * and ".." and starting from the current folder where the path names no root of its own, then
 * hands them to WalkBeneath. ToWindowsPath finds the drive folder holding a canonical host path.
 * Both reload the machine and rebuild the drive roots on every call.
 */
#include "Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "IniFile.h"
#include "Machine.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits on both '\\' and '/' and drops empty components, so "\\a//b\\" yields {"a","b"}; the
// views point into path, which must outlive them.
std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsDriveSpec(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// The folders the machine's paths may reach, canonical: each drive's folder, or the whole host.
struct DriveRoot {
    char letter = 0;  // 0 for the host's own root
    fs::path folder;
};

std::vector<DriveRoot> DriveRoots(const MachineState& machine) {
    // On the host the only root is "/" with letter 0, so ToWindowsPath returns host paths as they
    // are.
    if (machine.kind == MachineKind::Host) return {{0, fs::path("/")}};
    std::vector<DriveRoot> roots;
    std::error_code ec;
    for (const auto& [letter, drive] : machine.drives) {
        fs::path folder = fs::weakly_canonical(fs::absolute(drive.hostPath, ec), ec);
        // A hostPath with a trailing separator canonicalizes to a path with an empty filename;
        // dropping it lets RootHolding compare against the folder itself, while "/" has no
        // relative path and stays.
        if (!folder.has_filename() && folder.has_relative_path())
            folder = folder.parent_path();  // "drives/X/"
        roots.push_back({letter, std::move(folder)});
    }
    return roots;
}

// The root holding a canonical host path (the longest when drives nest), and the components below it.
const DriveRoot* RootHolding(const std::vector<DriveRoot>& roots, const fs::path& host,
                             std::vector<std::string>* below = nullptr) {
    const DriveRoot* best = nullptr;
    for (const DriveRoot& root : roots) {
        const fs::path relative = host.lexically_relative(root.folder);
        // An empty result means no relation could be computed, and a leading ".." means host lies
        // outside this folder; host equal to the folder gives "." and counts as held.
        if (relative.empty() || *relative.begin() == "..") continue;
        // Only a strictly longer folder replaces the best, so of equal length the first stays;
        // with C at /m/C and D at /m/C/sub, /m/C/sub/x goes to D with below {"x"}.
        if (best && root.folder.native().size() <= best->folder.native().size()) continue;
        best = &root;
        if (below) {
            below->clear();
            for (const fs::path& part : relative)
                if (part != ".") below->push_back(part.string());
        }
    }
    return best;
}

Error MissingPath(std::string_view windowsPath) {
    return Error{"The system cannot find the path specified: " + std::string(windowsPath), ENOENT};
}

}  // namespace

Result<Location> LocatePath(std::string_view windowsPath, LastLink last) {
    if (windowsPath.size() >= 2 && IsSeparator(windowsPath[0]) && IsSeparator(windowsPath[1]))
        return MissingPath(windowsPath);  // no network shares or device namespace on the machine
    const MachineState machine = LoadMachine();
    if (machine.kind == MachineKind::None) {
        WarnNoMachine();
        return MissingPath(windowsPath);
    }
    const std::vector<DriveRoot> roots = DriveRoots(machine);
    std::error_code ec;
    std::vector<std::string> currentNames;
    // current is null when the process's current folder lies on no drive; rooted and relative
    // paths then fail at the check below.
    const DriveRoot* current = RootHolding(roots, fs::current_path(ec), &currentNames);
    const DriveRoot* root = current;
    std::vector<std::string> names;
    std::string_view rest = windowsPath;
    if (IsDriveSpec(windowsPath)) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
        root = nullptr;
        // The letter was upper-cased before this comparison, and the last drive with it wins.
        for (const DriveRoot& drive : roots)
            if (drive.letter == letter) root = &drive;
        if (!root) return MissingPath(windowsPath);
        rest = windowsPath.substr(2);
        // "X:name" is taken from the current folder when that is on X:, as the platform keeps one per drive.
        if ((rest.empty() || !IsSeparator(rest.front())) && current == root) names = currentNames;
    } else if (!rest.empty() && IsSeparator(rest.front())) {
        // From the root of the current drive; on the host machine that is the host's own root.
    } else {
        names = currentNames;
    }
    // root can be null here only from the rooted or relative branches, when current is null.
    if (!root) return MissingPath(windowsPath);
    for (std::string_view component : SplitComponents(rest)) {
        if (component == ".") continue;
        if (component == "..") {
            // ".." at the root is dropped: from C:\work, "..\..\x" gives {"work"}, then {}, then
            // {"x"}.
            if (!names.empty()) names.pop_back();
            continue;
        }
        if (InvalidName(component))
            return Error{"The filename, directory name, or volume label syntax is incorrect: " +
                             std::string(windowsPath),
                         EINVAL};
        names.emplace_back(component);
    }
    std::vector<fs::path> folders;
    for (const DriveRoot& drive : roots) folders.push_back(drive.folder);
    Result<Location> where = WalkBeneath(folders, root->folder, names, last);
    if (!where) {
        const Error& cause = where.error();
        // An EACCES cause is reworded as access denied with its message in parentheses; any other
        // cause keeps its code behind the Windows path.
        if (cause.code == EACCES)
            return Error{"Access is denied: " + std::string(windowsPath) + " (" + cause.message + ")",
                         EACCES};
        return Error{std::string(windowsPath) + ": " + cause.message, cause.code};
    }
    return where;
}

Result<fs::path> ResolvePath(std::string_view windowsPath) {
    Result<Location> where = LocatePath(windowsPath);
    if (!where) return where.error();
    return where->Host();
}

std::string ToWindowsPath(const fs::path& hostPath) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    std::vector<std::string> names;
    const std::vector<DriveRoot> roots = DriveRoots(LoadMachine());
    const DriveRoot* drive = RootHolding(roots, target, &names);
    // A path on no drive, or any path on the host machine, comes back as the caller wrote it, not
    // canonicalized.
    if (!drive || !drive->letter) return hostPath.string();
    std::string out = std::string(1, drive->letter) + ":\\";
    // With C at /m/C, /m/C/a/b gives "C:\a\b" and /m/C itself gives "C:\".
    for (size_t i = 0; i < names.size(); ++i) out += (i ? "\\" : "") + names[i];
    return out;
}

std::string CurrentFolder() {
    std::error_code ec;
    return ToWindowsPath(fs::current_path(ec));
}

namespace {

// Keeps one backtracking point, the last '*' and the name position it began at; on a mismatch that
// '*' absorbs one more name character and matching resumes right after it.
bool GlobNoCase(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            // For "a*c" against "abc", 'c' fails against 'b', matching retries from n = 2, and p
            // ends at the pattern's end.
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Any '*'s left at the pattern's end match nothing, so "ab*" matches "ab".
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // size() > 1 sends a lone "." to GlobNoCase; "*." becomes "*" over names without '.', and
    // "SERVICE." matches "service" but not "service.txt".
    if (pattern.size() > 1 && pattern.back() == '.') {
        // "SERVICE." and "*." ask for a name without an extension.
        return name.find('.') == std::string_view::npos &&
               GlobNoCase(pattern.substr(0, pattern.size() - 1), name);
    }
    return GlobNoCase(pattern, name);
}

}  // namespace orla
