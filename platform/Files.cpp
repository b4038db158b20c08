#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Paths.h"
#include "TextStream.h"

namespace orla {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAttribXattr = "user.orla.attrib";

Error SystemError(std::string_view what, std::string_view path, int code) {
    return Error{std::string(what) + " " + std::string(path) + ": " + std::strerror(code), code};
}

unsigned HiddenSystemBits(const fs::path& host) {
    char value[16] = {};
    ssize_t n = ::getxattr(host.c_str(), kAttribXattr, value, sizeof value - 1);
    unsigned bits = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (value[i] == 'H' || value[i] == 'h') bits |= attrib::kHidden;
        if (value[i] == 'S' || value[i] == 's') bits |= attrib::kSystem;
    }
    return bits;
}

unsigned AttributesOf(const fs::path& host, const struct stat& st) {
    unsigned bits = HiddenSystemBits(host);
    if (S_ISDIR(st.st_mode)) bits |= attrib::kDirectory;
    if (!(st.st_mode & S_IWUSR)) bits |= attrib::kReadOnly;
    return bits;
}

std::pair<std::string_view, std::string_view> SplitFolderAndName(std::string_view pattern) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        if (pattern.size() >= 2 && pattern[1] == ':') return {pattern.substr(0, 2), pattern.substr(2)};
        return {std::string_view{}, pattern};
    }
    return {pattern.substr(0, cut + 1), pattern.substr(cut + 1)};
}

Result<fs::path> Resolve(std::string_view path) { return ResolvePath(path.empty() ? "." : path); }

}  // namespace

std::vector<FindEntry> FindFiles(std::string_view pattern) {
    auto [folder, name] = SplitFolderAndName(pattern);
    std::vector<FindEntry> found;
    auto host = Resolve(folder);
    if (!host) return found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*host, ec)) {
        std::string entryName = entry.path().filename().string();
        if (!WildcardMatch(name, entryName)) continue;
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) != 0) continue;
        FindEntry item;
        item.name = std::move(entryName);
        item.attributes = AttributesOf(entry.path(), st);
        item.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        found.push_back(std::move(item));
    }
    std::sort(found.begin(), found.end(), [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return found;
}

bool PathExists(std::string_view path) {
    auto host = Resolve(path);
    std::error_code ec;
    return host && fs::exists(*host, ec);
}

bool IsFolder(std::string_view path) {
    auto host = Resolve(path);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

Status CreateFolder(std::string_view path) {
    auto host = Resolve(path);
    if (!host) return host.error();
    if (::mkdir(host->c_str(), 0755) != 0) return SystemError("cannot create folder", path, errno);
    return Ok();
}

Status CreateFolderTree(std::string_view path) {
    auto host = Resolve(path);
    if (!host) return host.error();
    std::error_code ec;
    fs::create_directories(*host, ec);
    if (ec) return SystemError("cannot create folder", path, ec.value());
    return Ok();
}

Status DeleteFileAt(std::string_view path) {
    auto host = Resolve(path);
    if (!host) return host.error();
    if (::unlink(host->c_str()) != 0) return SystemError("cannot delete", path, errno);
    return Ok();
}

Status RemoveFolderTree(std::string_view path) {
    auto host = Resolve(path);
    if (!host) return host.error();
    std::error_code ec;
    if (!fs::is_directory(*host, ec)) return SystemError("cannot remove folder", path, ENOENT);
    fs::remove_all(*host, ec);
    if (ec) return SystemError("cannot remove folder", path, ec.value());
    return Ok();
}

Status MoveFileReplace(std::string_view from, std::string_view to) {
    auto source = Resolve(from);
    if (!source) return source.error();
    auto target = Resolve(to);
    if (!target) return target.error();
    if (::rename(source->c_str(), target->c_str()) == 0) return Ok();
    if (errno != EXDEV) return SystemError("cannot move", from, errno);
    // Another drive is another host folder that may sit on another file system: copy, then delete.
    std::error_code ec;
    fs::copy_file(*source, *target, fs::copy_options::overwrite_existing, ec);
    if (ec) return SystemError("cannot move", from, ec.value());
    fs::remove(*source, ec);
    return Ok();
}

Result<unsigned> GetAttributes(std::string_view path) {
    auto host = Resolve(path);
    if (!host) return host.error();
    struct stat st {};
    if (::stat(host->c_str(), &st) != 0) return SystemError("cannot read attributes of", path, errno);
    return AttributesOf(*host, st);
}

Status SetAttributes(std::string_view path, unsigned attributes) {
    auto host = Resolve(path);
    if (!host) return host.error();
    std::string letters;
    if (attributes & attrib::kHidden) letters += 'H';
    if (attributes & attrib::kSystem) letters += 'S';
    int rc = letters.empty() ? ::removexattr(host->c_str(), kAttribXattr)
                             : ::setxattr(host->c_str(), kAttribXattr, letters.data(), letters.size(), 0);
    if (rc != 0 && !(letters.empty() && errno == ENODATA)) return SystemError("cannot set attributes of", path, errno);
    return Ok();
}

Result<FilePtr> OpenFile(std::string_view path, OpenMode mode, bool text) {
    auto host = Resolve(path);
    if (!host) return host.error();
    int flags = O_CLOEXEC;
    const char* fmode = "rb";
    switch (mode) {
        case OpenMode::Read: flags |= O_RDONLY; fmode = "r"; break;
        case OpenMode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; fmode = "w"; break;
        case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; fmode = "a"; break;
        case OpenMode::ReadWrite: flags |= O_RDWR; fmode = "r+"; break;
    }
    int fd = ::open(host->c_str(), flags, 0644);
    if (fd < 0) return SystemError("cannot open", path, errno);
    std::FILE* file = text ? OpenTextStream(fd, fmode) : ::fdopen(fd, fmode);
    if (!file) {
        int code = errno;
        if (!text) ::close(fd);
        return SystemError("cannot open", path, code);
    }
    return FilePtr(file);
}

Result<std::string> ReadWholeFile(std::string_view path) {
    auto file = OpenFile(path, OpenMode::Read, false);
    if (!file) return file.error();
    std::string content;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file->get())) > 0) content.append(buffer, n);
    if (std::ferror(file->get())) return SystemError("cannot read", path, EIO);
    return content;
}

Status WriteWholeFile(std::string_view path, std::string_view content, bool text) {
    auto file = OpenFile(path, OpenMode::Write, text);
    if (!file) return file.error();
    if (std::fwrite(content.data(), 1, content.size(), file->get()) != content.size() ||
        std::fflush(file->get()) != 0)
        return SystemError("cannot write", path, errno ? errno : EIO);
    return Ok();
}

}  // namespace orla
