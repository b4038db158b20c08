#!/usr/bin/env bash
# Checks the layers on every #include "..." line of the product and the stand-ins under ROOT:
#   platform/ < wizardlib/ < wizardlib/ui/ < the programs (restore/, creator/, infoarea/, launcher/).
# A layer includes only itself and the layers below it, and the programs never include each other.
# sim/ includes platform/, wizardlib/ and itself; product code never includes sim/, tests/ or bench/.
# An include is looked for beside the including file first, then from the root, as the compiler does;
# one that is in neither place is not the tree's and is left alone.
# Prints "file:line: #include "x": rule" for every offence and exits 1 if there is one.
# Usage: check-layers.sh ROOT
set -euo pipefail
export LC_ALL=C  # the same order of files everywhere
root=$(cd "${1:?usage: check-layers.sh ROOT}" && pwd)

# Every helper sets a variable instead of printing, so that the loop starts no process per include.

# Sets layer to the layer of a path relative to the root; empty for folders no rule covers.
layer_of() {
    case "$1" in
        platform/*) layer=platform ;;
        wizardlib/ui/*) layer=ui ;;
        wizardlib/*) layer=wizardlib ;;
        restore/* | creator/* | infoarea/* | launcher/*) layer="program:${1%%/*}" ;;
        sim/*) layer=sim ;;
        tests/* | bench/*) layer=tests ;;
        *) layer="" ;;
    esac
}

# Sets normalised to the path with its "." and ".." parts resolved; empty when it leaves the root.
normalise() {
    local IFS=/ part parts=()
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..)
                if ((${#parts[@]} == 0)); then
                    normalised=""
                    return
                fi
                unset 'parts[-1]'
                ;;
            *) parts+=("$part") ;;
        esac
    done
    normalised="${parts[*]}"
}

declare -A rank=([platform]=0 [wizardlib]=1 [ui]=2)
higher="a lower layer never includes a higher one (platform < wizardlib < wizardlib/ui < programs)"

# Sets rule to the rule an include from layer $1 of layer $2 breaks, or empty.
broken_rule() {
    local from=$1 to=$2
    rule=""
    if [ -z "$to" ] || [ "$from" = "$to" ]; then
        return
    elif [ "$from" = sim ]; then
        [ -n "${rank[$to]:-}" ] || rule="sim/ includes only platform/, wizardlib/ and itself"
    elif [ "$to" = sim ] || [ "$to" = tests ]; then
        rule="product code never includes sim/, tests/ or bench/"
    elif [[ "$to" == program:* ]]; then
        [[ "$from" == program:* ]] && rule="programs never include each other" || rule=$higher
    elif [[ "$from" != program:* ]] && ((rank[$to] > rank[$from])); then
        rule=$higher
    fi
}

set -f  # include paths are split at slashes, never expanded as patterns
offences=0
cd "$root"
folders=()
for folder in platform wizardlib restore creator infoarea launcher sim; do
    [ -d "$folder" ] && folders+=("$folder")
done
while IFS= read -r match; do
    file=${match%%:*}
    rest=${match#*:}
    line=${rest%%:*}
    [[ "${rest#*:}" =~ \"([^\"]*)\" ]] || continue
    included=${BASH_REMATCH[1]}
    if [ -e "${file%/*}/$included" ]; then
        normalise "${file%/*}/$included"
    elif [ -e "$included" ]; then
        normalise "$included"
    else
        continue
    fi
    layer_of "$normalised"
    to=$layer
    layer_of "$file"
    broken_rule "$layer" "$to"
    if [ -n "$rule" ]; then
        echo "$file:$line: #include \"$included\": $rule"
        offences=$((offences + 1))
    fi
done < <(((${#folders[@]})) && grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" | sort -t: -k1,1 -k2,2n)

if ((offences)); then
    echo "$offences include(s) break the layers (docs/ARCHITECTURE.md, Layers)"
    exit 1
fi
echo "layers kept: ${folders[*]}"
