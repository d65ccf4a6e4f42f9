"""Brows (tinted with the hair), noses (skin), mouths and face details (fixed colours)."""

import math
import random

from anchors import CX, EYE_DX, BROW_Y, NOSE_Y, MOUTH_Y, EYE_Y
from svg import Doc, OUTLINE, smooth, taper, circle, ellipse_path, mirror

MOUTH_DARK = "#5a1f2b"
TONGUE = "#ef7b86"
TEETH = "#ffffff"
LIP = "#d9636f"

# ---------------------------------------------------------------------------------------------- brows
# Centre line from the inner to the outer end (local, +x outward), width at the inner and outer end.
BROWS = [
    ("natural", [(-46, 6), (-12, -5), (24, -7), (52, 3)], 17, 7),
    ("arched", [(-48, 8), (-12, -10), (22, -16), (54, 4)], 15, 5),
    ("thick", [(-50, 2), (0, -4), (50, 0)], 26, 18),
    ("thin", [(-44, 4), (0, -6), (50, 0)], 8, 4),
    ("angry", [(-48, 14), (0, 0), (52, -12)], 19, 9),
    ("worried", [(-48, -12), (-8, -6), (50, 8)], 15, 7),
    ("raised", [(-44, -10), (-10, -24), (24, -27), (52, -16)], 15, 6),
    ("bushy", [(-50, 4), (-10, -8), (30, -8), (56, 4)], 28, 14),
    ("short", [(-28, 2), (0, -5), (28, 0)], 22, 17),
    ("flat", [(-46, 0), (0, -1), (48, 2)], 17, 13),
    ("high thin", [(-42, -6), (-4, -22), (44, -12)], 9, 4),
    ("one raised", None, 0, 0),
    ("soft arch", [(-46, 6), (-14, -6), (20, -10), (50, 0)], 14, 6),
    ("straight thick", [(-48, 0), (0, -2), (50, -1)], 22, 16),
    ("sharp arch", [(-46, 8), (4, -14), (22, -18), (52, 6)], 14, 4),
    ("rounded", [(-46, 8), (-16, -10), (18, -12), (48, 6)], 18, 10),
    ("fine", [(-44, 4), (-10, -6), (24, -8), (50, 0)], 7, 3),
    ("heavy", [(-52, 4), (-8, -6), (30, -6), (56, 6)], 30, 20),
    ("slanted up", [(-46, 10), (0, -2), (50, -14)], 16, 8),
    ("sad low", [(-46, -8), (-6, -2), (48, 12)], 17, 9),
    ("tapered", [(-46, 4), (-10, -4), (26, -6), (54, 6)], 24, 4),
    ("block", [(-40, 2), (0, -2), (40, 0)], 24, 22),
    ("wispy", [(-44, 6), (-8, -8), (28, -10), (54, 2)], 11, 3),
    ("curved thick", [(-48, 10), (-14, -10), (22, -14), (52, 2)], 22, 10),
]


def _brow_world(points, right, dy=0):
    out = []
    for x, y in points:
        out.append((CX + EYE_DX + x if right else CX - EYE_DX - x, BROW_Y + y + dy))
    return out


def _brow(doc, points, w_in, w_out, right, dy=0):
    width = lambda u: (w_in + (w_out - w_in) * u) * (0.55 + 0.45 * math.sin(math.pi * min(1.0, 0.12 + u * 0.88)))
    d = taper(_brow_world(points, right, dy), width)
    doc.shape(d, fill="#f2f2f2", width=4.5,
              shading=[doc.soft(ellipse_path(*_brow_world([(-30, 8)], right, dy)[0], 30, 10), opacity=0.12, radius=5)])


def brows(style):
    name, points, w_in, w_out = style
    doc = Doc()
    if points is None:
        _, p, a, b = BROWS[0]
        _brow(doc, p, a, b, False)
        _brow(doc, BROWS[6][1], BROWS[6][2], BROWS[6][3], True)
        return doc.svg()
    for right in (False, True):
        _brow(doc, points, w_in, w_out, right)
    return doc.svg()


# ---------------------------------------------------------------------------------------------- noses
def _line(doc, pts, w=5.5, opacity=0.75):
    doc.add(doc.path(taper(pts, lambda u: 1.5 + (w - 1.5) * math.sin(math.pi * u)), fill=OUTLINE, opacity=opacity))


