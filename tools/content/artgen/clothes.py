"""Clothes: tops over the shoulders with collars, necklines and patterns. White and light greys
with darker folds and shading so the clothes colour tints them; buttons and eyelets stay dark."""

import math

from anchors import CX
from svg import Doc, OUTLINE, smooth, taper, sym, mirror, ellipse_path, circle

# Left half of the shoulders, from the neck base to below the frame.
SHOULDER = [(CX - 96, 790), (330, 818), (262, 844), (186, 880), (144, 950), (130, 1070, 0.0)]


def torso(neckline):
    """A top: the shoulder outline on both sides closed by the neckline (left half, from the left
    neck base to the centre)."""
    left = [(CX, 1070, 0.0)] + SHOULDER[::-1] + neckline
    right = mirror(left[1:])[::-1]
    return smooth(left + right[:-1] if right[-1][:2] == left[0][:2] else left + right)


def folds(doc):
    """Soft shading: the arms turn away at the sides, the right side is in shade, the neckline
    casts a little shadow."""
    return [doc.soft(ellipse_path(100, 1010, 90, 170), opacity=0.16, radius=22),
            doc.soft(ellipse_path(924, 1000, 120, 190), opacity=0.24, radius=22),
            doc.soft(ellipse_path(CX, 830, 130, 36), opacity=0.10, radius=12)]


def fold_lines(doc, opacity=0.28):
    for pts in ([(280, 900), (300, 960), (292, 1030)], [(744, 900), (724, 960), (732, 1030)]):
        doc.add(doc.path(taper(pts, lambda u: 1 + 4 * math.sin(math.pi * u)), fill=OUTLINE, opacity=opacity))


def neck_shadow(doc, line):
    """The shadow a neckline casts on the skin just above it."""
    upper = [(x, y - 14) for x, y, *_ in line]
    doc.add(doc.soft(smooth([p[:2] for p in line] + upper[::-1]), opacity=0.25, radius=7))


def crew(depth=836):
    return [(CX - 96, 790), (CX - 70, 822), (CX - 30, depth - 4), (CX, depth)]


def _crew_band(doc, depth=836, width=18):
    line = [(CX - 98, 788), (CX - 70, 822), (CX, depth), (CX + 70, 822), (CX + 98, 788)]
    doc.add(doc.path(taper(line, width), fill="#f4f4f4", stroke=OUTLINE, width=5))
    neck_shadow(doc, line)


def _base(doc, neckline, shading_extra=(), fill="#ffffff"):
    d = torso(neckline)
    doc.shape(d, fill=fill, shading=folds(doc) + list(shading_extra))
    fold_lines(doc)
    return d


def tee():
    doc = Doc()
    _base(doc, crew())
    _crew_band(doc)
    return doc.svg()


def vneck():
    doc = Doc()
    line = [(CX - 94, 790), (CX - 50, 850), (CX, 910, 0.0)]
    _base(doc, line)
    band = [(CX - 96, 788), (CX - 50, 850), (CX, 912, 0.0), (CX + 50, 850), (CX + 96, 788)]
    doc.add(doc.path(taper(band, 16, cap=True), fill="#f4f4f4", stroke=OUTLINE, width=5))
    neck_shadow(doc, band)
    return doc.svg()


def hoodie():
    doc = Doc()
    _base(doc, crew(850))
    hood = sym([(CX, 760), (CX - 110, 758), (CX - 160, 800), (CX - 150, 860), (CX - 80, 880), (CX, 884)])
    inner = sym([(CX, 800), (CX - 86, 792), (CX - 104, 830), (CX - 60, 856), (CX, 862)])
    doc.shape(hood, fill="#efefef", shading=[doc.soft(ellipse_path(CX, 770, 120, 30), 0.2, 10)])
    doc.shape(inner, fill="#b9b9b9", width=5)
    for s in (-1, 1):
        x = CX + s * 40
        doc.add(doc.path(smooth([(x, 870), (x + s * 4, 930), (x - s * 2, 990)], closed=False), stroke=OUTLINE, width=11))
        doc.add(doc.path(smooth([(x, 870), (x + s * 4, 930), (x - s * 2, 990)], closed=False), stroke="#ffffff", width=5))
        doc.add(doc.path(circle(x - s * 2, 992, 7), fill="#9a9a9a", stroke=OUTLINE, width=4))
    return doc.svg()


