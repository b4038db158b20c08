// Copies one boot-sector copy over another inside the first track of a physical disk.
#pragma once

// Opens disk, reads its first track and copies sector from over sector to, showing what failed
// ("Failed to open HDD %d.\n", "Failed to read the first track.\n", "Failed to copy sector.\n").
// Returns 1 on success, else 0.
int CopyBootSector(int from, int to, int disk);
