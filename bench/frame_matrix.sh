#!/usr/bin/env bash
# The race's frame time on every map at 640x360, 1280x720 and 1920x1080, on all cores and
# pinned to two (`taskset -c CPUS`), on the software renderer under Xvfb. Each cell runs
#   redline --width W --height H --scene PlayN --drive weave --seed 11 --bench-frames 300
# RUNS times and shows the median of the runs' medians and of their 95th percentiles, in ms,
# as a Markdown table (one row per map and size). Quote it only from a quiet machine.
#   bench/frame_matrix.sh [build/bin/redline] [runs] [two cpus, default 0,1]
set -euo pipefail
bin=$(realpath "${1:-build/bin/redline}")
runs=${2:-3}
pair=${3:-0,1}
all=0-$(($(nproc --all) - 1))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile past its first start: a first start asks for consent over the race (when the
# consent region cannot be asked, as here, the player is taken to be in it), and that dialog's
# cost is not the race's.
"$(dirname "$bin")/redline-prefs" --data-dir "$work/data" set SureEU int 1 >/dev/null

# One run: prints "median p95" of the run's frames.
frame() {
    local cpus=$1 w=$2 h=$3 scene=$4
    taskset -c "$cpus" xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --width "$w" --height "$h" \
        --scene "$scene" --drive weave --seed 11 --bench-frames 300 --data-dir "$work/data" \
        2>/dev/null | python3 -c '
import json, sys
line = [l for l in sys.stdin.read().splitlines() if l.startswith("{")][-1]
d = json.loads(line)
print(d["median_ms"], d["p95_ms"])'
}

# RUNS runs: prints "median / p95" (medians over the runs).
cell() {
    local out=()
    for _ in $(seq "$runs"); do out+=("$(frame "$@")"); done
    printf '%s\n' "${out[@]}" | python3 -c '
import statistics, sys
rows = [tuple(map(float, l.split())) for l in sys.stdin if l.strip()]
print("%.1f / %.1f" % (statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)))'
}

echo "| map | size | all cores ($all), median / p95 ms | \`taskset -c $pair\`, median / p95 ms |"
echo "| --- | --- | --- | --- |"
for scene in Play0 Play1 Play2; do
    for size in "640 360" "1280 720" "1920 1080"; do
        read -r w h <<<"$size"
        echo "| $scene | ${w}x${h} | $(cell "$all" "$w" "$h" "$scene") | $(cell "$pair" "$w" "$h" "$scene") |"
    done
done
