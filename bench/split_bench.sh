#!/usr/bin/env bash
# Times the cut of a breeding file into its nine chunk files against cp of the same file and
# against a plain read of it (wc -l), and compares peak memory, for a 100,000-horse and a
# 1,000,000-horse demo breeding file. Prints the ratios.
#
# The cut replaces old chunk files by new ones (it removes them first); plain cp truncates and
# rewrites its old copy, which makes ext4 start writing it out when it is closed. So both are
# shown: cp, and cp --remove-destination, which replaces its copy the way the cut does.
#
# Usage: bench/split_bench.sh [BUILD_DIR]     (default: $QUORVANE_BUILD or build)
# Needs the targets quorvane_demo_data and split_tool built, hyperfine and /usr/bin/time.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$ROOT/bench/bench_common.sh"
bench_start split "${1:-}" quorvane_demo_data bench/split_tool
GENERATOR="$BUILD/quorvane_demo_data"
TOOL="$BUILD/bench/split_tool"

# The fixed cost of each tool (start-up, creating files) from an empty breeding file, so that
# the ratio of the work done per byte can be shown apart from it.
empty="$WORK/empty"
mkdir -p "$empty/QVsubBtxt"
: >"$empty/breeding.txt"
hyperfine -N --style none --warmup 5 --runs 40 --export-csv "$WORK/empty.csv" \
    "$TOOL $empty" "cp $empty/breeding.txt $empty/copy.txt" >/dev/null 2>&1
split_fixed="$(median_ms "$WORK/empty.csv" 1)"
cp_fixed="$(median_ms "$WORK/empty.csv" 2)"

printf '%-8s %6s %9s %6s %9s %6s %9s %7s %12s %10s %9s %10s %7s\n' \
    horses MiB split_ms cp_ms cp_rd_ms wc_ms split/cp net/cp split/cp_rd net/cp_rd split/wc \
    split_KiB cp_KiB
for horses in 100000 1000000; do
    dir="$WORK/h$horses"
    "$GENERATOR" "$dir" "$horses" >/dev/null
    mkdir -p "$dir/QVsubBtxt"
    runs=$((horses >= 1000000 ? 10 : 30))
    # Warm-up runs leave the chunk files and the copy in place, so every timed run replaces
    # existing files, as a second cut does.
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv "$WORK/t.csv" \
        "$TOOL $dir" "cp $dir/breeding.txt $dir/copy.txt" \
        "cp --remove-destination $dir/breeding.txt $dir/copy2.txt" \
        "wc -l $dir/breeding.txt" >/dev/null 2>&1
    split_ms="$(median_ms "$WORK/t.csv" 1)"
    cp_ms="$(median_ms "$WORK/t.csv" 2)"
    cp_rd_ms="$(median_ms "$WORK/t.csv" 3)"
    wc_ms="$(median_ms "$WORK/t.csv" 4)"
    split_kib="$(peak_kib "$TOOL" "$dir")"
    cp_kib="$(peak_kib cp "$dir/breeding.txt" "$dir/copy.txt")"
    mib="$(awk -v b="$(stat -c %s "$dir/breeding.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')"
    awk -v h="$horses" -v mib="$mib" -v s="$split_ms" -v c="$cp_ms" -v r="$cp_rd_ms" \
        -v w="$wc_ms" -v sf="$split_fixed" -v cf="$cp_fixed" -v sk="$split_kib" \
        -v ck="$cp_kib" 'BEGIN {
        net = (c - cf > 0) ? (s - sf) / (c - cf) : 0
        netr = (r - cf > 0) ? (s - sf) / (r - cf) : 0
        printf "%-8s %6s %9.1f %6.1f %9.1f %6.1f %9.2f %7.2f %12.2f %10.2f %9.2f %10d %7d\n",
            h, mib, s, c, r, w, s / c, net, s / r, netr, s / w, sk, ck
    }'
done
echo
echo "split/cp:    wall time of the cut over cp of the same file (medians of the same run)"
echo "split/cp_rd: the same over cp --remove-destination"
echo "net/...:     the same after taking off each tool's time for an empty file" \
    "(split ${split_fixed} ms, cp ${cp_fixed} ms: mostly starting the program)"
echo "split/wc:    the cut over a plain read that counts the lines (wc -l)"
echo "KiB:         peak resident set size (/usr/bin/time)"
