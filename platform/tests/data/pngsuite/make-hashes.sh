#!/usr/bin/env bash
# Writes hashes.txt: for each picture here, its size and the FNV-1a (64-bit) hash of its pixels as
# 8-bit RGBA, top row first, as ImageMagick decodes them (an independent decoder, against which the
# app's own is checked). ImageMagick gives the stored samples as 16 bits (the colour space is set to
# sRGB, so a gAMA chunk does not make it convert the values); they are rounded to 8 bits here, as
# round(v × 255 / 65535), since ImageMagick's own reduction to 8 bits truncates.
# Run by hand after changing the pictures: platform/tests/data/pngsuite/make-hashes.sh
set -euo pipefail
cd "$(dirname "$0")"
# ImageMagick's own program, not a wrapper that may stand first on the PATH.
convert=/usr/bin/convert-im6.q16
{
    echo "# name width height fnv1a64-of-rgba8 (written by make-hashes.sh)"
    for file in *.png; do
        size=$("$convert" "$file" -format '%w %h' info:)
        hash=$("$convert" "$file" -set colorspace sRGB -depth 16 -endian MSB rgba:- | python3 -c '
import sys
samples = sys.stdin.buffer.read()
h = 0xcbf29ce484222325
for i in range(0, len(samples), 2):
    value = samples[i] << 8 | samples[i + 1]
    h = ((h ^ ((value * 255 + 32767) // 65535)) * 0x100000001b3) & 0xffffffffffffffff
print(f"{h:016x}")')
        echo "$file $size $hash"
    done
} > hashes.txt