def _nostrils(doc, dx=18, y=NOSE_Y + 16, r=5, opacity=0.5):
    for s in (-1, 1):
        doc.add(doc.path(ellipse_path(CX + s * dx, y, r * 1.3, r, rotate=s * 20), fill=OUTLINE, opacity=opacity))


def _nose_shadow(doc, opacity=0.13):
    doc.add(doc.soft(ellipse_path(CX + 22, NOSE_Y - 8, 16, 40), opacity=opacity, radius=9))
    doc.add(doc.soft(ellipse_path(CX, NOSE_Y + 26, 30, 9), opacity=opacity, radius=6))


def nose(kind):
    doc = Doc()
    y = NOSE_Y
    if kind == "button":
        _nose_shadow(doc)
        _line(doc, [(CX - 24, y + 8), (CX - 12, y + 22), (CX + 12, y + 22), (CX + 24, y + 8)])
    elif kind == "line":
        _nose_shadow(doc, 0.1)
        _line(doc, [(CX + 10, y - 60), (CX + 22, y - 8), (CX + 24, y + 14), (CX + 6, y + 22)], w=6)
    elif kind == "round":
        _nose_shadow(doc)
        _line(doc, [(CX - 30, y + 2), (CX - 34, y + 16), (CX - 20, y + 24)], w=5)
        _line(doc, [(CX + 30, y + 2), (CX + 34, y + 16), (CX + 20, y + 24)], w=5)
        _line(doc, [(CX - 12, y + 26), (CX, y + 29), (CX + 12, y + 26)], w=4.5)
    elif kind == "pointed":
        _nose_shadow(doc)
        _line(doc, [(CX + 4, y - 56), (CX + 18, y - 10), (CX + 30, y + 16), (CX + 6, y + 22)], w=6)
        _nostrils(doc, dx=14, r=4)
    elif kind == "wide":
        _nose_shadow(doc)
        _line(doc, [(CX - 40, y + 4), (CX - 38, y + 20), (CX - 22, y + 24)], w=5.5)
        _line(doc, [(CX + 40, y + 4), (CX + 38, y + 20), (CX + 22, y + 24)], w=5.5)
        _nostrils(doc, dx=20, r=5.5)
    elif kind == "upturned":
        _nose_shadow(doc, 0.1)
        _nostrils(doc, dx=13, y=y + 18, r=4.5, opacity=0.55)
        _line(doc, [(CX - 24, y + 10), (CX - 18, y + 24), (CX, y + 27), (CX + 18, y + 24), (CX + 24, y + 10)], w=4)
    elif kind == "long":
        _nose_shadow(doc, 0.14)
        _line(doc, [(CX - 6, y - 80), (CX - 14, y - 20), (CX - 28, y + 14), (CX - 10, y + 26)], w=6)
        _nostrils(doc, dx=14, y=y + 22, r=4)
    elif kind == "roman":
        _nose_shadow(doc, 0.14)
        _line(doc, [(CX + 4, y - 70), (CX + 22, y - 38), (CX + 20, y - 6), (CX + 32, y + 18), (CX + 8, y + 24)], w=6.5)
        _nostrils(doc, dx=16, y=y + 22, r=4)
    elif kind == "dots":
        _nostrils(doc, dx=12, y=y + 14, r=5, opacity=0.6)
    elif kind == "triangle":
        doc.add(doc.soft(smooth([(CX + 4, y - 50), (CX + 28, y + 18, 0.5), (CX - 16, y + 20, 0.5)]), opacity=0.16, radius=6))
        _line(doc, [(CX - 14, y + 22), (CX + 4, y + 26), (CX + 26, y + 18)], w=4.5)
    elif kind == "soft":
        doc.add(doc.soft(ellipse_path(CX + 4, y + 6, 30, 24), opacity=0.14, radius=8))
        _line(doc, [(CX - 10, y + 24), (CX + 2, y + 27), (CX + 14, y + 24)], w=4, opacity=0.6)
    elif kind == "big round":
        doc.add(doc.soft(ellipse_path(CX + 10, y + 6, 34, 30), opacity=0.14, radius=8))
        doc.add(doc.path(smooth([(CX - 34, y + 18), (CX - 28, y - 12), (CX, y - 22), (CX + 28, y - 12), (CX + 34, y + 18), (CX, y + 32)]),
                         stroke=OUTLINE, width=5, opacity=0.55))
        _nostrils(doc, dx=14, y=y + 20, r=4)
    elif kind == "small button":
        _nose_shadow(doc, 0.1)
        _line(doc, [(CX - 16, y + 12), (CX - 8, y + 21), (CX + 8, y + 21), (CX + 16, y + 12)], w=4.5)
    elif kind == "broad":
        _nose_shadow(doc, 0.15)
        _line(doc, [(CX - 46, y), (CX - 46, y + 18), (CX - 28, y + 26)], w=6)
        _line(doc, [(CX + 46, y), (CX + 46, y + 18), (CX + 28, y + 26)], w=6)
        _line(doc, [(CX - 14, y + 28), (CX, y + 31), (CX + 14, y + 28)], w=4.5)
        _nostrils(doc, dx=24, y=y + 18, r=6)
    elif kind == "hook":
        _nose_shadow(doc, 0.14)
        _line(doc, [(CX + 2, y - 66), (CX + 20, y - 30), (CX + 34, y + 4), (CX + 24, y + 24), (CX + 4, y + 22)], w=6.5)
        _nostrils(doc, dx=14, y=y + 22, r=4)
    elif kind == "snub":
        _nose_shadow(doc, 0.1)
        _line(doc, [(CX - 20, y + 8), (CX - 8, y + 18), (CX + 8, y + 18), (CX + 20, y + 8)], w=4)
        _nostrils(doc, dx=10, y=y + 12, r=4, opacity=0.55)
    elif kind == "flat":
        doc.add(doc.soft(ellipse_path(CX, y + 10, 40, 16), opacity=0.12, radius=8))
        _line(doc, [(CX - 36, y + 14), (CX - 18, y + 24), (CX + 18, y + 24), (CX + 36, y + 14)], w=5)
    elif kind == "angular":
        _nose_shadow(doc, 0.12)
        _line(doc, [(CX + 6, y - 54), (CX + 26, y + 12), (CX - 4, y + 22)], w=5.5)
    elif kind == "petite":
        _line(doc, [(CX - 8, y + 20), (CX, y + 23), (CX + 8, y + 20)], w=4, opacity=0.6)
        doc.add(doc.soft(ellipse_path(CX + 2, y + 8, 16, 14), opacity=0.12, radius=6))
    elif kind == "bulb":
        doc.add(doc.soft(ellipse_path(CX + 6, y + 8, 38, 32), opacity=0.14, radius=8))
        doc.add(doc.path(smooth([(CX - 30, y + 22), (CX - 34, y - 2), (CX - 12, y - 20), (CX + 12, y - 20), (CX + 34, y - 2),
                                 (CX + 30, y + 22), (CX, y + 34)]), stroke=OUTLINE, width=5, opacity=0.5))
    elif kind == "nostrils":
        _nose_shadow(doc, 0.1)
        _nostrils(doc, dx=16, y=y + 16, r=5.5, opacity=0.55)
        _line(doc, [(CX - 30, y + 8), (CX - 26, y + 22)], w=4, opacity=0.5)
        _line(doc, [(CX + 30, y + 8), (CX + 26, y + 22)], w=4, opacity=0.5)
    elif kind == "wide button":
        _nose_shadow(doc, 0.12)
        _line(doc, [(CX - 32, y + 6), (CX - 16, y + 24), (CX + 16, y + 24), (CX + 32, y + 6)], w=5.5)
    elif kind == "hint":
        doc.add(doc.soft(ellipse_path(CX + 14, y - 6, 10, 34), opacity=0.12, radius=7))
        _line(doc, [(CX - 6, y + 22), (CX + 6, y + 24)], w=3.5, opacity=0.55)
    elif kind == "curve":
        _nose_shadow(doc, 0.12)
        _line(doc, [(CX - 12, y - 50), (CX - 26, y - 4), (CX - 20, y + 20), (CX + 4, y + 26), (CX + 22, y + 16)], w=6)
    return doc.svg()


