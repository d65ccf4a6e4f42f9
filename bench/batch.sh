#!/usr/bin/env bash
# Whole-process timing of a batch export on the built-in catalogue:
#   avatar-maker export --random --seed SEED --count COUNT --out DIR/b.png
# With a second build ("before"), the two take turns run by run (the machine may be shared: both
# see the same load), and their COUNT files are compared byte for byte. Wall times are medians of
# the runs; peak memory and processor time come from GNU time, one run each.
#
#   bench/batch.sh [BUILD_DIR] [BEFORE_BUILD_DIR] [RUNS] [COUNT] [SEED]
#   (defaults: build/release, none, 10, 100, 7)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
before="${2:-}"
runs="${3:-10}"
count="${4:-100}"
seed="${5:-7}"

program() {
    local dir="$1"
    if [ ! -x "$dir/app/avatar-maker" ]; then
        echo "batch.sh: $dir/app/avatar-maker is missing; build it first" >&2
        exit 1
    fi
    echo "$dir/app/avatar-maker"
}

now="$(program "$build")"
work="$(mktemp -d /tmp/avatar-batch.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/now" "$work/before" "$work/data-now" "$work/data-before"
# Every run starts from the same data directory: the automatic save of a first start.
export SDL_VIDEODRIVER=dummy
batch() {
    echo "$1 export --random --seed $seed --count $count --out $work/$2/b.png" \
        "--resources $(dirname "$1")/../resources --data-dir $work/data-$2"
}

names=("now: $now")
commands=("$(batch "$now" now)")
if [ -n "$before" ]; then
    then="$(program "$before")"
    names+=("before: $then")
    commands+=("$(batch "$then" before)")
fi

echo "== $count pictures, $runs interleaved runs ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
# One warm-up run each (file cache), then the builds take turns, so that both see the same load.
for i in "${!names[@]}"; do
    bash -c "${commands[$i]}" > /dev/null 2>&1 || true
done
declare -A times
for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
        start=$(date +%s%N)
        bash -c "${commands[$i]}" > /dev/null 2>&1
        end=$(date +%s%N)
        times[$i]+="$(((end - start) / 1000000)) "
    done
done
for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    sorted=$(printf '%s\n' ${times[$i]} | sort -n)
    n=$(echo "$sorted" | wc -l)
    median=$(echo "$sorted" | sed -n "$(((n + 1) / 2))p")
    echo "${names[$i]}: median $median ms, fastest $(echo "$sorted" | head -1) ms," \
        "slowest $(echo "$sorted" | tail -1) ms"
done

echo "== peak memory and processor time (GNU time, one run each)"
for i in "${!names[@]}"; do
    /usr/bin/time -f "${names[$i]}: %e s wall, %U s user, %S s system, %M KiB peak" \
        bash -c "${commands[$i]} > /dev/null 2>&1" 2>&1
done

if [ -n "$before" ]; then
    differing=0
    for file in "$work"/before/*.png; do
        cmp -s "$file" "$work/now/$(basename "$file")" || differing=$((differing + 1))
    done
    echo "== files: $(find "$work/now" -name '*.png' | wc -l) now, $(find "$work/before" -name '*.png' | wc -l) before," \
        "$differing differing"
fi
