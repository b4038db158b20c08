#include "Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "IniFile.h"
#include "Machine.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The on-disk name of component in folder: exact case first, else the first case variant in byte order.
std::string MatchComponent(const fs::path& folder, std::string_view component) {
    std::error_code ec;
    if (fs::exists(folder / component, ec)) return std::string(component);
    std::vector<std::string> variants;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (EqualsNoCase(name, component)) variants.push_back(std::move(name));
    }
    if (variants.empty()) return std::string(component);
    return *std::min_element(variants.begin(), variants.end());
}

bool IsDriveSpec(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

}  // namespace

namespace {

// The drive whose folder holds host, with that folder; none when host lies outside every drive.
const DriveInfo* DriveHolding(const MachineState& machine, const fs::path& host) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(host, ec), ec);
    const DriveInfo* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [letter, drive] : machine.drives) {
        const fs::path root = fs::weakly_canonical(drive.hostPath, ec);
        const fs::path relative = target.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") continue;
        if (!best || root.native().size() > bestLength) {
            best = &drive;
            bestLength = root.native().size();
        }
    }
    return best;
}

Error MissingPath(std::string_view windowsPath) {
    return Error{"The system cannot find the path specified: " + std::string(windowsPath), ENOENT};
}

}  // namespace

Result<fs::path> ResolvePath(std::string_view windowsPath) {
    if (!windowsPath.empty() && windowsPath.front() == '/') return fs::path(windowsPath);
    MachineState machine = LoadMachine();
    fs::path base;
    fs::path root;
    std::string_view rest = windowsPath;
    if (IsDriveSpec(windowsPath)) {
        if (machine.kind == MachineKind::None) WarnNoMachine();
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
        auto drive = machine.drives.find(letter);
        if (drive == machine.drives.end()) return MissingPath(windowsPath);
        root = base = drive->second.hostPath;
        rest = windowsPath.substr(2);
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        // Relative paths climb no higher than the root of the current drive; "\x" starts at that root.
        const DriveInfo* current = DriveHolding(machine, base);
        root = current ? current->hostPath : fs::path("/");
        if (!windowsPath.empty() && windowsPath.front() == '\\') {
            if (!current) return MissingPath(windowsPath);
            base = root;
        }
    }
    for (std::string_view component : SplitComponents(rest)) {
        if (component == ".") continue;
        if (component == "..") {
            if (base != root) base = base.parent_path();
            continue;
        }
        base /= MatchComponent(base, component);
    }
    return base;
}

std::string ToWindowsPath(const fs::path& hostPath) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    MachineState machine = LoadMachine();
    const DriveInfo* drive = DriveHolding(machine, target);
    if (!drive) return hostPath.string();
    const fs::path relative = target.lexically_relative(fs::weakly_canonical(drive->hostPath, ec));
    std::string out = std::string(1, drive->letter) + ":\\";
    if (relative != ".") {
        std::string rel = relative.string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        out += rel;
    }
    return out;
}

std::string CurrentFolder() {
    std::error_code ec;
    return ToWindowsPath(fs::current_path(ec));
}

namespace {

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
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    if (pattern.size() > 1 && pattern.back() == '.') {
        // "SERVICE." and "*." ask for a name without an extension.
        return name.find('.') == std::string_view::npos && GlobNoCase(pattern.substr(0, pattern.size() - 1), name);
    }
    return GlobNoCase(pattern, name);
}

}  // namespace orla
