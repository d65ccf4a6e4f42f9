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


CHARACTERS = os.path.join(ROOT, "content", "art", "characters.xml")

PALETTES = {
    "skin": "#ffe3cf #f9d2b4 #f1c19b #e6ab82 #d6976a #c08056 #a56a43 #8a5434 #6d3f27 #f3cdbf",
    "hair": "#2b2523 #2b2523 #2b2523 #4a3226 #4a3226 #4a3226 #6b4430 #6b4430 #8e6240 #8e6240 #8f3e25 #c96a32 "
            "#e0b872 #e0b872 #eee0c0 #b8b2ac #f29fc0 #7a9ae0",
    "eyes": "#6b4226 #3d2a1e #8a6a30 #5b8a4a #4a7ec0 #7f8c99 #b07a2a",
    "clothes": "#6cc2b4 #f2a2b8 #8fb8f0 #f6d06a #b8a2e8 #f49a7a #9ad17c #5d6b8a #e8e2d6 #d9534f #3f7f9f #ffffff",
}

# Optional layers are worn only sometimes; the random background skips the two plain parts.
LAYER_RULES = [
    ("background", 'first="2"'),
    ("details", 'chance="0.35"'),
    ("facial_hair", 'chance="0.25"'),
    ("hair", 'chance="0.94"'),
    ("accessory", 'chance="0.65" most="2"'),
]


# Fanciful parts are drawn less often, so that most characters look like people.
RARE = [("ears", 3, 0.35), ("ears", 4, 0.2), ("ears", 7, 0.35), ("details", 12, 0.3), ("details", 6, 0.5),
        ("mouth", 15, 0.4), ("hair", 10, 0.4), ("eyes", 14, 0.6)]


def write_characters():
    lines = ["<!-- Written by tools/content/artgen/generate.py: what the contact sheet draws from to make",
             "     believable characters (colours per tag, how often optional layers are worn, parts that",
             "     clash). -->", "<characters>"]
    for tag, colors in PALETTES.items():
        lines.append('  <palette tag="%s">%s</palette>' % (tag, colors))
    for title, attrs in LAYER_RULES:
        lines.append('  <layer title="%s" %s/>' % (title, attrs))
    for n, (_, _, kinds) in enumerate(hair.STYLES):
        if kinds:
            lines.append('  <part layer="hair" n="%d" kinds="%s"/>' % (n, " ".join(kinds)))
    for n, (_, _, kinds) in enumerate(accessories.ITEMS):
        lines.append('  <part layer="accessory" n="%d" kinds="%s"/>' % (n, kinds))
    for layer, n, weight in RARE:
        lines.append('  <part layer="%s" n="%d" weight="%s"/>' % (layer, n, weight))
    for n, kind in enumerate(face.MOUTHS):
        if kind in ("lips", "kiss"):
            lines.append('  <part layer="mouth" n="%d" kinds="lipstick"/>' % n)
    for n in range(len(beards.STYLES)):
        lines.append('  <part layer="facial_hair" n="%d" kinds="beard"/>' % n)
    lines.append('  <clash a="hat" b="tall"/>')
    lines.append('  <clash a="beard" b="lipstick"/>')
    lines.append('  <clash a="clip" b="hat"/>')
    lines.append("</characters>")
    with open(CHARACTERS, "w") as f:
        f.write("\n".join(lines) + "\n")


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
    write_characters()


if __name__ == "__main__":
    main()
