#!/usr/bin/env bash
# Whole-process comparison of the avatar export with libvips and ImageMagick on the same generated
# avatar (a base and ten tinted parts): each program reads the part PNGs, composes and writes a PNG;
# so do bench_export (the export pipeline alone) and the app's own export command.
# Times come from hyperfine when it is installed (else a plain loop), peak memory from GNU time.
#
#   bench/compare.sh [BUILD_DIR] [RUNS]     (defaults: build/release, 10)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-10}"
bench_export="$build/bench/bench_export"
bench_vips="$build/bench/bench_vips"
app="$build/app/avatar-maker"
if [ ! -x "$bench_export" ]; then
    echo "compare.sh: $bench_export is missing; build with -DCMAKE_BUILD_TYPE=Release first" >&2
    exit 1
fi

work="$(mktemp -d /tmp/avatar-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$bench_export" --generate "$work"

names=()
commands=()
add() {
    names+=("$1")
    commands+=("$2")
}

add "bench_export (banded PNG level 6)" "$bench_export $work $work/ours.png"
add "bench_export --libpng (libpng level 1, up)" "$bench_export $work $work/ours-libpng.png --libpng"
# The app's own export command, the whole editor started headless: the case's catalogue, pictures and
# automatic save (written by --generate), with the built-in interface resources beside them.
if [ -x "$app" ] && [ -d "$build/resources" ]; then
    for entry in "$build/resources"/*; do
        case "$(basename "$entry")" in xml | images | p) ;; *) cp -r "$entry" "$work/app/resources/" ;; esac
    done
    app_command="$app --resources $work/app/resources --data-dir $work/app/data export --out $work/app.png"
    add "avatar-maker export (banded PNG level 6)" "$app_command"
else
    echo "compare.sh: $app or its built-in resources are missing: the app's export is skipped" >&2
fi
if [ -x "$bench_vips" ]; then
    add "libvips (level 1, up)" "$bench_vips $work $work/vips.png"
else
    echo "compare.sh: bench_vips was not built (libvips-dev missing): skipped" >&2
fi

# ImageMagick: each part tinted channel by channel and laid over with its top-right corner offset
# from the frame's top-right corner, as the sizes table places it.
magick_bin="$(command -v magick || true)"
[ -z "$magick_bin" ] && [ -x /usr/bin/convert ] && magick_bin=/usr/bin/convert
if [ -n "$magick_bin" ]; then
    magick_command="$magick_bin $work/base.png -gravity NorthEast"
    while read -r kind file r g b a fx fy; do
        [ "$kind" = part ] || continue
        magick_command+=" ( $work/$file -channel R -evaluate multiply $r -channel G -evaluate multiply $g"
        magick_command+=" -channel B -evaluate multiply $b -channel A -evaluate multiply $a +channel )"
        magick_command+=" -geometry $(printf '%+d%+d' "$fx" "$fy") -composite"
    done < "$work/case.txt"
    magick_command+=" -define png:compression-level=1 -define png:compression-filter=2 $work/magick.png"
    add "ImageMagick (level 1, up)" "$magick_command"
else
    echo "compare.sh: ImageMagick is not installed: skipped" >&2
fi

echo "== time over $runs runs ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
if command -v hyperfine > /dev/null; then
    args=()
    for i in "${!names[@]}"; do
        args+=(-n "${names[$i]}" "${commands[$i]}")
    done
    hyperfine -N --warmup 2 --runs "$runs" --export-markdown "$work/times.md" "${args[@]}" > /dev/null
    cat "$work/times.md"
else
    for i in "${!names[@]}"; do
        total=0
        best=0
        for _ in $(seq "$runs"); do
            start=$(date +%s%N)
            ${commands[$i]} > /dev/null
            elapsed=$((($(date +%s%N) - start) / 1000))
            total=$((total + elapsed))
            if [ "$best" -eq 0 ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
        done
        printf '%-45s mean %6d us, best %6d us\n' "${names[$i]}" $((total / runs)) "$best"
    done
fi

echo
echo "== peak resident memory and output size"
for i in "${!names[@]}"; do
    peak="?"
    if [ -x /usr/bin/time ]; then
        peak="$(/usr/bin/time -f %M ${commands[$i]} 2>&1 > /dev/null | tail -1) KiB"
    fi
    output="${commands[$i]##* }"
    [ "$output" = --libpng ] && output="$work/ours-libpng.png"
    printf '%-45s peak %12s, file %8s bytes\n' "${names[$i]}" "$peak" "$(stat -c %s "$output")"
done

if [ -f "$work/app.png" ]; then
    if cmp -s "$work/app.png" "$work/ours.png"; then
        echo "avatar-maker export wrote the very bytes bench_export wrote"
    else
        echo "avatar-maker export and bench_export wrote different pictures" >&2
    fi
fi

echo
echo "== stages of bench_export"
"$bench_export" "$work" "$work/ours.png" --report
"$bench_export" "$work" "$work/ours-libpng.png" --libpng --report
