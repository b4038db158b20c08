/*
 * Summarises a WIM file on a machine drive: the file is located and opened beneath the drive,
 * wimlib opens that opened file, and every image's directory tree is walked to total the
 * uncompressed sizes of its streams. wimlib's global setup runs once per process before any use,
 * and the WIMStruct is freed on every return after it opens.
 */
#include "WimFile.h"

#include <fcntl.h>
#include <wimlib.h>

#include <memory>
#include <mutex>
#include <string>

#include "Confinement.h"
#include "Paths.h"

namespace orla {

namespace {

struct WimCloser {
    // Lets unique_ptr release a WIMStruct through wimlib_free.
    void operator()(WIMStruct* wim) const { wimlib_free(wim); }
};

Error WimError(std::string_view path, const std::string& what, int code) {
    // wimlib's codes are its own, not errno values, so the code is 0 and wimlib's reason goes into
    // the message.
    return Error{
        std::string(path) + " " + what + ": " + wimlib_get_error_string(static_cast<wimlib_error_code>(code)),
        0};
}

int AddStreams(const wimlib_dir_entry* entry, void* total) {
    // streams[0] is the unnamed data stream and 1 to num_named_streams the named ones, hence the
    // inclusive bound.
    for (std::uint32_t i = 0; i <= entry->num_named_streams; ++i)
    {
        // The sizes are the image's word: a sum that would wrap stays at the largest value.
        std::uint64_t& sum = *static_cast<std::uint64_t*>(total);
        const std::uint64_t size = entry->streams[i].resource.uncompressed_size;
        // Example: a sum of UINT64_MAX - 1 plus 5 wraps to 3, below the old sum, so the total
        // sticks at UINT64_MAX.
        sum = sum + size < sum ? UINT64_MAX : sum + size;
    }
    // Zero lets the walk go on to the next entry.
    return 0;
}

}  // namespace

Result<WimSummary> ReadWimSummary(std::string_view windowsPath) {
    // wimlib keeps process-wide state that its first use would set up unguarded.
    static std::once_flag initialised;
    std::call_once(initialised, [] { wimlib_global_init(0); });

    Result<Location> where = LocatePath(windowsPath);
    if (!where)
        return Error{"cannot open " + std::string(windowsPath) + ": " + where.error().message,
                     where.error().code};
    Result<UniqueFd> file = OpenLocation(*where, O_RDONLY);
    if (!file)
        return Error{"cannot open " + std::string(windowsPath) + ": " + file.error().message,
                     file.error().code};
    // wimlib is handed the file that was opened beneath the drive, never a host path it would resolve anew.
    WIMStruct* opened = nullptr;
    if (int code = wimlib_open_wim(HandlePath(file->get()).c_str(), 0, &opened); code != 0)
        return WimError(windowsPath, "is no readable WIM", code);
    std::unique_ptr<WIMStruct, WimCloser> wim(opened);
    wimlib_wim_info info{};
    if (int code = wimlib_get_wim_info(wim.get(), &info); code != 0)
        return WimError(windowsPath, "is no readable WIM", code);
    if (info.image_count == 0) return Error{std::string(windowsPath) + " holds no image", 0};
    WimSummary summary;
    // WIM images are numbered from 1, so imageBytes[0] holds image 1.
    for (int image = 1; image <= static_cast<int>(info.image_count); ++image) {
        std::uint64_t bytes = 0;
        // RECURSIVE visits every entry below the root; RESOURCES_NEEDED makes the walk fail on a
        // file whose data the WIM lacks.
        const int flags =
            WIMLIB_ITERATE_DIR_TREE_FLAG_RECURSIVE | WIMLIB_ITERATE_DIR_TREE_FLAG_RESOURCES_NEEDED;
        if (int code =
                wimlib_iterate_dir_tree(wim.get(), image, WIMLIB_WIM_ROOT_PATH, flags, AddStreams, &bytes);
            code != 0)
            return WimError(windowsPath, "image " + std::to_string(image) + " cannot be read", code);
        summary.imageBytes.push_back(bytes);
    }
    return summary;
}

}  // namespace orla
