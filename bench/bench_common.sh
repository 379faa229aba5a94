# shellcheck shell=bash
# What the benchmark scripts share. A script sources it after `set -euo pipefail`, with ROOT set
# to the top of the tree, and calls bench_start first.

# bench_start NAME BUILD_DIR PROGRAM...: sets BUILD to BUILD_DIR (else $QUORVANE_BUILD, else
# build at the top of the tree); checks that each PROGRAM, a path in BUILD whose last part is its
# target, is built and that hyperfine and /usr/bin/time are there; then makes the work folder
# WORK (quorvane-NAME-bench.XXXXXX in $TMPDIR or /tmp), removed when the script ends.
bench_start() {
    local name="$1" program targets=""
    BUILD="${2:-${QUORVANE_BUILD:-$ROOT/build}}"
    shift 2
    for program in "$@"; do targets+=" ${program##*/}"; done
    for program in "$@"; do
        if [[ ! -x "$BUILD/$program" ]]; then
            echo "missing $BUILD/$program; build it with:" >&2
            echo "  cmake --build $BUILD --target${targets}" >&2
            exit 1
        fi
    done
    for program in hyperfine /usr/bin/time; do
        command -v "$program" >/dev/null || { echo "missing $program" >&2; exit 1; }
    done
    WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-$name-bench.XXXXXX")"
    trap 'rm -rf "$WORK"' EXIT
}

# Median wall time in milliseconds of command number $2 (from 1) in hyperfine's CSV file $1.
median_ms() {
    awk -F, -v row="$(($2 + 1))" 'NR == row { printf "%.2f", $4 * 1000 }' "$1"
}

# Peak resident set size in KiB of the command given. Its output is not kept and its exit status
# is not asked: /usr/bin/time then writes the status on a line before the size.
peak_kib() {
    /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null || true
    tail -n 1 "$WORK/rss"
}
