#!/usr/bin/env bash
# The whole restore (from the confirm click to the complete page) against what it must at least do: copy
# the stick's WIM and apply it (cp and wimlib-imagex apply on the same file system), on RP media (SSRD
# media copy a boot image more). The pauses the wizard makes on purpose (1000 ms at the end, 100 ms after
# each phase line, 1 ms after every other log text, 20 ms before the log window takes each entry) are
# counted from the log and shown apart. usage: tools/restore-bench.sh BIN
set -euo pipefail
source "$(dirname "$0")/machine-lib.sh"
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orla-restore-bench-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
target=1.10

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
mtime() { stat -c %.Y "$1"; }

"$bin/orla-machine" create "$work/m" --layout restore --mode RP --languages en-US --wim-mb 600 \
    --disk-gb 16 --up-size-mb 8000 >/dev/null
wim="$work/m/drives/E/PRELOAD/BASE.WIM"
cat "$wim" >/dev/null  # warm, as the restore's own copy will find it

best_reference=
for round in 1 2 3; do
    rm -rf "$work/ref"
    mkdir -p "$work/ref/apply"
    start=$(now)
    cp "$wim" "$work/ref/BASE.WIM"
    wimlib-imagex apply "$work/ref/BASE.WIM" 1 "$work/ref/apply" >/dev/null
    elapsed=$(calc "$(now) - $start")
    best_reference=$(calc "${best_reference:-$elapsed} < $elapsed ? ${best_reference:-$elapsed} : $elapsed")
done
rm -rf "$work/ref"

cat >"$work/pilot" <<'PILOT'
page 5001
click next
page 5002
click 1015
screenshot X:\Shots\start.png
click next
timeout 600
page 5008
screenshot X:\Shots\end.png
click cancel
PILOT
ORLA_AUTOPILOT="$work/pilot" QT_QPA_PLATFORM=offscreen \
    "$bin/orla-machine" run "$work/m" -- 'X:\KOLA-TOOL\Revald.exe' >/dev/null 2>&1
shots="$work/m/$(drive_folder "$work/m" X)/Shots"
restore=$(calc "$(mtime "$shots/end.png") - $(mtime "$shots/start.png")")
log=$(find "$work/m/$(drive_folder "$work/m" Z)" -ipath '*/system.sav/logs/ssrd.log')
phases=$(grep -ao 'Vantor Phase' "$log" | wc -l)
entries=$(grep -ao '\[20[0-9][0-9]/' "$log" | wc -l)
pauses=$(calc "1 + $phases * 0.1 + ($entries - $phases) * 0.001 + $entries * 0.02")
ratio=$(calc "($restore - $pauses) / $best_reference")
printf 'WIM %s MB: copy + apply %.2f s; restore %.2f s, of which %.2f s prescribed pauses (%d phase lines, %d log texts)\n' \
    "$(($(stat -c %s "$wim") >> 20))" "$best_reference" "$restore" "$pauses" "$phases" "$entries"
printf 'restore without its pauses / (copy + apply) = %s (target at most %s)\n' "$ratio" "$target"
