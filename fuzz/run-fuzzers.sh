#!/usr/bin/env bash
# Runs every fuzzer of a clang fuzz build in parallel for a bounded time.
#   fuzz/run-fuzzers.sh [build dir] [seconds per fuzzer] [target ...]
# Each fuzzer runs as FUZZ_FORKS worker processes (default 2) and goes on past a finding, so one
# known crash does not hide the next. New inputs go to <build>/fuzz-work/<target>/ (the saved corpus
# in fuzz/corpus/<target>/ is only read); crashes, leaks and timeouts go to
# <build>/fuzz-artifacts/<target>/. Minimise one with
#   <build>/fuzz/Fuzz<target> -minimize_crash=1 -runs=10000 <artifact>
# and keep the result in fuzz/corpus/<target>/ as a regression input.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(realpath "${1:-build/fuzz}")"
seconds="${2:-180}"
forks="${FUZZ_FORKS:-2}"
shift $(($# > 2 ? 2 : $#))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(AvatarFile BannerConfig CatalogueReader ImageCodec PreferenceStore SizesTable TextTable)
fi

dictionary() {
    case "$1" in
    AvatarFile | BannerConfig | PreferenceStore) echo json ;;
    CatalogueReader | TextTable) echo xml ;;
    ImageCodec) echo image ;;
    SizesTable) echo sizes ;;
    esac
}

pids=()
for target in "${targets[@]}"; do
    program="$build/fuzz/Fuzz$target"
    [ -x "$program" ] || { echo "no $program: build the fuzzers first" >&2; exit 1; }
    work="$build/fuzz-work/$target"
    artifacts="$build/fuzz-artifacts/$target"
    mkdir -p "$work" "$artifacts"
    "$program" "$work" "$here/corpus/$target" \
        -dict="$here/dict/$(dictionary "$target").dict" \
        -max_total_time="$seconds" -timeout=10 -fork="$forks" -ignore_crashes=1 \
        -artifact_prefix="$artifacts/" >"$build/fuzz-$target.log" 2>&1 &
    pids+=($!)
    echo "Fuzz$target: pid $!, log $build/fuzz-$target.log"
done

for pid in "${pids[@]}"; do
    wait "$pid" || true
done

status=0
for target in "${targets[@]}"; do
    findings=$(find "$build/fuzz-artifacts/$target" -type f | wc -l)
    echo "Fuzz$target: $findings findings in $build/fuzz-artifacts/$target"
    [ "$findings" -eq 0 ] || status=1
done
exit $status
