#!/bin/sh
# The layer check refuses an include of a folder above its own whatever the included
# name is made of (digits, dots, capitals, blanks after the '#'), and passes the
# includes a folder may make. Usage: layer_check_test.sh CHECK_LAYERS.cmake
set -eu
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run TREE: runs the layer check over TREE, leaving its words in TREE.out.
run() { cmake -DSOURCE_DIR="$1" -P "$check" > "$1.out" 2>&1; }

failed=0
for include in '#include "archive/split_mix64.h"' '#include "archive/Draw.Archive.h"' \
               '#  include "views/v2/window_table.h"' '#include "app/render_scenario.h" // why'; do
    tree="$work/tree"
    mkdir -p "$tree/graphics"
    printf '#pragma once\n%s\n' "$include" > "$tree/graphics/colour2.h"
    if run "$tree"; then
        echo "passed, but must not: $include"
        failed=$((failed + 1))
    elif ! grep -qF "graphics/colour2.h: $include" "$tree.out"; then
        echo "refused without naming the file and the include: $include"
        cat "$tree.out"
        failed=$((failed + 1))
    fi
    rm -rf "$tree"
done

# What graphics/ may include: itself, with or without its folder's name, and base/.
tree="$work/allowed"
mkdir -p "$tree/graphics" "$tree/base"
printf '#include "base/outcome.h"\n#include "graphics/png2.h"\n#include "colour.h"\n#include <QImage>\n' \
    > "$tree/graphics/colour2.h"
if ! run "$tree"; then
    echo "refused what graphics/ may include:"
    cat "$tree.out"
    failed=$((failed + 1))
fi
exit "$failed"
