#!/usr/bin/python3
"""The bench avatar composed with Pillow, as a peer of bench_export: the same case file, each part
multiplied by its tint and laid "over" the base at its place (alpha_composite), saved as PNG at
Pillow's defaults.

    bench/pillow_export.py DIR OUT.png
"""
import os
import sys

from PIL import Image


def tinted(picture, tint):
    bands = picture.convert("RGBA").split()
    return Image.merge("RGBA", [band.point(lambda v, f=f: v * f) for band, f in zip(bands, tint)])


def main(directory, output):
    base = None
    with open(os.path.join(directory, "case.txt")) as case:
        for line in case:
            fields = line.split()
            if fields[0] == "base":
                base = Image.open(os.path.join(directory, fields[1])).convert("RGBA")
                continue
            tint = [float(v) for v in fields[2:6]]
            finish_x, finish_y = int(fields[6]), int(fields[7])
            part = tinted(Image.open(os.path.join(directory, fields[1])), tint)
            x = base.width - part.width - finish_x
            y = finish_y
            # alpha_composite takes no negative destination: the part's hidden rows and columns go.
            base.alpha_composite(part, dest=(max(x, 0), max(y, 0)), source=(max(-x, 0), max(-y, 0)))
    base.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: pillow_export.py DIR OUT.png")
    main(sys.argv[1], sys.argv[2])
