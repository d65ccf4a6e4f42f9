#!/usr/bin/env bash
# Runs every libFuzzer program of a clang fuzz build once over its saved inputs in fuzz/corpus/<Name>/
# (no fuzzing): the sanitizer-instrumented programs must get through each of them.
#   fuzz/replay-corpora.sh [build dir]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(realpath "${1:-build/fuzz}")"

for corpus in "$here"/corpus/*/; do
    target="$(basename "$corpus")"
    program="$build/fuzz/Fuzz$target"
    [ -x "$program" ] || { echo "no $program: build the fuzzers first" >&2; exit 1; }
    if ! "$program" -runs=0 "$corpus" >"$build/replay-$target.log" 2>&1; then
        cat "$build/replay-$target.log" >&2
        echo "Fuzz$target failed on its saved inputs (log: $build/replay-$target.log)" >&2
        exit 1
    fi
    echo "Fuzz$target: $(grep -o 'Done [0-9]* runs' "$build/replay-$target.log" | head -1)"
done
