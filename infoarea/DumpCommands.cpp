// /d and /l: the UIA and UIA53 sectors saved to and restored from uia.bin and uia53.bin in the current
// folder.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Commands.h"
#include "UiaStore.h"
#include "platform/Files.h"

namespace sekto {

namespace {

// 0 or the system error code.
int WriteBinary(const char* name, const std::uint8_t* bytes, std::size_t count) {
    orla::Status written =
        orla::WriteWholeFile(name, std::string_view(reinterpret_cast<const char*>(bytes), count), false);
    return written ? 0 : (written.error().code ? written.error().code : EIO);
}

// Up to count bytes of the file replace the start of dest. 0 or the system error code.
int ReadBinary(const char* name, std::uint8_t* dest, std::size_t count) {
    auto file = orla::OpenFile(name, orla::OpenMode::Read, false);
    if (!file) return file.error().code ? file.error().code : EIO;
    std::fread(dest, 1, count, file->get());
    return std::ferror(file->get()) ? EIO : 0;
}

// The file message, then the system's description of the failure on the error stream; nothing is saved.
Ending FileFailure(Run& run, const char* message, int code) {
    std::printf("%s", message);
    std::fprintf(stderr, "system error: %s\n", std::strerror(code));
    run.result = 1;
    return Ending::Discard;
}

}  // namespace

Ending DumpSectors(Run& run, const Call&) {
    const Uia53Record uia53 = ReadUia53(run.disk);
    if (int code = WriteBinary("uia.bin", run.uia.data(), kSectorBytes); code != 0)
        return FileFailure(run, "Unable to create file [uia.bin]\n", code);
    std::printf("Saving UIA sector to [uia.bin]\n");
    if (int code = WriteBinary("uia53.bin", uia53.data(), uia53.size()); code != 0)
        return FileFailure(run, "Unable to create file uia53.bin\n", code);
    std::printf("Saving UIA53 sector to [uia53.bin]\n");
    return Ending::Save;
}

Ending LoadSectors(Run& run, const Call&) {
    Uia53Record uia53 = ReadUia53(run.disk);
    if (int code = ReadBinary("uia.bin", run.uia.data(), kSectorBytes); code != 0)
        return FileFailure(run, "Unable to read file [uia.bin]\n", code);
    std::printf("Restoring UIA sector from [uia.bin]\n");
    if (int code = ReadBinary("uia53.bin", uia53.data(), uia53.size()); code != 0)
        return FileFailure(run, "Unable to read file [uia53.bin]\n", code);
    std::printf("Restoring UIA53 sector from [uia53.bin]\n");
    StoreUia53(run, uia53);
    return Ending::Save;
}

}  // namespace sekto