def _collar(doc, spread=120, length=70, fill="#ffffff"):
    for s in (-1, 1):
        pts = [(CX + s * 8, 830), (CX + s * 96, 772), (CX + s * spread, 800), (CX + s * 70, 840 + length * 0.5, 0.2)]
        doc.shape(smooth([pts[0] + (0.0,), pts[1], pts[2], pts[3]]), fill=fill, width=5.5,
                  shading=[doc.soft(ellipse_path(CX + s * 90, 800, 30, 16), 0.1, 6)])


def shirt():
    doc = Doc()
    _base(doc, [(CX - 96, 788), (CX - 40, 820), (CX, 836, 0.0)])
    doc.add(doc.path("M%d 836 V1070" % (CX + 2), stroke=OUTLINE, width=4, opacity=0.5))
    for y in (880, 950, 1020):
        doc.add(doc.path(circle(CX + 16, y, 6.5), fill="#ffffff", stroke=OUTLINE, width=3.5))
    doc.add(doc.path(taper([(250, 870), (300, 880), (330, 930)], 3), fill=OUTLINE, opacity=0.25))
    neck_shadow(doc, [(CX - 96, 788), (CX, 830), (CX + 96, 788)])
    _collar(doc)
    return doc.svg()


def polo():
    doc = Doc()
    _base(doc, crew(830))
    doc.shape(smooth([(CX - 24, 826, 0.0), (CX + 24, 826, 0.0), (CX + 22, 930, 0.0), (CX - 22, 930, 0.0)]), fill="#f2f2f2", width=4.5)
    for y in (858, 898):
        doc.add(doc.path(circle(CX, y, 6), fill="#ffffff", stroke=OUTLINE, width=3.5))
    neck_shadow(doc, [(CX - 96, 788), (CX, 826), (CX + 96, 788)])
    _collar(doc, spread=132, length=50, fill="#f6f6f6")
    return doc.svg()


def turtleneck():
    doc = Doc()
    _base(doc, crew(830))
    roll = sym([(CX, 700), (CX - 84, 702), (CX - 104, 760), (CX - 110, 830), (CX - 50, 850), (CX, 852)])
    ribs = "".join('<path d="M%d 700 V852" stroke="#000" stroke-width="4" opacity="0.09"/>' % x for x in range(CX - 100, CX + 101, 18))
    doc.shape(roll, fill="#f4f4f4", shading=[ribs, doc.soft(ellipse_path(CX, 712, 110, 26), 0.25, 10)])
    doc.add(doc.path(smooth([(CX - 104, 770), (CX, 790), (CX + 104, 770)], closed=False), stroke=OUTLINE, width=4, opacity=0.4))
    ribs2 = "".join('<path d="M%d 880 L%d 1070" stroke="#000" stroke-width="3" opacity="0.06"/>' % (x, x) for x in range(150, 880, 22))
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(torso(crew(830))), ribs2))
    return doc.svg()


def striped():
    doc = Doc()
    d = torso(crew())
    stripes = "".join('<rect x="0" y="%d" width="1024" height="22" fill="#000" opacity="0.16"/>' % y for y in range(860, 1070, 52))
    doc.shape(d, shading=[stripes] + folds(doc))
    fold_lines(doc, 0.2)
    _crew_band(doc)
    return doc.svg()


