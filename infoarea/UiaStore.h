// The UIA and UIA53 records on the open disk: load, save, read and write.
#pragma once

#include "DiskDevice.h"
#include "UiaLayout.h"
#include "platform/Result.h"

namespace sekto {

// Sector 62 into bytes 0-511, sector 61 into bytes 512-1023. The error's message is the fatal message.
orla::Status LoadUia(DiskDevice& disk, UiaRecord& uia);

// Bytes 0-511 to sector 62, bytes 512-1023 to sector 61, then the disk is closed. 0 or the error code.
int SaveUia(DiskDevice& disk, const UiaRecord& uia);

// Sector 53; all zeros when it cannot be read or does not begin with the signature.
Uia53Record ReadUia53(DiskDevice& disk);

// Stamps the signature into the record, then writes sector 53. 0 or the error code.
int WriteUia53(DiskDevice& disk, Uia53Record& uia53);

}  // namespace sekto
