#!/usr/bin/env bash
# Times the command line at 1,000,000 horses against baselines of the same run, and compares its
# peak memory at 10,000 and at 1,000,000 horses. Prints the ratios:
#   show 1 over quorvane --version (the program's start alone),
#   find QQQZZZ --csv (no name matches: the whole file read) over wc -l of the breeding file,
#   best-mares STALLION --csv over wc -l,
#   and the peak resident set size of best-mares STALLION --csv and find a --csv at 1,000,000
#   horses over the same at 10,000.
#
# Usage: bench/cli_bench.sh [BUILD_DIR]     (default: $QUORVANE_BUILD or build)
# Needs the targets quorvane and quorvane_demo_data built, hyperfine and /usr/bin/time.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$ROOT/bench/bench_common.sh"
bench_start cli "${1:-}" quorvane quorvane_demo_data
GENERATOR="$BUILD/quorvane_demo_data"
PROGRAM="$BUILD/quorvane"

# No display and no settings of the user: the command line needs neither.
export HOME="$WORK/home"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY

for horses in 10000 1000000; do
    "$GENERATOR" "$WORK/h$horses" "$horses" >/dev/null
done
big="$WORK/h1000000"
small="$WORK/h10000"
# The first stallion of the sire list, which both files share.
stallion="$(head -n 1 "$big/QV_SireList" | cut -d, -f1)"

hyperfine -N -i --style none --warmup 3 --runs 15 --export-csv "$WORK/t.csv" \
    "$PROGRAM --version" \
    "$PROGRAM --data $big show 1" \
    "wc -l $big/breeding.txt" \
    "$PROGRAM --data $big find QQQZZZ --csv" >/dev/null 2>&1
hyperfine -N -i --style none --warmup 1 --runs 5 --output=null --export-csv "$WORK/m.csv" \
    "$PROGRAM --data $big best-mares '$stallion' --csv" >/dev/null 2>&1
version_ms="$(median_ms "$WORK/t.csv" 1)"
show_ms="$(median_ms "$WORK/t.csv" 2)"
wc_ms="$(median_ms "$WORK/t.csv" 3)"
find_ms="$(median_ms "$WORK/t.csv" 4)"
mares_ms="$(median_ms "$WORK/m.csv" 1)"

mares_small="$(peak_kib "$PROGRAM" --data "$small" best-mares "$stallion" --csv 2>/dev/null)"
mares_big="$(peak_kib "$PROGRAM" --data "$big" best-mares "$stallion" --csv 2>/dev/null)"
find_small="$(peak_kib "$PROGRAM" --data "$small" find a --csv 2>/dev/null)"
find_big="$(peak_kib "$PROGRAM" --data "$big" find a --csv 2>/dev/null)"

echo "At 1,000,000 horses (medians in ms):"
awk -v v="$version_ms" -v s="$show_ms" -v w="$wc_ms" -v f="$find_ms" -v m="$mares_ms" 'BEGIN {
    printf "  --version %.1f, show 1 %.1f, wc -l %.1f, find QQQZZZ --csv %.1f, best-mares --csv %.1f\n",
        v, s, w, f, m
    printf "  show 1 / --version:              %6.2f  (at most 3)\n", s / v
    printf "  find QQQZZZ --csv / wc -l:       %6.2f  (at most 10)\n", f / w
    printf "  best-mares STALLION --csv / wc -l: %4.2f\n", m / w
}'
echo "Peak RSS in KiB (/usr/bin/time), 10,000 and 1,000,000 horses:"
awk -v ms="$mares_small" -v mb="$mares_big" -v fs="$find_small" -v fb="$find_big" 'BEGIN {
    printf "  best-mares STALLION --csv: %8d %8d  ratio %.2f  (at most 1.20)\n", ms, mb, mb / ms
    printf "  find a --csv:              %8d %8d  ratio %.2f  (at most 1.20)\n", fs, fb, fb / fs
}'
