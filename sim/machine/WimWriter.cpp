/*
 * Builds a small WIM by generating a folder tree in a scratch folder, capturing it with wimlib and
 * then deleting the scratch folder. GenerateTree fills the tree with seeded pseudo-random files
 * sized by each kind's shares. AddBootFiles adds the inf and the Temp folder for boot kinds, and
 * AddCopies places the host files. CaptureTree then turns the tree into a one-image file.
 * WriteSampleWim runs these in that order, stops at the first failure and removes the scratch
 * folder whether or not they succeeded.
 */
#include "sim/machine/WimWriter.h"

#include <wimlib.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orla::sim {

namespace fs = std::filesystem;

namespace {

struct SampleFile {
    const char* path;
    int share;  // parts of the whole size, out of the kind's total
};

// Shares are relative. System's add up to 10, so with sizeMb 10 SYSTEM gets 10485760 * 3 / 10 =
// 3145728 bytes, and a share of 0 means a 512-byte file.
const std::vector<SampleFile>& FilesOf(WimKind kind) {
    static const std::vector<SampleFile> system = {
        {"Windows/System32/config/SYSTEM", 3},        {"Windows/System32/config/SOFTWARE", 3},
        {"Windows/System32/ntoskrnl.exe", 2},         {"Windows/explorer.exe", 1},
        {"Program Files/Common Files/shared.dll", 1}, {"Users/Public/Documents/readme.txt", 0},
    };
    static const std::vector<SampleFile> boot64 = {
        {"Windows/System32/config/SYSTEM", 4},
        {"Windows/System32/winpeshl.ini", 0},
        {"Windows/System32/boot/winload.exe", 1},
        {"Windows/SysWOW64/wow64.dll", 1},
    };
    static const std::vector<SampleFile> boot32 = {
        {"Windows/System32/config/SYSTEM", 5},
        {"Windows/System32/winpeshl.ini", 0},
        {"Windows/System32/boot/winload.exe", 1},
    };
    // Any kind other than System and Boot64 gets the Boot32 list.
    return kind == WimKind::System ? system : kind == WimKind::Boot64 ? boot64 : boot32;
}

// Pseudo-random bytes do not compress, so the image keeps the size asked for.
Status WriteRandomFile(const fs::path& path, std::uint64_t bytes, std::uint64_t seed) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Errors of create_directories are not checked here. A folder that could not be made leaves
    // the stream failed, so the loop never runs and bytes stays above zero, which is reported
    // below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(seed);
    // 65536 bytes per block, so 100000 bytes are written as 65536 and then 34464, with the last
    // block cut short.
    std::vector<std::uint64_t> block(8192);
    while (out && bytes > 0) {
        for (std::uint64_t& word : block) word = random();
        const std::uint64_t chunk = std::min<std::uint64_t>(bytes, block.size() * sizeof(std::uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(chunk));
        bytes -= chunk;
    }
    // Success needs every byte handed to the stream and a flush that succeeds.
    if (bytes == 0 && out.flush()) return Ok();
    return Error{"cannot write " + path.string(), errno};
}

Status AddBootFiles(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "Temp", ec);
    fs::create_directories(root / "Windows" / "inf", ec);
    std::ofstream inf(root / "Windows" / "inf" / "battery.inf", std::ios::binary);
    // The inf text holds LF line ends, and each one is written as CR LF.
    for (const char* c = kBatteryInfText; *c; ++c) (*c == '\n' ? inf << "\r\n" : inf << *c);
    inf.close();
    // The file is checked as a regular file after closing, so a folder that could not be made also
    // shows up here.
    if (ec || !fs::is_regular_file(root / "Windows" / "inf" / "battery.inf", ec))
        return Error{"cannot write the boot files in " + root.string(), ec ? ec.value() : EIO};
    return Ok();
}