NOSES = ["button", "line", "round", "pointed", "wide", "upturned", "long", "roman", "dots", "triangle", "soft",
         "big round", "small button", "broad", "hook", "snub", "flat", "angular", "petite", "bulb", "nostrils",
         "curve", "wide button", "hint"]


# ---------------------------------------------------------------------------------------------- mouths
def _mouth_line(doc, pts, w=7):
    doc.add(doc.path(taper(pts, lambda u: 2 + (w - 2) * math.sin(math.pi * (0.08 + 0.84 * u))), fill=OUTLINE))


def _open(doc, outline, teeth=None, tongue=None):
    d = smooth(outline)
    parts = []
    if teeth:
        parts.append('<path d="%s" fill="%s"/>' % (teeth, TEETH))
    if tongue:
        parts.append('<path d="%s" fill="%s"/>' % (tongue, TONGUE))
    doc.shape(d, fill=MOUTH_DARK, shading=parts, width=6)


def _dimples(doc, x1, x2, y):
    for x, s in ((x1, -1), (x2, 1)):
        _mouth_line(doc, [(x + s * 2, y - 10), (x + s * 8, y), (x + s * 4, y + 10)], w=4)


def mouth(kind):
    doc = Doc()
    y = MOUTH_Y
    if kind == "smile":
        _mouth_line(doc, [(CX - 52, y - 10), (CX - 22, y + 12), (CX + 22, y + 12), (CX + 52, y - 10)])
        _dimples(doc, CX - 56, CX + 56, y - 12)
    elif kind == "grin":
        outline = [(CX - 58, y - 12, 0.2), (CX, y - 4), (CX + 58, y - 12, 0.2), (CX + 34, y + 30), (CX, y + 40), (CX - 34, y + 30)]
        teeth = smooth([(CX - 58, y - 14), (CX, y - 6), (CX + 58, y - 14), (CX + 50, y + 6), (CX, y + 10), (CX - 50, y + 6)])
        tongue = ellipse_path(CX, y + 40, 30, 16)
        _open(doc, outline, teeth, tongue)
    elif kind == "laugh":
        outline = [(CX - 62, y - 18, 0.3), (CX, y - 12), (CX + 62, y - 18, 0.3), (CX + 44, y + 36), (CX, y + 54), (CX - 44, y + 36)]
        teeth = smooth([(CX - 60, y - 20), (CX, y - 14), (CX + 60, y - 20), (CX + 50, y - 2), (CX, y + 2), (CX - 50, y - 2)])
        tongue = ellipse_path(CX, y + 52, 36, 22)
        _open(doc, outline, teeth, tongue)
    elif kind == "small smile":
        _mouth_line(doc, [(CX - 30, y - 4), (CX - 12, y + 8), (CX + 12, y + 8), (CX + 30, y - 4)], w=6.5)
    elif kind == "smirk":
        _mouth_line(doc, [(CX - 42, y + 4), (CX - 6, y + 10), (CX + 28, y + 2), (CX + 50, y - 14)])
        _mouth_line(doc, [(CX + 48, y - 24), (CX + 56, y - 14), (CX + 54, y - 2)], w=4)
    elif kind == "neutral":
        _mouth_line(doc, [(CX - 38, y + 2), (CX, y + 5), (CX + 38, y + 2)], w=6.5)
    elif kind == "surprised":
        _open(doc, [(CX - 22, y + 4), (CX, y - 20), (CX + 22, y + 4), (CX, y + 32)], tongue=ellipse_path(CX, y + 28, 16, 9))
    elif kind == "sad":
        _mouth_line(doc, [(CX - 42, y + 14), (CX - 16, y), (CX + 16, y), (CX + 42, y + 14)])
    elif kind == "tongue":
        tongue = smooth([(CX - 4, y + 6), (CX + 32, y + 4), (CX + 30, y + 34), (CX + 14, y + 44), (CX - 2, y + 32)])
        doc.shape(tongue, fill=TONGUE, width=5)
        doc.add(doc.path(smooth([(CX + 15, y + 12), (CX + 15, y + 30)], closed=False), stroke="#c4505e", width=3.5))
        _mouth_line(doc, [(CX - 48, y - 8), (CX - 18, y + 8), (CX + 22, y + 8), (CX + 50, y - 8)])
    elif kind == "cat":
        _mouth_line(doc, [(CX - 40, y - 4), (CX - 26, y + 10), (CX - 10, y + 8), (CX, y - 2)], w=6)
        _mouth_line(doc, [(CX, y - 2), (CX + 10, y + 8), (CX + 26, y + 10), (CX + 40, y - 4)], w=6)
    elif kind == "lips":
        upper = [(CX - 50, y, 0.3), (CX - 22, y - 14), (CX, y - 8), (CX + 22, y - 14), (CX + 50, y, 0.3)]
        lips = smooth(upper + [(CX + 26, y + 20), (CX, y + 24), (CX - 26, y + 20)])
        doc.shape(lips, fill=LIP, width=4.5, shading=[doc.soft(ellipse_path(CX - 12, y + 12, 14, 5), 0.35, 3, "#ffffff")])
        _mouth_line(doc, [(CX - 48, y), (CX - 20, y + 4), (CX, y + 2), (CX + 20, y + 4), (CX + 48, y)], w=5)
    elif kind == "kiss":
        doc.shape(smooth([(CX - 16, y - 6), (CX, y - 14), (CX + 16, y - 6), (CX + 14, y + 12), (CX, y + 18), (CX - 14, y + 12)]),
                  fill=LIP, width=4.5)
        _mouth_line(doc, [(CX - 12, y + 3), (CX, y + 1), (CX + 12, y + 3)], w=4)
    elif kind == "toothy":
        outline = [(CX - 54, y - 10, 0.3), (CX, y - 6), (CX + 54, y - 10, 0.3), (CX + 40, y + 20), (CX, y + 26), (CX - 40, y + 20)]
        teeth = smooth(outline)
        doc.shape(teeth, fill=TEETH, width=6,
                  shading=['<path d="M%d %d H%d" stroke="%s" stroke-width="3" opacity="0.5"/>' % (CX - 60, y + 8, CX + 60, OUTLINE)] +
                  ['<path d="M%d %d V%d" stroke="%s" stroke-width="3" opacity="0.35"/>' % (CX + dx, y - 10, y + 30, OUTLINE)
                   for dx in (-34, -12, 12, 34)])
    elif kind == "wavy":
        _mouth_line(doc, [(CX - 46, y + 4), (CX - 30, y - 6), (CX - 14, y + 6), (CX, y - 4), (CX + 14, y + 6), (CX + 30, y - 6), (CX + 46, y + 4)], w=5.5)
    elif kind == "happy":
        _open(doc, [(CX - 40, y - 8, 0.2), (CX, y - 4), (CX + 40, y - 8, 0.2), (CX + 22, y + 22), (CX, y + 28), (CX - 22, y + 22)],
              tongue=ellipse_path(CX, y + 28, 22, 12))
    elif kind == "fang":
        _mouth_line(doc, [(CX - 50, y - 10), (CX - 20, y + 10), (CX + 20, y + 10), (CX + 50, y - 10)])
        doc.shape("M%d %d L%d %d L%d %d Z" % (CX + 10, y + 9, CX + 17, y + 26, CX + 25, y + 7), fill=TEETH, width=3.5)
    elif kind == "big smile":
        _open(doc, [(CX - 62, y - 14, 0.2), (CX, y - 8), (CX + 62, y - 14, 0.2), (CX + 40, y + 26), (CX, y + 36), (CX - 40, y + 26)],
              teeth=smooth([(CX - 60, y - 16), (CX, y - 10), (CX + 60, y - 16), (CX + 52, y + 2), (CX, y + 6), (CX - 52, y + 2)]))
        _dimples(doc, CX - 66, CX + 66, y - 16)
    elif kind == "frown":
        _mouth_line(doc, [(CX - 48, y + 18), (CX - 24, y + 2), (CX + 24, y + 2), (CX + 48, y + 18)], w=6.5)
        _mouth_line(doc, [(CX - 12, y + 26), (CX, y + 28), (CX + 12, y + 26)], w=3.5)
    elif kind == "oh":
        _open(doc, [(CX - 14, y + 6), (CX, y - 10), (CX + 14, y + 6), (CX, y + 22)])
    elif kind == "gritted":
        outline = [(CX - 50, y - 8, 0.3), (CX, y - 10), (CX + 50, y - 8, 0.3), (CX + 50, y + 14, 0.3), (CX, y + 16), (CX - 50, y + 14, 0.3)]
        doc.shape(smooth(outline), fill=TEETH, width=6,
                  shading=['<path d="M%d %d H%d" stroke="%s" stroke-width="3" opacity="0.5"/>' % (CX - 60, y + 3, CX + 60, OUTLINE)] +
                  ['<path d="M%d %d V%d" stroke="%s" stroke-width="3" opacity="0.35"/>' % (CX + dx, y - 12, y + 18, OUTLINE)
                   for dx in (-30, -10, 10, 30)])
    elif kind == "lopsided":
        _mouth_line(doc, [(CX - 46, y - 2), (CX - 16, y + 10), (CX + 20, y + 8), (CX + 46, y - 16)])
    elif kind == "whistle":
        doc.shape(ellipse_path(CX + 6, y + 4, 14, 12), fill=MOUTH_DARK, width=5)
        _mouth_line(doc, [(CX - 20, y - 12), (CX + 6, y - 14), (CX + 30, y - 10)], w=3.5)
    elif kind == "buck teeth":
        _mouth_line(doc, [(CX - 46, y - 8), (CX - 20, y + 8), (CX + 20, y + 8), (CX + 46, y - 8)])
        doc.shape(smooth([(CX - 16, y + 7, 0.2), (CX + 16, y + 7, 0.2), (CX + 15, y + 30, 0.3), (CX - 15, y + 30, 0.3)]), fill=TEETH, width=3.5)
        doc.add(doc.path("M%d %d V%d" % (CX, y + 9, y + 29), stroke=OUTLINE, width=2.5, opacity=0.5))
    elif kind == "grimace":
        _mouth_line(doc, [(CX - 50, y + 6), (CX - 30, y - 4), (CX - 10, y + 6), (CX + 10, y - 4), (CX + 30, y + 6), (CX + 50, y - 4)], w=5)
        _mouth_line(doc, [(CX - 54, y + 10), (CX - 48, y + 2)], w=3.5)
    elif kind == "tiny smile":
        _mouth_line(doc, [(CX - 18, y), (CX - 8, y + 7), (CX + 8, y + 7), (CX + 18, y)], w=5)
    elif kind == "pout":
        doc.shape(smooth([(CX - 26, y, 0.4), (CX, y - 10), (CX + 26, y, 0.4), (CX + 18, y + 16), (CX, y + 20), (CX - 18, y + 16)]),
                  fill=LIP, width=4.5, shading=[doc.soft(ellipse_path(CX - 8, y + 10, 10, 4), 0.35, 3, "#ffffff")])
        _mouth_line(doc, [(CX - 22, y + 4), (CX, y + 6), (CX + 22, y + 4)], w=4)
    return doc.svg()


