#!/usr/bin/env bash
# The whole screenshot process against the same work inside one: each round runs
#   avatar-maker --seed 1 screenshot --frames 1
# five times in a fresh data directory (a first start) and takes the median wall time, then
# frame_bench's BM_StartStages/0 once (ten first starts in one process), and prints the ratio of the
# process to the bench's iteration, and to the iteration plus its screenshot write (screenshot_ms).
# Given a second build, the two take turns round by round, so that both see the same load.
#
#   bench/screenshot-ratio.sh [BUILD_DIR] [BEFORE_BUILD_DIR] [ROUNDS]   (defaults: build/release, none, 4)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
before="${2:-}"
rounds="${3:-4}"

now_ns() { date +%s%N; }

round() {
    local name="$1" dir="$2"
    local data
    data="$(mktemp -d /tmp/avatar-ratio.XXXXXX)"
    local times=()
    for _ in 1 2 3 4 5; do
        local start end
        start="$(now_ns)"
        "$dir/app/avatar-maker" --seed 1 --data-dir "$data" screenshot --frames 1 --out "$data/shot.png" \
            > /dev/null 2>&1
        end="$(now_ns)"
        times+=($(((end - start) / 1000)))
    done
    rm -rf "$data"
    local process line iteration shot
    process="$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
    line="$("$dir/bench/frame_bench" --benchmark_filter='BM_StartStages/0' 2>&1 | grep '^BM_StartStages/0')"
    iteration="$(echo "$line" | awk '{print $2}')"
    shot="$(echo "$line" | grep -o 'screenshot_ms=[0-9.]*' | cut -d= -f2)"
    awk -v name="$name" -v load="$(cut -d' ' -f1 /proc/loadavg)" -v p="$process" -v i="$iteration" -v s="$shot" \
        'BEGIN { printf "%s, load %s: process %.1f ms, in-process %.1f ms (screenshot %.1f ms): %.2f x, %.2f x with the screenshot\n",
                 name, load, p / 1000, i, s, p / 1000 / i, p / 1000 / (i + s) }'
}

for _ in $(seq 1 "$rounds"); do
    round now "$build"
    if [ -n "$before" ]; then
        round before "$before"
    fi
done
