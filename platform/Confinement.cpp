/*
 * Resolves path names to host locations beneath a set of canonical root folders, and reopens those
 * locations without following any symbolic link. WalkBeneath goes one name at a time through
 * O_PATH descriptors. MatchName picks a case variant of each name, and a link's target is pushed
 * back onto the queue of pending names; an absolute target first switches to the root that RootOf
 * finds. The Location it returns holds only real components. OpenFolder and OpenLocation can
 * therefore reopen it with no link resolution at all, through openat2 where the kernel has it,
 * else through FolderByComponents. UniqueFd owns every descriptor along the way.
 */
#include "Confinement.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

#include "IniFile.h"

namespace orla {

namespace fs = std::filesystem;

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

// The self-check matters: without it the descriptor would be closed and then taken back already
// closed.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::string HandlePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit

Error SystemError(int code) { return Error{std::strerror(code), code}; }
Error LeadsOutside() { return Error{"leads outside the machine", EACCES}; }

// An O_PATH descriptor serves only as an anchor for the *at calls and for fstat; O_DIRECTORY makes
// a root that is not a folder fail with ENOTDIR.
Result<UniqueFd> OpenRoot(const fs::path& root) {
    UniqueFd fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return SystemError(errno);
    return fd;
}

// The name in folder: exact when it exists, else the first case variant in byte order, else as given.
std::string MatchName(int folder, const std::string& name) {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW lets an exact name count even when it is a link, dangling or not, so the
    // walk sees the link itself.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // The folder descriptor is O_PATH and cannot be listed, so "." is opened again readable for
    // readdir.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return name;
    // On success fdopendir takes over listing, which closedir then closes; only on failure must it
    // be closed by hand.
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return name;
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // Example: for "readme.txt" with entries "ReadMe.txt" and "README.TXT", byte order picks
        // "README.TXT" because 'E' (0x45) sorts before 'e' (0x65). An entry InvalidName refuses,
        // such as "aux", is never chosen.
        if (EqualsNoCase(candidate, name) && !InvalidName(candidate) && (best.empty() || candidate < best))
            best = candidate;
    }
    ::closedir(dir);
    // Without any match the name keeps the spelling as written, so a file yet to be created gets
    // that spelling.
    return best.empty() ? name : best;
}

Result<std::string> ReadLink(int link) {
    char target[PATH_MAX];
    // An empty path with the O_PATH descriptor of a link reads that link itself.
    const ssize_t n = ::readlinkat(link, "", target, sizeof target);
    if (n < 0) return SystemError(errno);
    // A result that fills the whole buffer may have been cut short, so it is refused rather than
    // used.
    if (static_cast<size_t>(n) == sizeof target) return SystemError(ENAMETOOLONG);
    return std::string(target, static_cast<size_t>(n));
}

// The root among roots that an absolute link target starts with (the longest), and how many of the
// target's components it takes.
const fs::path* RootOf(const std::vector<fs::path>& roots, const fs::path& target, size_t& used) {
    const fs::path* best = nullptr;
    for (const fs::path& root : roots) {
        auto t = target.begin();
        size_t count = 0;
        bool prefix = true;
        for (const fs::path& part : root) {
            if (t == target.end() || *t != part) {
                prefix = false;
                break;
            }
            ++t;
            ++count;
        }
        // Example: roots "/m" and "/m/d" with target "/m/d/x": "/m/d" matches three components
        // ("/", "m", "d") and wins, so used is 3. On equal counts the earlier root stays.
        if (prefix && (!best || count > used)) {
            best = &root;
            used = count;
        }
    }
    return best;
}

std::vector<std::string> Components(const fs::path& path, size_t skip) {
    std::vector<std::string> names;
    for (const fs::path& part : path) {
        if (skip > 0) {
            --skip;
            continue;
        }
        // The root-directory element "/" is dropped; a trailing separator yields an empty name,
        // which WalkBeneath skips.
        if (part != "/") names.push_back(part.string());
    }
    return names;
}

}  // namespace

bool InvalidName(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string_view("<>:\"|?*\\/").find(c) != std::string_view::npos)
            return true;
    // Only the part before the first dot, less trailing spaces, is checked as a device. "con .txt"
    // gives "CON" and is refused; "COM0" and "COM10" pass.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    const std::string device = ToUpperAscii(base);
    if (device == "CON" || device == "PRN" || device == "AUX" || device == "NUL") return true;
    return device.size() == 4 && (device.starts_with("COM") || device.starts_with("LPT")) &&
           device[3] >= '1' && device[3] <= '9';
}

