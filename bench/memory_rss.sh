#!/usr/bin/env bash
# Peak resident set of the windowed game in a race on each map, and of the bare window it is
# compared with (the same SDL window, OpenGL context and software renderer, nothing drawn),
# under Xvfb at 1280x720. Peak RSS is what /usr/bin/time -v reports ("Maximum resident set
# size"); each figure is the median of three runs, in MB (1024 x 1024 bytes).
#   bench/memory_rss.sh [build/bin] [frames]
# Run it on the cores builds use (e.g. `taskset -c 4-14 bench/memory_rss.sh`): the renderer
# starts one drawing thread per CPU the process may use.
set -euo pipefail
bin=${1:-build/bin}
frames=${2:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak RSS in KiB of one run of the command.
peak_kib() {
    /usr/bin/time -f '%M' -o "$work/rss" xvfb-run -a -s '-screen 0 1280x720x24' "$@" \
        >/dev/null 2>&1
    tail -n 1 "$work/rss"
}

median_mb() {
    local runs=()
    for _ in 1 2 3; do
        runs+=("$("$@")")
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p | awk '{printf "%.1f", $1 / 1024}'
}

printf '| run | peak RSS, MB |\n|---|---|\n'
printf '| bare window (`empty_window --frames %s`) | %s |\n' "$frames" \
    "$(median_mb peak_kib "$bin/empty_window" --frames "$frames")"
for map in 0 1 2; do
    rm -rf "$work/data$map"
    # Past its first start, so no consent dialog is drawn over the race.
    "$bin/redline-prefs" --data-dir "$work/data$map" set SureEU int 1 >/dev/null
    printf '| race on map %s (`redline --scene Play%s --drive weave --frames %s`) | %s |\n' \
        "$map" "$map" "$frames" \
        "$(median_mb peak_kib "$bin/redline" --data-dir "$work/data$map" --scene "Play$map" \
            --drive weave --seed 1 --frames "$frames")"
done
