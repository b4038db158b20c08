/*
 * Runs open, track read and sector copy on a local CHddUtil in that order, stopping with 0 at the
 * first step that fails; the device is released together with hdd when the function returns.
 */
#include "CopyBootSector.h"

#include "CHddUtil.h"
#include "platform/Prompt.h"

int CopyBootSector(int from, int to, int disk) {
    CHddUtil hdd;
    if (!hdd.Open(disk)) {
        orla::MessageBox(CHddUtil::OpenFailureText(disk));
        return 0;
    }
    if (!hdd.ReadFirstTrack()) {
        orla::MessageBox("Failed to read the first track.\n");
        return 0;
    }
    if (!hdd.CopySector(from, to)) {
        orla::MessageBox("Failed to copy sector.\n");
        return 0;
    }
    return 1;
}