MOUTHS = ["smile", "grin", "laugh", "small smile", "smirk", "neutral", "surprised", "sad", "tongue", "cat", "lips",
          "kiss", "toothy", "wavy", "happy", "fang", "big smile", "frown", "oh", "gritted", "lopsided", "whistle",
          "buck teeth", "pout", "grimace", "tiny smile"]


# ---------------------------------------------------------------------------------------------- details
FRECKLE = "#9a5a3c"
BLUSH = "#ff6f86"


def _freckles(doc, seed=5, opacity=0.5):
    rnd = random.Random(seed)
    for s in (-1, 1):
        for _ in range(11):
            a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 1) ** 0.6
            x = CX + s * (78 + 44 * r * math.cos(a))
            y = NOSE_Y + 4 + 22 * r * math.sin(a)
            doc.add(doc.path(circle(x, y, rnd.uniform(3.2, 5.2)), fill=FRECKLE, opacity=opacity))
    for k in range(4):
        doc.add(doc.path(circle(CX - 14 + k * 9, NOSE_Y - 20 + (k % 2) * 6, 3.2), fill=FRECKLE, opacity=opacity * 0.8))


def _blush(doc, opacity=0.32):
    for s in (-1, 1):
        doc.add(doc.soft(ellipse_path(CX + s * 120, MOUTH_Y - 30, 50, 28), opacity=opacity, radius=12, color=BLUSH))


