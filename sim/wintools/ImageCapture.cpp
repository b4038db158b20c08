#include "sim/wintools/ImageCapture.h"

#include <wimlib.h>

#include <functional>

#include "platform/Files.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/ImageFiles.h"
#include "sim/wintools/ImageProgress.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/PathText.h"

namespace orla::sim {

namespace {

enum wimlib_progress_status ShowWriteProgress(enum wimlib_progress_msg message,
                                              union wimlib_progress_info* info, void* lines) {
    if (message == WIMLIB_PROGRESS_MSG_WRITE_STREAMS)
        static_cast<PercentLines*>(lines)->ReachBytes(info->write_streams.completed_bytes,
                                                      info->write_streams.total_bytes);
    return WIMLIB_PROGRESS_STATUS_CONTINUE;
}

// The image's name: the file's name without its extension ("BOOT" for BOOT.WIM).
std::string ImageName(std::string_view wimPath) {
    const std::string_view name = NameOf(wimPath);
    const size_t dot = name.rfind('.');
    return std::string(dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Runs wimlib's step in the folder, as its current folder: the image holds the folder's paths from ".".
std::optional<std::string> InFolder(int folder, const std::function<int()>& step) {
    WorkingFolder inFolder(folder);
    if (!inFolder.failure().empty()) return inFolder.failure();
    if (int rc = step()) return WimlibMessage(rc);
    return std::nullopt;
}

}  // namespace

std::optional<ImageFailure> CaptureImage(const CaptureRequest& request) {
    const std::string folderPath = FullPath(request.folder);
    const std::string wimPath = FullPath(request.wim);
    const std::string partPath = wimPath + ".partial";
    const std::string what = "capture " + folderPath + " into " + wimPath;
    Result<UniqueFd> folder = OpenMachineFolder(folderPath, false);
    if (!folder) return ImageError(kImageUnusable, what, folder.error().message);
    if (IsFolder(wimPath)) return ImageError(kImageUnusable, what, "a folder has that name");
    if (Status made = CreateFolderTree(FolderOf(wimPath)); !made)
        return ImageError(kImageUnusable, what, made.error().message);

    WIMStruct* wim = nullptr;
    if (int rc = wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_LZX, &wim))
        return ImageError(kImageFailed, what, WimlibMessage(rc));
    const WimPtr owned(wim);
    const std::string name = ImageName(wimPath);
    WriteLine(stdout, "Success. refName=" + name);
    PercentLines lines("Backup Processing");
    lines.Reach(0);
    wimlib_register_progress_function(wim, ShowWriteProgress, &lines);
    // Absolute links into the folder are stored from the image's root, as the apply reads them back; the
    // files' UNIX modes are stored, so that an apply gives programs back executable.
    const int addFlags =
        WIMLIB_ADD_FLAG_RPFIX | WIMLIB_ADD_FLAG_UNIX_DATA | (request.boot ? WIMLIB_ADD_FLAG_BOOT : 0);
    std::optional<std::string> failed =
        InFolder(folder->get(), [&] { return wimlib_add_image(wim, ".", name.c_str(), nullptr, addFlags); });
    if (failed) return ImageError(kImageFailed, what, *failed);
    // Made after the scan, so that a file inside the folder is no part of its image.
    Result<UniqueFd> part = CreateMachineFile(partPath);
    if (!part) return ImageError(kImageFailed, what, part.error().message);
    failed = InFolder(folder->get(), [&] {
        return wimlib_write_to_fd(wim, part->get(), WIMLIB_ALL_IMAGES, WIMLIB_WRITE_FLAG_FSYNC, 0);
    });
    part = UniqueFd();
    if (!failed)
        if (Status moved = MoveFileReplace(partPath, wimPath); !moved) failed = moved.error().message;
    if (failed) {
        DeleteFileAt(partPath);
        return ImageError(kImageFailed, what, *failed);
    }
    lines.Reach(100);
    RecordMachineEvent("Image", "captured " + folderPath + " into " + wimPath);
    return std::nullopt;
}

}  // namespace orla::sim
