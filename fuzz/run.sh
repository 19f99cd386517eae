#!/usr/bin/env bash
# Runs fuzz targets of the `fuzz` preset (clang, libFuzzer, ASan and UBSan), three at a time
# at the lowest priority on cores 4-14 (FUZZ_CPUS), each from its seeds in
# fuzz/corpus/<target> and a scratch corpus, for RUNS executions (10 million unless given;
# FUZZ_SECONDS bounds each run's time as well). Prints each target's final figures. Targets
# that write files write them under TMPDIR (TMPDIR=/dev/shm keeps them off the disk).
#   cmake --preset fuzz && cmake --build build-fuzz -j 3
#   fuzz/run.sh [RUNS] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000000}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_json_xml fuzz_selfads_catalogue fuzz_remote_values fuzz_image_codec
             fuzz_app_config fuzz_settings fuzz_core_text fuzz_prefs_database)
fi
scratch=${FUZZ_SCRATCH:-/tmp/redline-fuzz}
mkdir -p "$scratch"
run_one() {
    local t=$1 len=1024
    [ "$t" = fuzz_image_codec ] && len=4096
    [ "$t" = fuzz_prefs_database ] && len=2048
    mkdir -p "$scratch/$t" "fuzz/corpus/$t"
    nice -n 19 taskset -c "${FUZZ_CPUS:-4-14}" "build-fuzz/bin/$t" -runs="$runs" \
        -max_total_time="${FUZZ_SECONDS:-0}" -max_len=$len -rss_limit_mb=2048 \
        -print_final_stats=1 "$scratch/$t" "fuzz/corpus/$t" >"$scratch/$t.log" 2>&1 &&
        echo "$t: $(grep -E 'stat::number_of_executed_units' "$scratch/$t.log" | awk '{print $2}') runs, no crash" ||
        echo "$t: FAILED, see $scratch/$t.log"
}
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 3 ]; do sleep 1; done
    run_one "$t" &
done
wait