def sweater():
    doc = Doc()
    d = torso(crew(840))
    knit = []
    for row, y in enumerate(range(880, 1080, 34)):
        for x in range(120, 920, 28):
            knit.append('<path d="M%d %d l14 12 l14 -12" fill="none" stroke="#000" stroke-width="3.5" opacity="0.12"/>' % (x + (row % 2) * 14, y))
    cable = "".join('<path d="%s" fill="none" stroke="#000" stroke-width="6" opacity="0.13"/>' % smooth(
        [(CX + dx + 14 * math.sin(k), 860 + k * 28) for k in range(9)], closed=False) for dx in (-150, 150))
    doc.shape(d, shading=knit + [cable] + folds(doc))
    band = [(CX - 100, 786), (CX - 70, 826), (CX, 842), (CX + 70, 826), (CX + 100, 786)]
    doc.add(doc.path(taper(band, 26), fill="#f0f0f0", stroke=OUTLINE, width=5))
    neck_shadow(doc, band)
    return doc.svg()


def _panels(doc, opening, fill, extra=()):
    """The two front panels of an open garment: each side of the torso outside the opening line
    (points from the left neck base down to the hem)."""
    outline = torso(crew(830))
    cid = doc.clip(outline)
    for s in (-1, 1):
        line = opening if s < 0 else mirror(opening)
        far = CX + s * 600
        d = smooth(line + [(far, 1080, 0.0), (far, 700, 0.0)], closed=True)
        shade = doc.soft(ellipse_path(CX + s * 330, 1000, 140, 120), 0.12, 20)
        doc.add('<g clip-path="url(#%s)">%s<g clip-path="url(#%s)">%s%s</g>%s</g>' % (
            cid, doc.path(d, fill=fill), doc.clip(d), "".join(folds(doc)), shade + "".join(extra),
            doc.path(d, stroke=OUTLINE, width=LINE)))
    doc.add(doc.path(outline, stroke=OUTLINE, width=LINE))


LINE = 7


def jacket():
    doc = Doc()
    _base(doc, crew(830))
    _crew_band(doc, 830, 14)
    _panels(doc, [(CX - 96, 790, 0.0), (CX - 130, 830), (CX - 150, 880, 0.0), (CX - 110, 1080, 0.0)], "#d4d4d4")
    for s in (-1, 1):
        doc.add(doc.path("M%d 1000 h%d" % (CX + s * 200, s * 70), stroke=OUTLINE, width=5, opacity=0.5))
    return doc.svg()


def blazer():
    doc = Doc()
    _base(doc, [(CX - 96, 788), (CX - 40, 820), (CX, 836, 0.0)], fill="#ffffff")
    tie = smooth([(CX - 16, 836, 0.0), (CX + 16, 836, 0.0), (CX + 26, 1000), (CX, 1040, 0.0), (CX - 26, 1000)])
    doc.shape(tie, fill="#8f8f8f", width=5, shading=[doc.soft(ellipse_path(CX + 14, 950, 8, 60), 0.2, 6)])
    doc.shape(smooth([(CX - 20, 814, 0.3), (CX + 20, 814, 0.3), (CX + 14, 842, 0.3), (CX - 14, 842, 0.3)]), fill="#8f8f8f", width=5)
    _collar(doc, spread=110, length=60)
    _panels(doc, [(CX - 100, 788, 0.0), (CX - 120, 812, 0.0), (CX - 96, 860, 0.0), (CX - 64, 1080, 0.0)], "#c9c9c9")
    for s in (-1, 1):
        lapel = [(CX + s * 120, 812, 0.0), (CX + s * 160, 850, 0.0), (CX + s * 120, 880, 0.0), (CX + s * 82, 1000, 0.0)]
        doc.add(doc.path(smooth(lapel, closed=False), stroke=OUTLINE, width=5, opacity=0.5))
    doc.add(doc.path(circle(CX + 84, 1040, 7), fill="#555", stroke=OUTLINE, width=3))
    return doc.svg()


