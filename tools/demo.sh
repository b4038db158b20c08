#!/usr/bin/env bash
# The kit's demo on a machine made for it: the package launcher installs and removes its package.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
machine=$(mktemp -d "${TMPDIR:-/tmp}/orla-demo-XXXXXX")/machine
trap 'rm -rf "$(dirname "$machine")"' EXIT

step() { printf '\n== %s\n' "$*"; }

step "Making a machine: $machine"
"$bin/orla-machine" create "$machine" --layout launcher
"$bin/orla-machine" install "$machine" Starlo 'C:\Program Files\Kit\Starlo.exe'
"$bin/orla-machine" show "$machine"

step "Running Starlo from C:\\Program Files\\Kit"
"$bin/orla-machine" run "$machine" -- '"C:\Program Files\Kit\Starlo.exe"'

step "What the machine recorded (events.log)"
cat "$machine/events.log"
