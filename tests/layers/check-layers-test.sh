#!/usr/bin/env bash
# The layer check on a small tree with one include of each kind, allowed and not: it must name exactly
# the offending lines with their rules, and pass once they are gone.
set -euo pipefail
check="$(dirname "$0")/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# put FILE LINE...: writes the file with one line per argument.
put() {
    local file=$1
    shift
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$@" >"$tree/$file"
}

put platform/Low.h '#pragma once' '#include "wizardlib/Core.h"' '// #include "sim/x.h" is a comment'
put platform/Low.cpp '#include "Low.h"' '  #  include "sim/wintools/Tool.h"'
put wizardlib/Core.h '#include "Sibling.h"' '#include "platform/Low.h"' '#include "wizardlib/ui/Page.h"' \
    '#include "generated/NotInTheTree.h"'
put wizardlib/Sibling.h '#include "OrlaNothing.h"'
put wizardlib/ui/Page.h '#include "../Core.h"' '#include "infoarea/Sekto.h"'
put infoarea/Sekto.h '#include "Local.h"' '#include "wizardlib/ui/Page.h"' '#include "launcher/App.h"'
put infoarea/Local.h ''
put launcher/App.cpp '#include "platform/Low.h"' '#include "tests/support/TestSupport.h"' \
    '#include "bench/Bench.h"' '#include "sim/wintools/Tool.h"'
put launcher/App.h ''
put sim/wintools/Tool.h '#include "platform/Low.h"' '#include "wizardlib/Core.h"' '#include "infoarea/Sekto.h"'
put tests/support/TestSupport.h '#include "sim/wintools/Tool.h"' '#include "launcher/App.h"'
put bench/Bench.h '#include "infoarea/Sekto.h"'

higher='a lower layer never includes a higher one (platform < wizardlib < wizardlib/ui < programs)'
product='product code never includes sim/, tests/ or bench/'
expected="infoarea/Sekto.h:3: #include \"launcher/App.h\": programs never include each other
launcher/App.cpp:2: #include \"tests/support/TestSupport.h\": $product
launcher/App.cpp:3: #include \"bench/Bench.h\": $product
launcher/App.cpp:4: #include \"sim/wintools/Tool.h\": $product
platform/Low.cpp:2: #include \"sim/wintools/Tool.h\": $product
platform/Low.h:2: #include \"wizardlib/Core.h\": $higher
sim/wintools/Tool.h:3: #include \"infoarea/Sekto.h\": sim/ includes only platform/, wizardlib/ and itself
wizardlib/Core.h:3: #include \"wizardlib/ui/Page.h\": $higher
wizardlib/ui/Page.h:2: #include \"infoarea/Sekto.h\": $higher
9 include(s) break the layers (docs/ARCHITECTURE.md, Layers)"

failed=0
if output=$(bash "$check" "$tree"); then
    echo "the planted tree passed the check"
    failed=1
fi
if [ "$output" != "$expected" ]; then
    echo "the check said:"
    echo "$output"
    echo "instead of:"
    echo "$expected"
    failed=1
fi

# Without the offending lines the same tree passes.
put platform/Low.h '#pragma once'
put platform/Low.cpp '#include "Low.h"'
put wizardlib/Core.h '#include "Sibling.h"' '#include "platform/Low.h"'
put wizardlib/ui/Page.h '#include "../Core.h"'
put infoarea/Sekto.h '#include "Local.h"' '#include "wizardlib/ui/Page.h"'
put launcher/App.cpp '#include "platform/Low.h"'
put sim/wintools/Tool.h '#include "platform/Low.h"' '#include "wizardlib/Core.h"'
if ! output=$(bash "$check" "$tree"); then
    echo "the cleaned tree failed the check:"
    echo "$output"
    failed=1
fi
exit "$failed"