def overalls():
    doc = Doc()
    _base(doc, crew())
    _crew_band(doc)
    bib = smooth([(CX - 120, 940, 0.2), (CX + 120, 940, 0.2), (CX + 130, 1070, 0.0), (CX - 130, 1070, 0.0)])
    doc.shape(bib, fill="#bdbdbd", shading=[doc.soft(ellipse_path(CX, 1060, 150, 30), 0.2, 12)])
    doc.add(doc.path(smooth([(CX - 50, 990), (CX + 50, 990), (CX + 50, 1040), (CX - 50, 1040)]), stroke=OUTLINE, width=4, opacity=0.4))
    for s in (-1, 1):
        strap = smooth([(CX + s * 170, 836, 0.3), (CX + s * 216, 846, 0.3), (CX + s * 122, 950, 0.3), (CX + s * 84, 944, 0.3)])
        doc.shape(strap, fill="#bdbdbd", width=5)
        doc.add(doc.path(circle(CX + s * 100, 944, 10), fill="#e8c15a", stroke=OUTLINE, width=4))
    return doc.svg()


def tank():
    doc = Doc()
    body = smooth([(CX - 170, 900, 0.5), (CX - 150, 860, 0.3), (CX - 110, 846), (CX, 880), (CX + 110, 846), (CX + 150, 860, 0.3),
                   (CX + 170, 900, 0.5), (CX + 230, 960), (CX + 250, 1070, 0.0), (CX - 250, 1070, 0.0), (CX - 230, 960)])
    doc.shape(body, shading=[doc.soft(ellipse_path(CX, 1060, 200, 50), 0.12, 16)])
    for s in (-1, 1):
        doc.shape(smooth([(CX + s * 116, 848, 0.2), (CX + s * 150, 860, 0.2), (CX + s * 200, 834, 0.2), (CX + s * 172, 826, 0.2)]),
                  width=5)
        doc.shape(taper([(CX + s * 186, 830), (CX + s * 200, 812), (CX + s * 210, 806)], 24), width=5)
    neck_shadow(doc, [(CX - 110, 846), (CX, 880), (CX + 110, 846)])
    return doc.svg()