Result<Location> WalkBeneath(const std::vector<fs::path>& roots, const fs::path& root,
                             const std::vector<std::string>& names, LastLink last) {
    Location where{root, {}};
    Result<UniqueFd> rootFd = OpenRoot(root);
    if (!rootFd) return rootFd.error();
    // While the walk goes through existing folders, folders and relative grow and shrink together,
    // one descriptor per component.
    std::vector<UniqueFd> folders;  // the open folders of where.relative, one per component
    std::vector<std::string> relative;
    std::deque<std::string> pending(names.begin(), names.end());
    int links = 0;
    // Example: "a/missing/../b" fails with ENOENT; "a/missing/./b" keeps "missing/b" unresolved.
    auto keepRest = [&](std::string name) -> Status {
        // Nothing exists from here on: the rest stays as written, and a ".." has nothing to climb from.
        relative.push_back(std::move(name));
        for (std::string& rest : pending) {
            if (rest == "..") return SystemError(ENOENT);
            if (!rest.empty() && rest != ".") relative.push_back(std::move(rest));
        }
        pending.clear();
        return Ok();
    };
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.pop_front();
        if (name.empty() || name == ".") continue;
        // ".." climbs the walked, link-free path rather than the host's parent of a link target,
        // and it can never rise above the current root, which after an absolute link is the new
        // one.
        if (name == "..") {
            if (relative.empty()) return LeadsOutside();
            relative.pop_back();
            folders.pop_back();
            continue;
        }
        // A name from a link's target, like any name of a path, is one a Windows path can hold.
        if (InvalidName(name)) return Error{"names a file no path can name: " + name, EINVAL};
        const int folder = folders.empty() ? rootFd->get() : folders.back().get();
        std::string real = MatchName(folder, name);
        // With O_PATH and O_NOFOLLOW a link is opened as itself, so the fstat below can see that
        // it is a link.
        UniqueFd fd(::openat(folder, real.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0) {
            // Only a missing name ends the walk quietly; any other error, such as EACCES, fails
            // it.
            if (errno != ENOENT) return SystemError(errno);
            if (Status kept = keepRest(std::move(real)); !kept) return kept.error();
            break;
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return SystemError(errno);
        // With LastLink::Keep a link in the last place stays unfollowed, so deleting or renaming
        // acts on the link.
        if (S_ISLNK(st.st_mode) && !(pending.empty() && last == LastLink::Keep)) {
            // The count runs over the whole walk, so a cycle of links ends in ELOOP rather than
            // looping.
            if (++links > kMaxLinks) return Error{"goes through too many symbolic links", ELOOP};
            Result<std::string> target = ReadLink(fd.get());
            if (!target) return target.error();
            const fs::path targetPath(*target);
            size_t used = 0;
            // A relative target is resolved from the folder holding the link, since folders and
            // relative are left as they are; an absolute one starts over at its root.
            if (targetPath.is_absolute()) {
                const fs::path* newRoot = RootOf(roots, targetPath, used);
                if (!newRoot) return LeadsOutside();
                rootFd = OpenRoot(*newRoot);
                if (!rootFd) return rootFd.error();
                where.root = *newRoot;
                folders.clear();
                relative.clear();
            }
            const std::vector<std::string> targetNames = Components(targetPath, used);
            // The target's names go in front of the rest. Example: link "b" to "../c" with "d"
            // still pending gives ".." "c" "d", so ".." pops the folder that holds b.
            pending.insert(pending.begin(), targetNames.begin(), targetNames.end());
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            relative.push_back(std::move(real));
            // The folder's descriptor is kept as the anchor for the next name.
            folders.push_back(std::move(fd));
        } else if (pending.empty()) {
            relative.push_back(std::move(real));
        } else {
            // A file in the middle of the path: opening below it fails as it does for any file.
            if (Status kept = keepRest(std::move(real)); !kept) return kept.error();
        }
    }
    for (const std::string& name : relative) where.relative /= name;
    return where;
}

Result<UniqueFd> FolderByComponents(const Location& folder, bool create) {
    Result<UniqueFd> current = OpenRoot(folder.root);
    if (!current) return current.error();
    for (const fs::path& part : folder.relative) {
        const std::string name = part.string();
        UniqueFd next(::openat(current->get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // errno is still that of the failed openat here. A mkdirat failing with EEXIST means the
        // folder appeared meanwhile, and the reopen below takes it.
        if (next.get() < 0 && errno == ENOENT && create) {
            if (::mkdirat(current->get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                return SystemError(errno);
            next = UniqueFd(
                ::openat(current->get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (next.get() < 0) return SystemError(errno);
        // With O_PATH a link is opened as itself instead of failing: a folder it is not.
        struct stat st {};
        if (::fstat(next.get(), &st) != 0) return SystemError(errno);
        if (!S_ISDIR(st.st_mode)) return SystemError(S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
        *current = std::move(next);
    }
    return current;
}

Result<UniqueFd> OpenFolder(const Location& folder) {
    // Shared by every thread: once openat2 is found missing, each later call in the process opens
    // component by component.
    static std::atomic<bool> kernelOffersOpenat2{true};
    // An empty relative is the root itself, which FolderByComponents opens directly.
    if (folder.relative.empty() || !kernelOffersOpenat2.load()) return FolderByComponents(folder, false);
    Result<UniqueFd> root = OpenRoot(folder.root);
    if (!root) return root.error();
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    // Any link on the way fails with ELOOP, and resolution may not leave the root.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, root->get(), folder.relative.c_str(), &how, sizeof how);
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    // Without the call (an older kernel, or a filter that forbids it) the folders are opened one by one.
    if (errno != ENOSYS && errno != EPERM) return SystemError(errno);
    kernelOffersOpenat2 = false;
    return FolderByComponents(folder, false);
}

Result<UniqueFd> OpenLocation(const Location& where, int flags, mode_t mode) {
    const bool isRoot = where.relative.empty();
    Result<UniqueFd> folder = OpenFolder(isRoot ? where : where.Parent());
    if (!folder) return folder.error();
    // The root itself is opened as "." of its own folder.
    const std::string name = isRoot ? "." : where.Name();
    // Without O_PATH a link in the last place fails with ELOOP. With O_PATH it would open as
    // itself, hence the check below.
    UniqueFd fd(::openat(folder->get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() < 0) return SystemError(errno);
    if (flags & O_PATH) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return SystemError(errno);
        if (S_ISLNK(st.st_mode)) return SystemError(ELOOP);
    }
    return fd;
}

}  // namespace orla
