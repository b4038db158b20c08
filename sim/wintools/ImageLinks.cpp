/*
 * Finds the symbolic links and mount points of a WIM image and, after extraction into the current
 * folder, rewrites their targets so that none leads above that folder. ImageLinkPaths must run on
 * the image before extraction, giving paths relative to its root; KeepLinksInside then reads each
 * extracted link relative to the working folder and replaces any target that ConfinedLinkTarget
 * changes. Names and ConfinedLinkTarget work purely on slash-separated text.
 */
#include "sim/wintools/ImageLinks.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "sim/wintools/ImageFiles.h"

namespace orla::sim {

namespace {

// Empty names and "." are dropped, so "a//./b/" gives {a, b}; ".." is kept for the caller to
// resolve.
std::vector<std::string_view> Names(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".") names.push_back(name);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return names;
}

int CollectLink(const wimlib_dir_entry* entry, void* context) {
    // Only symlink and mount-point reparse tags are gathered; other reparse points are left as
    // extracted.
    const bool link = (entry->attributes & WIMLIB_FILE_ATTRIBUTE_REPARSE_POINT) &&
                      (entry->reparse_tag == WIMLIB_REPARSE_TAG_SYMLINK ||
                       entry->reparse_tag == WIMLIB_REPARSE_TAG_MOUNT_POINT);
    if (link) {
        std::string_view path = entry->full_path;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        static_cast<std::vector<std::string>*>(context)->emplace_back(path);
    }
    // Returning 0 lets the iteration go on to the next entry.
    return 0;
}

}  // namespace

Result<std::vector<std::string>> ImageLinkPaths(WIMStruct* wim, int image) {
    std::vector<std::string> links;
    const int flags = WIMLIB_ITERATE_DIR_TREE_FLAG_RECURSIVE | WIMLIB_ITERATE_DIR_TREE_FLAG_RESOURCES_NEEDED;
    if (int rc = wimlib_iterate_dir_tree(wim, image, "", flags, CollectLink, &links))
        return Error{WimlibMessage(rc), EIO};
    return links;
}

std::string ConfinedLinkTarget(std::string_view linkPath, std::string_view target) {
    std::vector<std::string_view> folder = Names(linkPath);
    if (!folder.empty()) folder.pop_back();
    // An absolute target is resolved from the image root, a relative one from the link's own
    // folder.
    std::vector<std::string_view> place = target.starts_with('/') ? std::vector<std::string_view>{} : folder;
    // A ".." at the root stays at the root: for the link "x/l", "../../etc" resolves to {etc} and
    // comes out as "../etc".
    for (std::string_view name : Names(target)) {
        if (name != "..")
            place.push_back(name);
        else if (!place.empty())
            place.pop_back();
    }
    // Example: for the link "a/b/l" and target "/a/c", folder is {a, b} and place is {a, c}; one
    // name is shared, so the result is "../c".
    size_t common = 0;
    while (common < folder.size() && common < place.size() && folder[common] == place[common]) ++common;
    std::string out;
    for (size_t i = common; i < folder.size(); ++i) out += "../";
    for (size_t i = common; i < place.size(); ++i) out.append(place[i]).append("/");
    // A target resolving to the link's own folder becomes ".".
    if (out.empty()) return ".";
    out.pop_back();
    return out;
}

Status KeepLinksInside(const std::vector<std::string>& links) {
    Status result = Ok();
    for (const std::string& link : links) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
        // A link that is missing or no longer a link (ENOENT, EINVAL) is skipped without error.
        if (length < 0 && (errno == ENOENT || errno == EINVAL)) continue;
        Status kept = Ok();
        // A result that fills the whole buffer may be cut short, so it is treated as a name that
        // is too long.
        if (length < 0 || static_cast<size_t>(length) == sizeof buffer) {
            kept = Error{"cannot read the link " + link + ": " + std::strerror(length < 0 ? errno : ENAMETOOLONG),
                         length < 0 ? errno : ENAMETOOLONG};
        } else {
            const std::string target(buffer, static_cast<size_t>(length));
            const std::string confined = ConfinedLinkTarget(link, target);
            // A target already in confined form is left as it is.
            if (confined == target) continue;
            if (::unlink(link.c_str()) != 0 || ::symlink(confined.c_str(), link.c_str()) != 0)
                kept = Error{"cannot point the link " + link + " at " + confined + ": " + std::strerror(errno),
                             errno};
        }
        // A link that cannot be pointed inside does not stay: every other one is still seen to.
        if (!kept) {
            ::unlink(link.c_str());
            // Only the first error is kept for the result; later links are still processed.
            if (result) result = kept;
        }
    }
    return result;
}

}  // namespace orla::sim