def kimono():
    doc = Doc()
    _base(doc, [(CX - 96, 788), (CX - 40, 860), (CX, 900, 0.0)])
    right = smooth([(CX + 96, 786, 0.0), (CX + 112, 800), (CX - 40, 1000), (CX - 60, 1070, 0.0), (CX - 110, 1070, 0.0),
                    (CX - 80, 960), (CX + 60, 800)])
    doc.shape(right, fill="#f6f6f6", shading=[doc.soft(ellipse_path(CX - 20, 960, 60, 60), 0.12, 12)])
    band = smooth([(CX - 300, 1000, 0.2), (CX + 300, 1000, 0.2), (CX + 310, 1064, 0.2), (CX - 310, 1064, 0.2)])
    doc.shape(band, fill="#a8a8a8", width=5)
    doc.add(doc.path(taper([(CX - 96, 790), (CX - 40, 860), (CX + 40, 960)], 14), fill="#d0d0d0", stroke=OUTLINE, width=4))
    for x in range(180, 860, 90):
        doc.add(doc.path(circle(x, 930 + (x % 180) // 4, 12), fill="#000", opacity=0.07))
    return doc.svg()


def cardigan():
    doc = Doc()
    _base(doc, crew(834))
    _crew_band(doc, 834, 14)
    knit = ['<path d="M%d 780 V1080" stroke="#000" stroke-width="3" opacity="0.08"/>' % x for x in range(120, 910, 16)]
    _panels(doc, [(CX - 96, 790, 0.0), (CX - 44, 900), (CX - 34, 1080, 0.0)], "#e2e2e2", knit)
    for s in (-1, 1):
        doc.add(doc.path(taper([(CX + s * 92, 794), (CX + s * 42, 900), (CX + s * 34, 1070)], 16), fill="#d2d2d2", stroke=OUTLINE, width=4))
    for y in (930, 1000):
        doc.add(doc.path(circle(CX - 36, y, 8), fill="#6a5a58", stroke=OUTLINE, width=3))
    return doc.svg()


def scarf():
    doc = Doc()
    _base(doc, crew(830), fill="#e6e6e6")
    wrap = sym([(CX, 740), (CX - 100, 742), (CX - 150, 790), (CX - 140, 850), (CX - 60, 878), (CX, 880)])
    stripes = "".join('<rect x="0" y="%d" width="1024" height="14" fill="#000" opacity="0.12"/>' % y for y in range(760, 880, 36))
    doc.shape(wrap, fill="#ffffff", shading=[stripes, doc.soft(ellipse_path(CX, 752, 120, 20), 0.3, 8)])
    tail = smooth([(CX + 40, 850), (CX + 110, 860), (CX + 120, 1000, 0.4), (CX + 104, 1030, 0.0), (CX + 50, 1030, 0.0), (CX + 50, 990, 0.4)])
    doc.shape(tail, fill="#ffffff", shading=["".join('<rect x="0" y="%d" width="1024" height="14" fill="#000" opacity="0.12"/>' % y
                                                     for y in range(880, 1030, 36))])
    for x in range(CX + 56, CX + 104, 10):
        doc.add(doc.path("M%d 1030 v22" % x, stroke=OUTLINE, width=4, opacity=0.7))
    doc.add(doc.path(smooth([(CX - 120, 800), (CX, 830), (CX + 120, 800)], closed=False), stroke=OUTLINE, width=4, opacity=0.35))
    return doc.svg()


def jersey():
    doc = Doc()
    sleeves = []
    for s in (-1, 1):
        sleeves.append('<path d="%s" fill="#000" opacity="0.18"/>' % smooth(
            [(CX + s * 230, 830), (CX + s * 400, 900), (CX + s * 420, 1080), (CX + s * 300, 1080), (CX + s * 250, 900)]))
    line = [(CX - 94, 790), (CX - 50, 850), (CX, 880, 0.0)]
    _base(doc, line, shading_extra=sleeves)
    band = [(CX - 96, 788), (CX - 50, 850), (CX, 882, 0.0), (CX + 50, 850), (CX + 96, 788)]
    doc.add(doc.path(taper(band, 18), fill="#a0a0a0", stroke=OUTLINE, width=5))
    neck_shadow(doc, band)
    doc.add('<text x="%d" y="1040" font-family="Noto Sans" font-weight="bold" font-size="130" text-anchor="middle" '
            'fill="#b5b5b5" stroke="%s" stroke-width="5">7</text>' % (CX, OUTLINE))
    return doc.svg()


# ------------------------------------------------------------------------------------ more tops
def _stripes_h(y0=860, step=52, h=22, opacity=0.16):
    return "".join('<rect x="0" y="%d" width="1024" height="%d" fill="#000" opacity="%s"/>' % (y, h, opacity)
                   for y in range(y0, 1070, step))


def _stripes_v(step=48, w=18, opacity=0.12):
    return "".join('<rect x="%d" y="700" width="%d" height="400" fill="#000" opacity="%s"/>' % (x, w, opacity)
                   for x in range(100, 930, step))


def _dots(step=64, r=9, opacity=0.16):
    return "".join('<circle cx="%d" cy="%d" r="%d" fill="#000" opacity="%s"/>' % (x + (row % 2) * step // 2, y, r, opacity)
                   for row, y in enumerate(range(870, 1080, step // 2 + 14)) for x in range(120, 920, step))


def _patterned(neckline, pattern, band=True, depth=836):
    doc = Doc()
    d = torso(neckline)
    doc.shape(d, shading=[pattern] + folds(doc))
    fold_lines(doc, 0.2)
    if band:
        _crew_band(doc, depth)
    return doc


def pocket_tee():
    doc = Doc()
    _base(doc, crew())
    _crew_band(doc)
    doc.shape(smooth([(CX + 120, 900, 0.2), (CX + 200, 900, 0.2), (CX + 200, 980, 0.3), (CX + 160, 990), (CX + 120, 980, 0.3)]),
              fill="#f0f0f0", width=5)
    return doc.svg()


def pinstripe_tee():
    return _patterned(crew(), _stripes_v()).svg()


def polka_tee():
    return _patterned(crew(), _dots()).svg()


def breton():
    return _patterned(crew(826), _stripes_h(850, 36, 14, 0.22), depth=826).svg()


def striped_vneck():
    doc = _patterned([(CX - 94, 790), (CX - 50, 850), (CX, 910, 0.0)], _stripes_h(880, 60, 26, 0.14), band=False)
    band = [(CX - 96, 788), (CX - 50, 850), (CX, 912, 0.0), (CX + 50, 850), (CX + 96, 788)]
    doc.add(doc.path(taper(band, 16, cap=True), fill="#f4f4f4", stroke=OUTLINE, width=5))
    neck_shadow(doc, band)
    return doc.svg()


def star_tee():
    doc = Doc()
    _base(doc, crew())
    _crew_band(doc)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + math.pi * k / 5
        r = 70 if k % 2 == 0 else 30
        pts.append((CX + r * math.cos(a), 960 + r * math.sin(a), 0.0))
    doc.shape(smooth(pts), fill="#b0b0b0", width=5)
    return doc.svg()


def heart_tee():
    doc = Doc()
    _base(doc, crew())
    _crew_band(doc)
    heart = ("M{0} 940 C{0} 910 {1} 910 {1} 940 C{1} 970 {0} 1000 {0} 1020 C{0} 1000 {2} 970 {2} 940 C{2} 910 {0} 910 {0} 940 Z"
             .format(CX, CX - 62, CX + 62))
    doc.shape(heart, fill="#b0b0b0", width=5)
    return doc.svg()


def henley():
    doc = Doc()
    _base(doc, crew(830))
    _crew_band(doc, 830, 16)
    doc.add(doc.path("M%d 840 V940" % CX, stroke=OUTLINE, width=4, opacity=0.5))
    for y in (866, 902, 936):
        doc.add(doc.path(circle(CX + 14, y, 5.5), fill="#ffffff", stroke=OUTLINE, width=3))
    return doc.svg()


def zip_hoodie():
    doc = Doc()
    _base(doc, crew(850))
    hood = sym([(CX, 760), (CX - 110, 758), (CX - 160, 800), (CX - 150, 860), (CX - 80, 880), (CX, 884)])
    doc.shape(hood, fill="#efefef", shading=[doc.soft(ellipse_path(CX, 770, 120, 30), 0.2, 10)])
    doc.shape(sym([(CX, 800), (CX - 86, 792), (CX - 104, 830), (CX - 60, 856), (CX, 862)]), fill="#b9b9b9", width=5)
    doc.add(doc.path("M%d 884 V1070" % CX, stroke=OUTLINE, width=6, opacity=0.6))
    doc.add(doc.path("M%d 884 V1070" % CX, stroke="#000", width=14, opacity=0.08))
    doc.shape(smooth([(CX - 8, 900, 0.2), (CX + 8, 900, 0.2), (CX + 8, 940, 0.2), (CX - 8, 940, 0.2)]), fill="#9a9a9a", width=3)
    for s in (-1, 1):
        doc.add(doc.path("M%d 1000 q%d 20 %d 60" % (CX + s * 60, s * 60, s * 70), stroke=OUTLINE, width=4, opacity=0.4))
    return doc.svg()


def puffer():
    quilt = "".join('<path d="M100 %d Q512 %d 924 %d" fill="none" stroke="#000" stroke-width="5" opacity="0.16"/>' % (y, y + 24, y)
                    for y in range(880, 1080, 48))
    doc = Doc()
    d = torso(crew(830))
    doc.shape(d, shading=[quilt] + folds(doc))
    collar = sym([(CX, 740), (CX - 96, 746), (CX - 128, 800), (CX - 110, 846), (CX, 850)])
    doc.shape(collar, fill="#f2f2f2", shading=[doc.soft(ellipse_path(CX, 752, 110, 24), 0.25, 8)])
    doc.add(doc.path("M%d 850 V1070" % CX, stroke=OUTLINE, width=5, opacity=0.55))
    return doc.svg()


def bomber():
    doc = Doc()
    _base(doc, crew(830))
    ribs = "".join('<path d="M%d 780 V850" stroke="#000" stroke-width="3" opacity="0.12"/>' % x for x in range(CX - 110, CX + 111, 14))
    band = [(CX - 104, 784), (CX - 70, 826), (CX, 842), (CX + 70, 826), (CX + 104, 784)]
    doc.add(doc.path(taper(band, 30), fill="#9e9e9e", stroke=OUTLINE, width=5))
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(taper(band, 30)), ribs))
    neck_shadow(doc, band)
    doc.add(doc.path("M%d 842 V1070" % CX, stroke=OUTLINE, width=5, opacity=0.55))
    for s in (-1, 1):
        doc.add(doc.path("M%d 960 l%d 40" % (CX + s * 150, s * 30), stroke=OUTLINE, width=5, opacity=0.45))
    return doc.svg()


def denim_jacket():
    doc = Doc()
    _base(doc, crew(830))
    _crew_band(doc, 830, 14)
    seams = ['<path d="M%d 880 H%d" stroke="#000" stroke-width="4" opacity="0.15" stroke-dasharray="10 8"/>' % (CX + s * 300, CX + s * 60)
             for s in (-1, 1)]
    _panels(doc, [(CX - 96, 790, 0.0), (CX - 120, 830), (CX - 110, 880, 0.0), (CX - 70, 1080, 0.0)], "#c4c4c4", seams)
    for s in (-1, 1):
        doc.shape(smooth([(CX + s * 140, 900, 0.2), (CX + s * 220, 900, 0.2), (CX + s * 220, 950, 0.3), (CX + s * 140, 950, 0.3)]),
                  fill="#b6b6b6", width=4)
        doc.add(doc.path(circle(CX + s * 180, 912, 5), fill="#c9a24a", stroke=OUTLINE, width=2.5))
    return doc.svg()


def sundress():
    doc = Doc()
    body = smooth([(CX - 150, 890, 0.5), (CX - 120, 870), (CX, 900), (CX + 120, 870), (CX + 150, 890, 0.5),
                   (CX + 240, 980), (CX + 260, 1070, 0.0), (CX - 260, 1070, 0.0), (CX - 240, 980)])
    doc.shape(body, shading=[_dots(56, 7, 0.14), doc.soft(ellipse_path(CX, 1060, 200, 50), 0.12, 16)])
    for s in (-1, 1):
        doc.add(doc.path(taper([(CX + s * 130, 876), (CX + s * 140, 830), (CX + s * 150, 800)], 12), fill="#eeeeee", stroke=OUTLINE, width=4))
    neck_shadow(doc, [(CX - 120, 870), (CX, 900), (CX + 120, 870)])
    return doc.svg()


def sailor():
    doc = Doc()
    _base(doc, [(CX - 94, 790), (CX - 50, 850), (CX, 910, 0.0)])
    for s in (-1, 1):
        flap = smooth([(CX + s * 96, 786, 0.0), (CX + s * 190, 820, 0.0), (CX + s * 150, 900, 0.0), (CX, 912, 0.0), (CX + s * 50, 850)])
        doc.shape(flap, fill="#a8a8a8", width=5,
                  shading=['<path d="%s" fill="none" stroke="#ffffff" stroke-width="6"/>' % smooth(
                      [(CX + s * 100, 804), (CX + s * 170, 828), (CX + s * 138, 888)], closed=False)])
    doc.shape(smooth([(CX - 30, 904, 0.0), (CX + 30, 904, 0.0), (CX, 960, 0.0)]), fill="#8a8a8a", width=4)
    return doc.svg()


def lab_coat():
    doc = Doc()
    _base(doc, crew(830), fill="#e4e4e4")
    _crew_band(doc, 830, 14)
    _panels(doc, [(CX - 100, 788, 0.0), (CX - 130, 820, 0.0), (CX - 100, 870, 0.0), (CX - 80, 1080, 0.0)], "#ffffff")
    doc.shape(smooth([(CX - 240, 930, 0.2), (CX - 170, 930, 0.2), (CX - 170, 980, 0.3), (CX - 240, 980, 0.3)]), fill="#f6f6f6", width=4)
    doc.add(doc.path("M%d 920 V960" % (CX - 220), stroke="#4f86c6", width=6))
    return doc.svg()


def raglan():
    doc = Doc()
    sleeves = ['<path d="%s" fill="#000" opacity="0.2"/>' % smooth(
        [(CX + s * 96, 790), (CX + s * 420, 880), (CX + s * 440, 1080), (CX + s * 260, 1080), (CX + s * 150, 900)]) for s in (-1, 1)]
    _base(doc, crew(), shading_extra=sleeves)
    _crew_band(doc)
    return doc.svg()


def vest():
    doc = Doc()
    _base(doc, [(CX - 96, 788), (CX - 40, 820), (CX, 836, 0.0)], fill="#ffffff")
    _collar(doc, spread=110, length=60)
    _panels(doc, [(CX - 96, 792, 0.0), (CX - 60, 880), (CX, 960, 0.0), (CX - 20, 1080, 0.0)], "#bdbdbd")
    for y in (990, 1040):
        doc.add(doc.path(circle(CX - 16, y, 6.5), fill="#555", stroke=OUTLINE, width=3))
    return doc.svg()


def checked_shirt():
    doc = Doc()
    plaid = "".join('<rect x="%d" y="700" width="26" height="400" fill="#000" opacity="0.1"/>' % x for x in range(100, 930, 80))
    plaid += "".join('<rect x="0" y="%d" width="1024" height="26" fill="#000" opacity="0.1"/>' % y for y in range(840, 1080, 80))
    d = torso([(CX - 96, 788), (CX - 40, 820), (CX, 836, 0.0)])
    doc.shape(d, shading=[plaid] + folds(doc))
    fold_lines(doc, 0.2)
    doc.add(doc.path("M%d 836 V1070" % (CX + 2), stroke=OUTLINE, width=4, opacity=0.5))
    for y in (880, 950, 1020):
        doc.add(doc.path(circle(CX + 16, y, 6.5), fill="#ffffff", stroke=OUTLINE, width=3.5))
    neck_shadow(doc, [(CX - 96, 788), (CX, 830), (CX + 96, 788)])
    _collar(doc)
    return doc.svg()


def striped_turtleneck():
    doc = _patterned(crew(830), _stripes_h(870, 44, 18, 0.15), band=False)
    roll = sym([(CX, 700), (CX - 84, 702), (CX - 104, 760), (CX - 110, 830), (CX - 50, 850), (CX, 852)])
    ribs = "".join('<path d="M%d 700 V852" stroke="#000" stroke-width="4" opacity="0.09"/>' % x for x in range(CX - 100, CX + 101, 18))
    doc.shape(roll, fill="#f4f4f4", shading=[ribs, doc.soft(ellipse_path(CX, 712, 110, 26), 0.25, 10)])
    return doc.svg()


STYLES = [tee, vneck, hoodie, shirt, polo, turtleneck, striped, sweater, jacket, blazer, overalls, tank, kimono,
          cardigan, scarf, jersey, pocket_tee, pinstripe_tee, polka_tee, breton, striped_vneck, star_tee, heart_tee, henley,
          zip_hoodie, puffer, bomber, denim_jacket, sundress, sailor, lab_coat, raglan, vest, checked_shirt,
          striped_turtleneck]
