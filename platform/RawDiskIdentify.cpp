// ATA IDENTIFY DEVICE data: word 217 from the machine's [disk.n] rotation, or the host disk's own answer.
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "Machine.h"
#include "RawDisk.h"

namespace orla {

namespace {

using IdentifyData = std::array<std::uint16_t, 256>;
constexpr int kRotationRateWord = 217;

// IDENTIFY DEVICE through an ATA PASS-THROUGH (16) command; fails where the device does not speak ATA.
Result<IdentifyData> AtaIdentify(const std::string& device) {
    int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + device, errno};
    unsigned char cdb[16] = {};
    cdb[0] = 0x85;    // ATA PASS-THROUGH (16)
    cdb[1] = 4 << 1;  // protocol: PIO data-in
    cdb[2] = 0x0E;    // transfer from the device, length in sectors, taken from the sector count
    cdb[6] = 1;       // one sector
    cdb[14] = 0xEC;   // IDENTIFY DEVICE
    unsigned char data[512] = {};
    unsigned char sense[32] = {};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.dxfer_direction = SG_DXFER_FROM_DEV;
    io.cmd_len = sizeof cdb;
    io.cmdp = cdb;
    io.dxfer_len = sizeof data;
    io.dxferp = data;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = 5000;
    const int rc = ::ioctl(fd, SG_IO, &io);
    const int code = errno;
    ::close(fd);
    if (rc != 0) return Error{"IDENTIFY DEVICE not answered by " + device, code};
    if ((io.info & SG_INFO_OK_MASK) != SG_INFO_OK) return Error{"IDENTIFY DEVICE refused by " + device, EIO};
    IdentifyData words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return words;
}

// Disks that do not answer (NVMe, virtual disks) still say whether they rotate.
Result<IdentifyData> HostIdentify(int diskNumber) {
    auto name = HostDiskName(diskNumber);
    if (!name) return name.error();
    if (auto words = AtaIdentify("/dev/" + *name)) return words;
    std::ifstream rotational("/sys/block/" + *name + "/queue/rotational");
    int rotates = 1;
    if (!(rotational >> rotates)) return Error{"cannot read the rotation of " + *name, EIO};
    IdentifyData words{};
    words[kRotationRateWord] = rotates ? 0 : 1;
    return words;
}

}  // namespace

Result<IdentifyData> ReadIdentifyData(int diskNumber) {
    MachineState machine = LoadMachine();
    if (machine.kind == MachineKind::Host) return HostIdentify(diskNumber);
    // The request goes to the open device, so a disk that cannot be opened does not answer.
    auto device = OpenPhysicalDrive("\\\\.\\PhysicalDrive" + std::to_string(diskNumber),
                                    DiskAccess::ReadWrite, DiskShare::ReadWrite);
    if (!device) return device.error();
    auto disk = machine.disks.find(diskNumber);
    if (disk == machine.disks.end()) return Error{"no such physical drive", ENOENT};
    IdentifyData words{};
    words[kRotationRateWord] = static_cast<std::uint16_t>(disk->second.rotation);
    return words;
}

}  // namespace orla