// Copies of one host file are hard links of one file: the image stores its data once, and an apply makes one
// file on disk again rather than one per name.
Status AddCopies(const fs::path& root, const std::vector<TreeCopy>& copies) {
    // Maps each host source path to the image path of its first copy. Paths compare as written, so
    // one file named by two different paths is copied twice.
    std::map<fs::path, fs::path> firstCopy;
    for (const TreeCopy& copy : copies) {
        std::error_code ec;
        const fs::path to = root / copy.path;
        fs::create_directories(to.parent_path(), ec);
        const auto made = firstCopy.find(copy.source);
        if (!ec && made != firstCopy.end()) {
            fs::create_hard_link(made->second, to, ec);
        } else if (!ec) {
            // overwrite_existing lets a copy replace a file that GenerateTree already wrote at the
            // same image path.
            fs::copy_file(copy.source, to, fs::copy_options::overwrite_existing, ec);
            firstCopy.emplace(copy.source, to);
        }
        if (ec)
            return Error{"cannot copy " + copy.source.string() + " into the image: " + ec.message(),
                         ec.value()};
    }
    return Ok();
}

Status GenerateTree(const fs::path& root, WimKind kind, long long sizeMb) {
    const std::vector<SampleFile>& files = FilesOf(kind);
    int shares = 0;
    for (const SampleFile& file : files) shares += file.share;
    // Whole MiB to bytes: sizeMb 7 gives 7340032.
    const std::uint64_t total = static_cast<std::uint64_t>(sizeMb) << 20;
    std::uint64_t seed = 0x4F524C41;
    for (const SampleFile& file : files) {
        const std::uint64_t bytes =
            file.share ? total * static_cast<std::uint64_t>(file.share) / shares : 512;
        // The seed goes up once per file, so each file of the list gets its own stream, and the
        // same kind and size give the same content on every run.
        if (Status written = WriteRandomFile(root / file.path, bytes, ++seed); !written) return written;
    }
    return Ok();
}

Error WimError(const std::string& what, int code) {
    // wimlib's codes are its own, so the message carries wimlib's text and the error code is EIO.
    return Error{what + ": " + wimlib_get_error_string(static_cast<wimlib_error_code>(code)), EIO};
}

Status CaptureTree(const fs::path& root, const fs::path& file, WimKind kind) {
    WIMStruct* wim = nullptr;
    if (int rc = wimlib_create_new_wim(WIMLIB_COMPRESSION_TYPE_NONE, &wim))
        return WimError("cannot create a WIM", rc);
    Status result = Ok();
    const char* name = kind == WimKind::System ? "Preload" : "Boot";
    // WIMLIB_ADD_FLAG_UNIX_DATA stores the UNIX modes and owners with the files.
    if (int rc = wimlib_add_image(wim, root.c_str(), name, nullptr, WIMLIB_ADD_FLAG_UNIX_DATA)) {
        result = WimError("cannot capture " + root.string(), rc);
    } else if (kind != WimKind::System) {
        wimlib_wim_info info{};
        // The only image has index 1, and boot kinds mark it as the bootable one.
        info.boot_index = 1;
        if (int rc = wimlib_set_wim_info(wim, &info, WIMLIB_CHANGE_BOOT_INDEX))
            result = WimError("cannot mark the boot image", rc);
    }
    if (result) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (int rc = wimlib_write(wim, file.c_str(), WIMLIB_ALL_IMAGES, 0, 1))
            result = WimError("cannot write " + file.string(), rc);
    }
    // Reached on every path once creation succeeded, including after a failed capture or write.
    wimlib_free(wim);
    return result;
}

}  // namespace

Status WriteSampleWim(const fs::path& file, WimKind kind, long long sizeMb, const fs::path& scratch,
                      const std::vector<TreeCopy>& copies) {
    Status result = GenerateTree(scratch, kind, sizeMb);
    if (result && kind != WimKind::System) result = AddBootFiles(scratch);
    if (result) result = AddCopies(scratch, copies);
    if (result) result = CaptureTree(scratch, file, kind);
    std::error_code ec;
    // Removal errors are ignored, so the caller sees the result of the steps above.
    fs::remove_all(scratch, ec);
    return result;
}

}  // namespace orla::sim
