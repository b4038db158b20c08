#!/usr/bin/env bash
# What a restore left on a machine: its disks' partition tables, the files of the restored system Z:, the
# flags, where the log went, and the autopilot's screenshots (copied to SHOTS, as the machine is removed).
# usage: tools/restore-summary.sh MACHINE SHOTS
set -euo pipefail
machine=$1
shots=$2
bin="$(cd "$(dirname "$0")/.." && pwd)/build/bin"

source "$(dirname "$0")/machine-lib.sh"

echo "-- disks and drives after the restore:"
"$bin/orla-machine" show "$machine" | sed -n '/^Drives:/,/^Firmware:/p' | sed '$d'
z=$(drive_folder "$machine" Z)
if [ -z "$z" ]; then
    echo "-- the machine has no Z: (the restore made no system partition)"
    exit 1
fi
echo "-- files on Z: ($(find "$machine/$z" -type f | wc -l) files), the first levels:"
(cd "$machine/$z" && find . -maxdepth 2 | sort | sed 's|^\./||' | grep -v '^\.$' | head -n 25)
echo "-- flag files in Z:\\SYSTEM.SAV and their bytes:"
(cd "$machine/$z" && find . -ipath './system.sav/*' -type f \( -iname '*.flg' -o -iname '*.ini' \) | sort |
    while read -r flag; do printf '  %-40s %s\n' "${flag#./}" "$(show_bytes "$flag")"; done)
log=$(cd "$machine/$z" && find . -ipath './system.sav/logs/ssrd.log' | head -n 1)
echo "-- the log: Z:\\System.sav\\Logs\\SSRD.log ($(wc -l <"$machine/$z/$log") lines), its last lines:"
tail -n 4 "$machine/$z/$log"
echo
echo "-- events.log of the machine (what the tools changed):"
cat "$machine/events.log"
mkdir -p "$shots"
x=$(drive_folder "$machine" X)
cp "$machine/$x"/Shots/*.png "$shots"/
echo "-- screenshots of each page: $(cd "$shots" && ls | tr '\n' ' ')in $shots"
