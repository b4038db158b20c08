#!/usr/bin/env bash
# The kit's demo on machines made for it: the media creator builds a recovery stick on one machine, a second
# machine boots from that stick and is restored from it, the information area tool works on the restored
# disk, and the package launcher installs and removes its package.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/bin"
work=$(mktemp -d "${TMPDIR:-/tmp}/orla-demo-XXXXXX")
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*"; }

step "A media-creator machine: system C:, the recovery partitions on disk 0, an empty 8 GB USB stick E:"
creator="$work/creator"
"$bin/orla-machine" create "$creator" --layout creator --wim-mb 64
"$bin/orla-machine" show "$creator"

step "Mediant builds a recovery stick from the recovery partition, unattended (offscreen, driven by its autopilot)"
cat >"$work/creator.pilot" <<'PILOT'
page 5002
screenshot C:\Shots\5002-welcome.png
click next
page 5003
screenshot C:\Shots\5003-select.png
click next
answer yes
page 5011
screenshot C:\Shots\5011-progress.png
timeout 600
page 5014
timeout 30
screenshot C:\Shots\5014-done.png
click cancel
PILOT
# The window's log texts (tool output and progress among them) go to the terminal as the build runs.
ORLA_AUTOPILOT="$work/creator.pilot" QT_QPA_PLATFORM=offscreen \
    "$bin/orla-machine" run "$creator" -- '"C:\Program Files\Kit\Creator\Mediant.exe"'
echo "-- what the build wrote on the stick:"
bash tools/creator-summary.sh "$creator" "$PWD/build/demo-shots/creator"

step "A second machine boots from that stick (X: is the stick's boot image, E: the stick) with an SSD to restore"
restore="$work/restore"
"$bin/orla-machine" create "$restore" --layout restore --from-stick "$creator" E --ssd --disk-gb 64
"$bin/orla-machine" show "$restore"

step "Revald, from the stick's boot image, restores the machine, unattended"
cat >"$work/restore.pilot" <<'PILOT'
page 5001
screenshot X:\Shots\5001-welcome.png
click next
page 5002
click 1015
screenshot X:\Shots\5002-confirm.png
click next
page 5006
screenshot X:\Shots\5006-progress.png
timeout 600
page 5008
timeout 30
screenshot X:\Shots\5008-complete.png
click cancel
PILOT
ORLA_AUTOPILOT="$work/restore.pilot" QT_QPA_PLATFORM=offscreen \
    "$bin/orla-machine" run "$restore" -- 'X:\KOLA-TOOL\Revald.exe'
echo "-- what the restore wrote:"
bash tools/restore-summary.sh "$restore" "$PWD/build/demo-shots/restore"

step "Sekto32 writes the serial and product numbers into disk 0's information area and reports it"
(
    # Its files go to the current folder, which must be on a drive of the machine: X:\Temp here.
    cd "$work/restore/drives/X/Temp"
    export ORLA_MACHINE="$work/restore"
    "$bin/Sekto32" /sn:CNU1234567 /hdd:0
    "$bin/Sekto32" /pr:AB123UT#ABA /hdd:0
    "$bin/Sekto32" /p /hdd:0
    "$bin/Sekto32" /xml /hdd:0 >/dev/null
    echo "-- uia.xml written in the current folder (X:\\Temp):"
    head -n 5 uia.xml
)

step "Starlo, installed at C:\\Program Files\\Kit beside Mavrel.msi, installs and removes the package"
"$bin/orla-machine" create "$work/launcher" --layout launcher
"$bin/orla-machine" install "$work/launcher" Starlo 'C:\Program Files\Kit\Starlo.exe'
"$bin/orla-machine" run "$work/launcher" -- '"C:\Program Files\Kit\Starlo.exe"'
echo "-- events.log of the machine:"
cat "$work/launcher/events.log"
