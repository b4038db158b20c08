#include "sim/wintools/ImageApply.h"

#include <wimlib.h>

#include <variant>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/ImageFiles.h"
#include "sim/wintools/ImageLinks.h"
#include "sim/wintools/ImageModes.h"
#include "sim/wintools/ImageProgress.h"
#include "sim/wintools/MachineRecord.h"
#include "sim/wintools/PathText.h"

namespace orla::sim {

namespace {

// No security descriptors. The UNIX owners and modes a capture stored are given back, so captured programs
// stay executable; CheckImageModes has refused special and set-ID files before. An owner that cannot be
// set (a user who may not give files away) leaves the file to its maker and is no failure. Absolute link
// targets are left as the image gives them, from its root; KeepLinksInside makes them relative.
constexpr int kExtractFlags =
    WIMLIB_EXTRACT_FLAG_NO_ACLS | WIMLIB_EXTRACT_FLAG_NORPFIX | WIMLIB_EXTRACT_FLAG_UNIX_DATA;

enum wimlib_progress_status ShowExtractProgress(enum wimlib_progress_msg message,
                                                union wimlib_progress_info* info, void* lines) {
    if (message == WIMLIB_PROGRESS_MSG_EXTRACT_STREAMS)
        static_cast<PercentLines*>(lines)->ReachBytes(info->extract.completed_bytes,
                                                      info->extract.total_bytes);
    return WIMLIB_PROGRESS_STATUS_CONTINUE;
}

struct OpenedImage {
    WimPtr wim;
    std::vector<UniqueFd> files;  // the image file and its neighbours, open while wimlib reads them
    std::string fileName;         // the image file's name as the volume holds it
};

// The image file, with the other .WIM files of its folder as resources when asked for.
std::variant<OpenedImage, ImageFailure> OpenImage(const std::string& path, bool referenceNeighbours) {
    const std::string what = "open the image file " + path;
    Result<UniqueFd> file = OpenMachineFile(path);
    if (!file) return ImageError(kImageUnusable, what, file.error().message);
    OpenedImage opened;
    WIMStruct* wim = nullptr;
    if (int rc = wimlib_open_wim(HandlePath(file->get()).c_str(), 0, &wim))
        return ImageError(kImageUnusable, what, WimlibMessage(rc));
    opened.wim.reset(wim);
    opened.files.push_back(std::move(*file));
    wimlib_wim_info info{};
    wimlib_get_wim_info(wim, &info);
    if (info.image_count < 1) return ImageError(kImageUnusable, what, "it holds no image");
    Result<Location> self = LocatePath(path);
    opened.fileName = self ? self->Name() : std::string(NameOf(path));
    if (!referenceNeighbours) return opened;

    const std::string folder(FolderOf(path));
    for (const FindEntry& entry : FindFiles(JoinPath(folder, "*.WIM"))) {
        if (entry.IsFolder() || entry.name == opened.fileName) continue;
        const std::string neighbour = JoinPath(folder, entry.name);
        const std::string refWhat = "use " + neighbour + " as a resource of " + path;
        Result<UniqueFd> ref = OpenMachineFile(neighbour);
        if (!ref) return ImageError(kImageUnusable, refWhat, ref.error().message);
        const std::string refPath = HandlePath(ref->get());
        const char* refPaths[] = {refPath.c_str()};
        if (int rc = wimlib_reference_resource_files(wim, refPaths, 1, 0, 0))
            return ImageError(kImageUnusable, refWhat, WimlibMessage(rc));
        opened.files.push_back(std::move(*ref));
    }
    return opened;
}

}  // namespace

std::optional<ImageFailure> ApplyImage(const ApplyRequest& request) {
    const std::string wimPath = FullPath(request.wim);
    const std::string targetPath = FullPath(request.target);
    auto image = OpenImage(wimPath, request.referenceNeighbours);
    if (ImageFailure* failure = std::get_if<ImageFailure>(&image)) return *failure;
    const OpenedImage& opened = std::get<OpenedImage>(image);
    WIMStruct* wim = opened.wim.get();
    const std::string what = "apply " + wimPath + " to " + targetPath;
    Result<std::vector<std::string>> links = ImageLinkPaths(wim, 1);
    if (!links) return ImageError(kImageUnusable, what, links.error().message);
    if (Status modes = CheckImageModes(wim, 1); !modes)
        return ImageError(kImageUnusable, what, modes.error().message);

    Result<UniqueFd> target = OpenMachineFolder(targetPath, true);
    if (!target) return ImageError(kImageUnusable, what, target.error().message);

    const char* name = wimlib_get_image_name(wim, 1);
    const std::string refName = name && *name ? std::string(name) : opened.fileName;
    WriteLine(stdout, "Success. refName=" + refName);
    PercentLines lines("Restore Processing");
    lines.Reach(0);
    wimlib_register_progress_function(wim, ShowExtractProgress, &lines);
    {
        WorkingFolder inTarget(target->get());
        if (!inTarget.failure().empty()) return ImageError(kImageFailed, what, inTarget.failure());
        const int rc = wimlib_extract_image(wim, 1, ".", kExtractFlags);
        // Whatever an apply made before it failed is seen to as well: no link of it may lead out.
        const Status kept = KeepLinksInside(*links);
        if (rc) return ImageError(kImageFailed, what, WimlibMessage(rc));
        if (!kept) return ImageError(kImageFailed, what, kept.error().message);
    }
    lines.Reach(100);
    RecordMachineEvent("Image", "applied " + wimPath + " to " + targetPath);
    return std::nullopt;
}

}  // namespace orla::sim