def _star(cx, cy, r1, r2, n=5, rot=0.0):
    pts = []
    for k in range(n * 2):
        a = -math.pi / 2 + math.pi * k / n + rot
        r = r1 if k % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z"


def _heart(cx, cy, s):
    return ("M{0} {1} C{0} {2} {3} {2} {3} {1} C{3} {4} {0} {5} {0} {6} C{0} {5} {7} {4} {7} {1} C{7} {2} {0} {2} {0} {1} Z"
            .format(cx, cy - 4 * s, cy - 16 * s, cx - 14 * s, cy + 6 * s, cy + 10 * s, cy + 16 * s, cx + 14 * s))


def details(kind):
    doc = Doc()
    if kind == "freckles":
        _freckles(doc)
    elif kind == "blush":
        _blush(doc, 0.42)
    elif kind == "blush lines":
        _blush(doc, 0.28)
        for s in (-1, 1):
            for k in range(3):
                x = CX + s * (100 + k * 18)
                doc.add(doc.path("M%d %d L%d %d" % (x + 8, MOUTH_Y - 46, x - 8, MOUTH_Y - 18), stroke="#e0485f",
                                 width=5, opacity=0.7))
    elif kind == "beauty mark":
        doc.add(doc.path(circle(CX + 62, MOUTH_Y - 20, 6.5), fill="#4a2a24"))
    elif kind == "freckles and blush":
        _blush(doc, 0.3)
        _freckles(doc, seed=9, opacity=0.45)
    elif kind == "bandage":
        g = '<g transform="rotate(-24 %d %d)">' % (CX + 126, MOUTH_Y - 50)
        x, y = CX + 126, MOUTH_Y - 50
        band = '<rect x="%d" y="%d" width="84" height="30" rx="13" fill="#f7d9b5" stroke="%s" stroke-width="4.5"/>' % (x - 42, y - 15, OUTLINE)
        pad = '<rect x="%d" y="%d" width="30" height="22" rx="5" fill="#ecc392"/>' % (x - 15, y - 11)
        holes = "".join('<circle cx="%d" cy="%d" r="2.4" fill="#c89b6c"/>' % (x + dx, y + dy) for dx in (-32, -24, 24, 32) for dy in (-5, 5))
        doc.add(g + band + pad + holes + "</g>")
    elif kind == "scar":
        x, y = CX - 112, EYE_Y - 70
        doc.add(doc.path("M%d %d L%d %d" % (x - 10, y - 26, x + 14, y + 40), stroke="#b5535a", width=6, opacity=0.7))
        for k in range(3):
            cy = y - 10 + k * 20
            doc.add(doc.path("M%d %d L%d %d" % (x - 10 + k * 8, cy - 4, x + 12 + k * 8, cy - 10), stroke="#b5535a", width=4, opacity=0.6))
    elif kind == "stars":
        for x, y, r, c in ((CX + 128, MOUTH_Y - 56, 20, "#ffcf3f"), (CX + 160, MOUTH_Y - 22, 11, "#ff7fb0"), (CX + 108, MOUTH_Y - 18, 8, "#6fd3f7")):
            doc.shape(_star(x, y, r, r * 0.45), fill=c, width=3.5)
    elif kind == "hearts":
        for x, y, s in ((CX - 128, MOUTH_Y - 40, 1.3), (CX + 128, MOUTH_Y - 40, 1.3)):
            doc.shape(_heart(x, y, s), fill="#ff5f86", width=3.5)
    elif kind == "sweat":
        x, y = CX + 196, 330
        drop = smooth([(x, y - 34, 0.0), (x + 18, y), (x + 14, y + 18), (x, y + 24), (x - 14, y + 18), (x - 18, y)])
        doc.shape(drop, fill="#8fd3ff", width=4,
                  shading=[doc.soft(ellipse_path(x - 6, y + 6, 4, 8), 0.9, 1.5, "#ffffff")])
    elif kind == "sparkles":
        for x, y, r in ((CX - 190, EYE_Y - 44, 20), (CX - 160, EYE_Y - 84, 11), (CX + 190, EYE_Y - 44, 20), (CX + 164, EYE_Y - 84, 11)):
            doc.add(doc.path(_star(x, y, r, r * 0.28, n=4), fill="#ffe066", stroke=OUTLINE, width=3))
    elif kind == "tear":
        x, y = CX - EYE_DX - 30, EYE_Y + 52
        drop = smooth([(x, y - 26, 0.0), (x + 13, y), (x + 10, y + 14), (x, y + 18), (x - 10, y + 14), (x - 13, y)])
        doc.shape(drop, fill="#9fdcff", width=3.5)
    elif kind == "whiskers":
        for s in (-1, 1):
            for k in (-1, 0, 1):
                y = MOUTH_Y - 36 + k * 16
                pts = [(CX + s * 96, y), (CX + s * 140, y + k * 5 - 2), (CX + s * 180, y + k * 10)]
                doc.add(doc.path(taper(pts, lambda u: 5 * (1 - u) + 1), fill=OUTLINE, opacity=0.8))
        doc.add(doc.path(ellipse_path(CX, NOSE_Y + 14, 16, 11), fill="#5a3a38"))
    elif kind == "light freckles":
        _freckles(doc, seed=13, opacity=0.3)
    elif kind == "moles":
        for x, y, r in ((CX - 70, MOUTH_Y + 30, 5.5), (CX + 130, EYE_Y + 40, 5), (CX + 40, NOSE_Y - 40, 4)):
            doc.add(doc.path(circle(x, y, r), fill="#4a2a24", opacity=0.85))
    elif kind == "rosy nose":
        doc.add(doc.soft(ellipse_path(CX, NOSE_Y + 4, 34, 24), opacity=0.32, radius=10, color=BLUSH))
    elif kind == "under-eye":
        for s in (-1, 1):
            doc.add(doc.path(taper([(CX + s * (EYE_DX - 34), EYE_Y + 50), (CX + s * EYE_DX, EYE_Y + 58), (CX + s * (EYE_DX + 34), EYE_Y + 48)],
                                   lambda u: 1 + 3 * math.sin(math.pi * u)), fill=OUTLINE, opacity=0.3))
    elif kind == "dimples":
        for s in (-1, 1):
            doc.add(doc.path(taper([(CX + s * 92, MOUTH_Y - 20), (CX + s * 98, MOUTH_Y - 6), (CX + s * 94, MOUTH_Y + 8)],
                                   lambda u: 1 + 3 * math.sin(math.pi * u)), fill=OUTLINE, opacity=0.4))
    elif kind == "face paint":
        for s in (-1, 1):
            for k in range(2):
                y = NOSE_Y - 10 + k * 30
                doc.add(doc.path(taper([(CX + s * 110, y), (CX + s * 150, y + 4), (CX + s * 190, y + 2)], 9), fill="#4f86c6", opacity=0.8))
    elif kind == "bindi":
        doc.shape(circle(CX, BROW_Y - 8, 10), fill="#d23c4f", width=3)
    elif kind == "cheek heart":
        doc.shape(_heart(CX + 130, MOUTH_Y - 48, 1.2), fill="#ff5f86", width=3.5)
    elif kind == "nose freckles":
        rnd = random.Random(17)
        for _ in range(12):
            x, y = CX + rnd.uniform(-50, 50), NOSE_Y + rnd.uniform(-24, 6)
            doc.add(doc.path(circle(x, y, rnd.uniform(2.8, 4.4)), fill=FRECKLE, opacity=0.45))
    elif kind == "laugh lines":
        for s in (-1, 1):
            doc.add(doc.path(taper([(CX + s * 56, NOSE_Y + 20), (CX + s * 74, MOUTH_Y - 20), (CX + s * 72, MOUTH_Y + 4)],
                                   lambda u: 1 + 3 * math.sin(math.pi * u)), fill=OUTLINE, opacity=0.3))
            for k in range(3):
                doc.add(doc.path(taper([(CX + s * (EYE_DX + 58), EYE_Y - 10 + k * 14), (CX + s * (EYE_DX + 80), EYE_Y - 18 + k * 18)],
                                       lambda u: 1 + 2 * math.sin(math.pi * u)), fill=OUTLINE, opacity=0.3))
    elif kind == "glitter":
        rnd = random.Random(21)
        for s in (-1, 1):
            for _ in range(9):
                x, y = CX + s * rnd.uniform(100, 180), rnd.uniform(EYE_Y + 20, MOUTH_Y - 10)
                doc.add(doc.path(_star(x, y, rnd.uniform(6, 11), 2.5, n=4), fill="#ffe9a8", stroke=OUTLINE, width=2))
    return doc.svg()


DETAILS = ["freckles", "blush", "blush lines", "beauty mark", "freckles and blush", "bandage", "scar", "stars",
           "hearts", "sweat", "sparkles", "tear", "whiskers", "light freckles", "moles", "rosy nose", "under-eye",
           "dimples", "face paint", "bindi", "cheek heart", "glitter", "nose freckles", "laugh lines"]
