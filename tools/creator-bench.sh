#!/usr/bin/env bash
# The whole media build (from the format question's Yes to the done page) against its parts run alone on a
# machine of the same make: the stick's format (diskpart), the boot image's unpack and capture (Image.exe)
# and the copy of the recovery WIMs (cp). The wizard's own pauses (20 ms before the log window takes each
# entry, 100 ms after each phase line, 500 ms at the end) are counted from the log and shown apart.
# usage: tools/creator-bench.sh BIN
set -euo pipefail
source "$(dirname "$0")/machine-lib.sh"
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orla-creator-bench-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
mtime() { stat -c %.Y "$1"; }
# Seconds a command line takes on machine $1.
timed_run() {
    local start
    start=$(now)
    "$bin/orla-machine" run "$1" -- "$2" >/dev/null 2>&1
    calc "$(now) - $start"
}

make_machine() { "$bin/orla-machine" create "$1" --layout creator --wim-mb 300 --wim-parts 2 >/dev/null; }

# The parts alone, on a machine of their own.
make_machine "$work/parts"
m="$work/parts"
c=$(drive_folder "$m" C)
mkdir -p "$m/$c/bench"
printf 'SELECT DISK 0\r\nSELECT VOL E:\r\nFORMAT FS=NTFS QUICK OVERRIDE\r\nACTIVE\r\nEXIT\r\n' >"$m/$c/bench/format.sp"
image='"C:\Program Files\Kit\Creator\Restore\Image.exe"'
format=$(timed_run "$m" 'DISKPART /S C:\bench\format.sp')
unpack=$(timed_run "$m" "$image /restore F:\\SOURCES\\boot.wim C:\\bench\\mount")
capture=$(timed_run "$m" "$image /Backup C:\\bench\\mount C:\\bench\\BOOT.WIM /BOOT")
src="$m/$(drive_folder "$m" D)"
mapfile -t wims < <(find "$src" -maxdepth 2 -ipath "$src/preload/*.wim")
dst="$m/$(drive_folder "$m" E)/Preload"
mkdir -p "$dst"
start=$(now)
cp "${wims[@]}" "$dst"/
copy=$(calc "$(now) - $start")
parts=$(calc "$format + $unpack + $capture + $copy")

# The whole build.
make_machine "$work/build"
cat >"$work/pilot" <<'PILOT'
page 5002
click next
page 5003
click next
answer yes
page 5011
screenshot C:\Shots\start.png
timeout 900
page 5014
screenshot C:\Shots\end.png
click cancel
PILOT
ORLA_AUTOPILOT="$work/pilot" QT_QPA_PLATFORM=offscreen \
    "$bin/orla-machine" run "$work/build" -- '"C:\Program Files\Kit\Creator\Mediant.exe"' >/dev/null 2>&1
shots="$work/build/$(drive_folder "$work/build" C)/Shots"
build=$(calc "$(mtime "$shots/end.png") - $(mtime "$shots/start.png")")
log="$work/build/$(drive_folder "$work/build" C)/SSRD.Log"
phases=$(grep -ao 'Vantor Phase' "$log" | wc -l)
entries=$(grep -ao '\[20[0-9][0-9]/' "$log" | wc -l)
pauses=$(calc "0.5 + $phases * 0.1 + $entries * 0.02")
wim_mb=$(du -cm "${wims[@]}" | tail -n 1 | cut -f1)
printf 'recovery WIMs %s MB; parts alone: format %.2f s, unpack %.2f s, capture %.2f s, copy (cp) %.2f s = %.2f s\n' \
    "$wim_mb" "$format" "$unpack" "$capture" "$copy" "$parts"
printf 'whole build %.2f s, of which %.2f s prescribed pauses (%d phase lines, %d log texts)\n' \
    "$build" "$pauses" "$phases" "$entries"
printf 'build without its pauses / parts alone = %s\n' "$(calc "($build - $pauses) / $parts")"
