/*
 * Checks, before the restore writes anything, that the media's images can be read, that the system
 * disk holds the new partitions and that the new system partition holds the images.
 * GatherPreflightFacts collects the facts: each .WIM the source pattern finds, the disk's size
 * from a read-only open of the physical drive, and the partition size from UPSIZE.INI.
 * JudgePreflight reads only those facts and touches no disk. It returns the first problem as an
 * error, or otherwise the line the log keeps.
 */
#include "Preflight.h"

#include <cstdint>
#include <cstdio>

#include "RestoreMessages.h"
#include "RestoreScripts.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/RawDisk.h"
#include "platform/WimFile.h"
#include "wizardlib/OrlaDiscInfo.h"

namespace revald {

namespace {

// Added to the partition plan only on SSRD media when the system disk is disk 0.
constexpr long kSdvPartitionMb = 400;
constexpr long kAlignmentMb = 1;  // Diskpart starts the first partition 1 MiB into the disk

// Sizes come from the images' headers, outside input: a sum that would wrap counts as too large.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a + b < a ? UINT64_MAX : a + b; }

// Formats a count for the texts, e.g. 400 gives "400 MB".
std::string Mb(std::uint64_t megabytes) { return std::to_string(megabytes) + " MB"; }

// The device name carries the disk number, so disk 1 opens \\.\PhysicalDrive1. The drive is opened
// for reading only, and other handles may still read and write it. An open or geometry failure is
// returned unchanged, and the judge reports it.
orla::Result<std::uint64_t> DiskBytes(int disk) {
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\PhysicalDrive%d", disk);
    auto device = orla::OpenPhysicalDrive(name, orla::DiskAccess::Read, orla::DiskShare::ReadWrite);
    if (!device) return device.error();
    auto geometry = (*device)->Geometry();
    if (!geometry) return geometry.error();
    return geometry->totalBytes;
}

}  // namespace

// The loop stops at the first unreadable image before the base image is even looked for. copyBytes
// counts every image, the base one included, because all of them are copied.
orla::Result<std::string> JudgePreflight(const PreflightFacts& facts) {
    const ImageFact* base = nullptr;
    std::uint64_t copyBytes = 0;
    for (const ImageFact& image : facts.images) {
        if (!image.error.empty()) return orla::Error{image.error, 0};
        if (orla::EqualsNoCase(image.path, facts.baseImage)) base = &image;
        copyBytes = SaturatingAdd(copyBytes, image.fileBytes);
    }
    // The base image is matched by path without regard to case, so "base.wim" also counts.
    if (!base) return orla::Error{"The recovery media holds no " + facts.baseImage + ".", 0};
    const std::string disk = "Disk " + std::to_string(facts.disk);
    if (!facts.diskBytes)
        return orla::Error{disk + " cannot be opened: " + facts.diskBytes.error().message, 0};
    // The SDV partition's scripts name disk 0 whatever the system disk is, so it joins the system disk's
    // plan only when that is disk 0.
    const bool sdvHere = facts.ssrd && facts.disk == 0;
    // Worked example: upSizeMb 30000 on SSRD media with disk 0 gives 30000 + 400 + 1 = 30401 MB,
    // which the disk must hold in bytes.
    const std::uint64_t partitionsMb =
        static_cast<std::uint64_t>(facts.upSizeMb) + (sdvHere ? kSdvPartitionMb : 0) + kAlignmentMb;
    // Rounded down for the text only; the comparison below uses the exact byte count.
    const std::uint64_t diskMb = MegabytesHeld(*facts.diskBytes);
    if (*facts.diskBytes < partitionsMb * kMegabyte)
        return orla::Error{
            disk + " holds " + Mb(diskMb) + ", but the new partitions need " + Mb(partitionsMb) + ".", 0};
    const std::uint64_t systemBytes = static_cast<std::uint64_t>(facts.upSizeMb) * kMegabyte;
    const std::string images = Mb(MegabytesNeeded(copyBytes)) + " to copy and " +
                               Mb(MegabytesNeeded(base->firstImageBytes)) + " to expand";
    // Example: 5000 MB to copy plus 20000 MB expanded is 25000 MB, which fits a 30000 MB
    // partition.
    if (SaturatingAdd(copyBytes, base->firstImageBytes) > systemBytes)
        return orla::Error{"The new system partition of " + Mb(facts.upSizeMb) +
                               " cannot hold the recovery images: " + images + ".",
                           0};
    return "Preflight passed: the recovery images take " + images + " in the " + Mb(facts.upSizeMb) +
           " system partition; " + disk + " holds " + Mb(diskMb) + " for " + Mb(partitionsMb) +
           " of partitions.\n";
}

// An unreadable image keeps firstImageBytes 0 and carries its error instead. A disk that cannot be
// opened is kept as an error in diskBytes, so JudgePreflight reports it in its turn.
PreflightFacts GatherPreflightFacts(const std::string& mediaRoot, int disk, bool ssrd) {
    PreflightFacts facts;
    facts.baseImage = mediaRoot + "\\PRELOAD\\BASE.WIM";
    const std::string folder = mediaRoot + "\\PRELOAD\\";
    for (const orla::FindEntry& entry : orla::FindFiles(WimSourcePattern(mediaRoot))) {
        if (entry.IsFolder()) continue;
        ImageFact image;
        image.path = folder + entry.name;
        image.fileBytes = entry.size;
        if (auto summary = orla::ReadWimSummary(image.path))
            image.firstImageBytes = summary->imageBytes.front();
        else
            image.error = summary.error().message;
        facts.images.push_back(std::move(image));
    }
    facts.disk = disk;
    facts.diskBytes = DiskBytes(disk);
    // StartCreateSystemPartition reads the same file, so the check measures the partition that is
    // actually made.
    facts.upSizeMb = OrlaDiscInfo::ReadNumberFile(kUpSizeIni);
    facts.ssrd = ssrd;
    return facts;
}

}  // namespace revald
