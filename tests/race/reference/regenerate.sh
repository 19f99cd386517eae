#!/bin/sh
# Rewrites the reference runs from the redline-sim in BIN (default build/bin) for every line
# of cases.txt: NAME.csv is the --trace output, NAME.json the printed figures without the two
# wall-clock ones.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../../build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$here/cases.txt" | while IFS=: read -r name args; do
    [ -n "$name" ] || continue
    rm -rf "$work/data" && mkdir "$work/data"
    # shellcheck disable=SC2086
    "$bin/redline-sim" --data-dir "$work/data" $args --trace "$here/$name.csv" 2>/dev/null |
        sed -e 's/"wall_seconds": [0-9.]*, //' -e 's/"sim_speed": [0-9.]*, //' >"$here/$name.json"
    echo "$name"
done
