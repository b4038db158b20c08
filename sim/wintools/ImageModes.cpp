/*
 * Walks every entry of the image with wimlib's recursive tree iteration and stops at the first one
 * whose stored mode is not a regular file, folder or link, or that carries a set-user-ID or
 * set-group-ID bit. CheckEntry writes that entry's path into the string that CheckImageModes
 * passes as context.
 */
#include "sim/wintools/ImageModes.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "sim/wintools/ImageFiles.h"

namespace orla::sim {

namespace {

// wimlib_iterate_dir_tree stops at the first nonzero result; the offending path is kept for the message.
int CheckEntry(const wimlib_dir_entry* entry, void* context) {
    const mode_t mode = entry->unix_mode;
    // A mode of 0 means no mode was stored, and such an entry is accepted.
    if (mode == 0) return 0;
    const bool plain = S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode);
    if (plain && !(mode & (S_ISUID | S_ISGID))) return 0;
    *static_cast<std::string*>(context) = entry->full_path;
    return 1;
}

}  // namespace

Status CheckImageModes(WIMStruct* wim, int image) {
    std::string offending;
    const int rc = wimlib_iterate_dir_tree(wim, image, "", WIMLIB_ITERATE_DIR_TREE_FLAG_RECURSIVE, CheckEntry,
                                           &offending);
    // The path is tested before rc, so a stop made by CheckEntry is reported as EINVAL and not as
    // a wimlib failure.
    if (!offending.empty())
        return Error{"it holds " + offending + ", which is a device, pipe, socket or set-ID file", EINVAL};
    if (rc) return Error{WimlibMessage(rc), EIO};
    return Ok();
}

}  // namespace orla::sim
