#!/usr/bin/env bash
# A long monkey session with its resident set sampled: prints a sample every INTERVAL wall seconds, then the
# run's verdict, its wall time per frame and the resident set after warm-up against the peak, so that a memory
# that keeps growing shows. Usage: bench/monkey-long-run.sh [PROGRAM] [VIRTUAL_SECONDS] [SEED] [INTERVAL]
set -euo pipefail
program=${1:-build/release/app/avatar-maker}
seconds=${2:-1800}
seed=${3:-1}
interval=${4:-5}
data=$(mktemp -d)
log=$data/run.log
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --data-dir "$data/app" monkey --seconds "$seconds" \
    --seed "$seed" --screen 540x960 --dpi 160 --language en >"$log" 2>&1 &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$rss" ]; then
        samples+=("$rss")
        printf 'sample %3d: %6d MiB\n' "${#samples[@]}" $((rss / 1024))
    fi
    sleep "$interval"
done
status=0
wait "$pid" || status=$?
end=$(date +%s.%N)

grep 'Monkey: seed' "$log" | tail -n 1
frames=$((seconds * 60))
awk -v s="$start" -v e="$end" -v f="$frames" 'BEGIN { printf "wall %.1f s, %.2f ms a frame (%d frames of 1/60 s)\n", e - s, (e - s) * 1000 / f, f }'
if [ "${#samples[@]}" -gt 4 ]; then
    # Warm-up: the first fifth of the samples.
    warm=${samples[$((${#samples[@]} / 5))]}
    peak=0
    for r in "${samples[@]}"; do [ "$r" -gt "$peak" ] && peak=$r; done
    last=${samples[$((${#samples[@]} - 1))]}
    printf 'resident set: %d MiB after warm-up, %d MiB at the end, %d MiB at the peak\n' \
        $((warm / 1024)) $((last / 1024)) $((peak / 1024))
fi
exit "$status"
