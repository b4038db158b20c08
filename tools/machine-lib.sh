# Shell helpers the demo and bench scripts share (sourced, not run).

# The host folder of a drive letter of a machine, from its machine.ini: drive_folder MACHINE LETTER.
drive_folder() {
    awk -v section="[drive.$2]" '
        /^\[/ { inside = ($0 == section) }
        inside && $1 == "path" { sub(/^[^=]*= */, ""); print; exit }' "$1/machine.ini"
}

# A small file's bytes on one line, every blank kept and control characters escaped ("FLAG  \r$").
show_bytes() { LC_ALL=C sed -n 'l 200' "$1" | tr -d '\n' | cut -c1-70; }
