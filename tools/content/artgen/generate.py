#!/usr/bin/env python3
"""Writes the SVG sources of the avatar art into content/art/ (run by hand after changing the
drawing code; the SVGs are committed as the sources the build renders)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import accessories  # noqa: E402
import backgrounds  # noqa: E402
import beards  # noqa: E402
import clothes  # noqa: E402
import eyes  # noqa: E402
import face  # noqa: E402
import hair  # noqa: E402
import pictures  # noqa: E402
import skin  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
PARTS = os.path.join(ROOT, "content", "art", "parts")


def parts():
    """Leaf layer title -> list of SVG texts (None where a part has no picture on that leaf)."""
    out = {}
    out["background"] = backgrounds.all_backgrounds()
    out["head"] = [skin.head(jaw) for _, jaw in skin.JAWS]
    out["ears"] = [skin.ears(rim) for _, rim in skin.EARS]
    out["body"] = [skin.body(*b[1:]) for b in skin.BODIES]
    out["eyeball"] = [eyes.eyeball(s) for s in eyes.STYLES]
    out["iris"] = [eyes.iris(s) for s in eyes.STYLES]
    out["eyelid"] = [eyes.eyelid(s) for s in eyes.STYLES]
    out["clothes"] = [make() for make in clothes.STYLES]
    out["hair_front"], out["hair_back"] = hair.all_styles()
    out["facial_hair"] = [make() for make in beards.STYLES]
    out["accessory"] = [make() for _, make, _ in accessories.ITEMS]
    out["brows"] = [face.brows(s) for s in face.BROWS]
    out["nose"] = [face.nose(k) for k in face.NOSES]
    out["mouth"] = [face.mouth(k) for k in face.MOUTHS]
    out["details"] = [face.details(k) for k in face.DETAILS]
    return out


def write_parts(all_parts):
    os.makedirs(PARTS, exist_ok=True)
    for name in os.listdir(PARTS):
        if name.endswith(".svg"):
            os.remove(os.path.join(PARTS, name))
    for leaf, svgs in all_parts.items():
        for n, text in enumerate(svgs):
            if text is None:
                continue
            with open(os.path.join(PARTS, "%s_%d.svg" % (leaf, n)), "w") as f:
                f.write(text)


PICTURES = os.path.join(ROOT, "content", "art", "pictures")
LAYER_TITLES = ["background", "body", "head", "ears", "eyes", "brows", "nose", "mouth", "details", "facial_hair",
                "clothes", "hair", "accessory"]


def write_pictures():
    if os.path.isdir(PICTURES):
        for base, _, files in os.walk(PICTURES):
            for name in files:
                if name.endswith(".svg"):
                    os.remove(os.path.join(base, name))
    for path, text in pictures.all_pictures(LAYER_TITLES).items():
        full = os.path.join(PICTURES, path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def main():
    write_parts(parts())
    write_pictures()


if __name__ == "__main__":
    main()
