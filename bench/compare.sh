#!/usr/bin/env bash
# Whole-process comparison of the avatar export with libvips, Pillow and ImageMagick on the same
# generated avatar (a base and ten tinted parts): each program reads the part PNGs, composes and
# writes a PNG; so do bench_export (the export pipeline alone) and the app's own export command.
# The peers run at their default settings (libvips also tuned, as before: sequential reads, level 1
# with the up filter). The commands take turns run by run (bench/interleave.py), so that all of them
# see the same load on a shared machine; peak memory comes from GNU time.
#
#   [BEFORE=OTHER_BUILD_DIR] bench/compare.sh [BUILD_DIR] [RUNS] [LOOK]
#   (defaults: build/release, 10, painted)
#
# LOOK is the art of the case: painted (gradients and grain, as painted art) or flat (evenly shaded
# shapes, as the built-in vector art).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-10}"
look="${3:-painted}"
bench_export="$build/bench/bench_export"
bench_vips="$build/bench/bench_vips"
app="$build/app/avatar-maker"
if [ ! -x "$bench_export" ]; then
    echo "compare.sh: $bench_export is missing; build with -DCMAKE_BUILD_TYPE=Release first" >&2
    exit 1
fi
case "$look" in
    painted) generate=(--generate DIR --painted) ;;
    flat) generate=(--generate DIR) ;;
    *)
        echo "compare.sh: LOOK is painted or flat, not $look" >&2
        exit 2
        ;;
esac

work="$(mktemp -d /tmp/avatar-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
generate[1]="$work"
"$bench_export" "${generate[@]}"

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
    # BEFORE=DIR adds another build's app (its own copy of the data directory) to the same runs.
    if [ -n "${BEFORE:-}" ]; then
        cp -r "$work/app/data" "$work/app/data-before"
        add "avatar-maker export, $BEFORE" \
            "$BEFORE/app/avatar-maker --resources $work/app/resources --data-dir $work/app/data-before export --out $work/app-before.png"
    fi
else
    echo "compare.sh: $app or its built-in resources are missing: the app's export is skipped" >&2
fi
if [ -x "$bench_vips" ]; then
    add "libvips C++, defaults" "$bench_vips $work $work/vips.png"
    add "libvips C++, tuned (sequential, level 1, up)" "$bench_vips $work $work/vips-tuned.png --tuned"
else
    echo "compare.sh: bench_vips was not built (libvips-dev missing): skipped" >&2
fi
if /usr/bin/python3 -c "import PIL" 2> /dev/null; then
    add "Pillow $(/usr/bin/python3 -c 'import PIL; print(PIL.__version__)'), defaults" \
        "/usr/bin/python3 $root/bench/pillow_export.py $work $work/pillow.png"
else
    echo "compare.sh: Debian's python3-pil is not installed: Pillow skipped" >&2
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
    magick_command+=" $work/magick.png"
    add "ImageMagick 6, defaults" "$magick_command"
else
    echo "compare.sh: ImageMagick is not installed: skipped" >&2
fi

echo "== time over $runs interleaved runs ($(nproc) cores, $(taskset -pc $$ | sed 's/.*: //') usable," \
    "load $(cut -d' ' -f1-3 /proc/loadavg))"
args=()
for i in "${!names[@]}"; do
    args+=("${names[$i]}" "${commands[$i]}")
done
"$root/bench/interleave.py" "$runs" 1 "${args[@]}"
echo
echo "== peak resident memory and output size"
for i in "${!names[@]}"; do
    peak="?"
    if [ -x /usr/bin/time ]; then
        peak="$(/usr/bin/time -f %M ${commands[$i]} 2>&1 > /dev/null | tail -1) KiB"
    fi
    output="${commands[$i]##* }"
    [ "$output" = --libpng ] && output="$work/ours-libpng.png"
    [ "$output" = --tuned ] && output="$work/vips-tuned.png"
    printf '%-45s peak %12s, file %8s bytes\n' "${names[$i]}" "$peak" "$(stat -c %s "$output")"
done

if [ -f "$work/app-before.png" ]; then
    if cmp -s "$work/app.png" "$work/app-before.png"; then
        echo "avatar-maker export wrote the very bytes $BEFORE wrote"
    else
        echo "avatar-maker export and $BEFORE wrote different pictures" >&2
    fi
fi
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
