#!/usr/bin/env bash
# Runs the benchmarks built in build-release; each prints its ratio against the reference tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build-release/bin
echo "== file copier against cp (the restore's and the creator's progress rates)"
"$bin/copier_bench"
echo "== imaging stand-in against wimlib-imagex apply"
"$bin/image_bench"
echo "== the whole restore against copy plus apply of its WIM"
bash tools/restore-bench.sh "$bin"
echo "== the whole media build against its parts run alone"
bash tools/creator-bench.sh "$bin"
echo "== wizard window (offscreen)"
QT_QPA_PLATFORM=offscreen "$bin/ui_bench"
