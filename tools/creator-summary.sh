#!/usr/bin/env bash
# What a media build left on a creator machine: the stick's volume and partition, its files, the flags and
# their bytes, what its boot image holds, the log's last lines, events.log, and the autopilot's screenshots
# (copied to SHOTS, as the machine is removed).
# usage: tools/creator-summary.sh MACHINE SHOTS
set -euo pipefail
machine=$1
shots=$2
bin="$(cd "$(dirname "$0")/.." && pwd)/build/bin"

source "$(dirname "$0")/machine-lib.sh"

echo "-- the stick after the build (drive E: and its disk):"
"$bin/orla-machine" show "$machine" | sed -n '/^Drives:/,/^Firmware:/p' | sed '$d'
e=$(drive_folder "$machine" E)
echo "-- files on the stick:"
(cd "$machine/$e" && find . -type f | sort | while read -r file; do
    printf '  %-32s %12s bytes  attributes: %s\n' "${file#./}" "$(stat -c %s "$file")" \
        "$(getfattr --only-values -n user.orla.attrib "$file" 2>/dev/null || echo none)"
done)
echo "-- the flag files and their bytes:"
(cd "$machine/$e" && find . -ipath './preload/*' -type f ! -iname '*.wim' | sort |
    while read -r flag; do printf '  %-32s %s\n' "${flag#./}" "$(show_bytes "$flag")"; done)
wim=$(cd "$machine/$e" && find . -ipath './sources/boot.wim' | head -n 1)
echo "-- what the stick's boot image adds under Kola-Tool (wimlib-imagex dir):"
wimlib-imagex info "$machine/$e/$wim" | grep -E '^(Image Count|Boot Index)'
wimlib-imagex dir "$machine/$e/$wim" 1 --path=/Kola-Tool | grep -v -e '/Lang/' -e '/resources/' | sed 's/^/  /'
log="$machine/$(drive_folder "$machine" C)/SSRD.Log"
echo "-- the log: C:\\SSRD.Log ($(wc -l <"$log") lines), its phase lines and last lines:"
grep -ao 'Vantor Phase [0-9]*' "$log" | sed 's/^/  /'
tail -n 3 "$log"
echo
echo "-- events.log of the machine (what the tools changed):"
cat "$machine/events.log"
mkdir -p "$shots"
cp "$machine/$(drive_folder "$machine" C)"/Shots/*.png "$shots"/
echo "-- screenshots of each page: $(cd "$shots" && ls | tr '\n' ' ')in $shots"
