#!/usr/bin/env bash
# The kit's demo on machines made for it: the machines the wizards run on, a whole restore from a recovery
# stick, the information area tool on a restore machine's disk, and the package launcher installing and
# removing its package.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/bin"
work=$(mktemp -d "${TMPDIR:-/tmp}/orla-demo-XXXXXX")
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*"; }

step "A restore machine: PE ramdisk X:, recovery stick E: with real WIM images, internal disk 0, firmware"
"$bin/orla-machine" create "$work/restore" --layout restore --ssd
"$bin/orla-machine" show "$work/restore"

step "A media-creator machine: system C:, recovery partitions, an empty USB stick, an optical drive"
"$bin/orla-machine" create "$work/creator" --layout creator
"$bin/orla-machine" show "$work/creator"

step "Revald restores a machine from its SSRD stick, unattended (offscreen window driven by its autopilot)"
restore="$work/restore-run"
"$bin/orla-machine" create "$restore" --layout restore --mode SSRD --ssd --second-disk \
    --languages de-DE,en-US --disk-gb 64 --up-size-mb 20000 --wim-mb 64
cat >"$work/restore.pilot" <<'PILOT'
page 5000
screenshot X:\Shots\5000-language.png
language 1
click next
page 5001
screenshot X:\Shots\5001-welcome.png
click next
page 5002
click 1015
screenshot X:\Shots\5002-confirm.png
click next
answer yes
page 5006
screenshot X:\Shots\5006-progress.png
timeout 600
page 5008
timeout 30
screenshot X:\Shots\5008-complete.png
click cancel
PILOT
# The window's log texts (tool output and progress among them) go to the terminal as the restore runs.
ORLA_AUTOPILOT="$work/restore.pilot" QT_QPA_PLATFORM=offscreen \
    "$bin/orla-machine" run "$restore" -- 'X:\KOLA-TOOL\Revald.exe'
echo "-- what the restore wrote:"
bash tools/restore-summary.sh "$restore" "$PWD/build/demo-shots"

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
