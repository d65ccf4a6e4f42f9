#!/bin/bash
# Makes docs/languages.png: the editor's editing buttons in Russian, Arabic, Thai, Japanese and Greek
# on a 1080 x 1920 phone at 480 dpi, one headless run of app/tests/languages.script per language, the
# row cut out of each screenshot (ImageMagick) and the rows stacked in that order.
#   scripts/languages-picture.sh [BUILD_DIR]   (default build/release; run from the repository's root)
set -euo pipefail
build=${1:-build/release}
program=$(realpath "$build/app/avatar-maker")
script=$(realpath app/tests/languages.script)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()
for language in ru ar th ja el; do
    mkdir -p "$work/$language"
    (cd "$work/$language" &&
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --headless --region US --screen 1080x1920 \
            --dpi 480 --seed 1 --language "$language" --video-ads nofill --data-dir "$work/$language/data" \
            --script "$script" >"$work/$language/log" 2>&1) || {
        cat "$work/$language/log" >&2
        exit 1
    }
    # The row stands along the square's lower edge, the square being the screen's top 1080 pixels.
    convert "$work/$language/languages-row.png" -crop 1080x200+0+880 +repage "$work/$language/row.png"
    rows+=("$work/$language/row.png")
done
convert "${rows[@]}" -append docs/languages.png
echo "docs/languages.png"
