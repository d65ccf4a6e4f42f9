"""Accessories, worn several at once: glasses, hats, headphones, earrings, hair ornaments and neck
pieces. Drawn in light colours of their own; the palette can tint each one separately."""

import math

from anchors import CX, EYE_DX, EYE_Y, SKULL_TOP, EAR_Y
from svg import Doc, OUTLINE, smooth, sym, mirror, ellipse_path, circle, taper

FRAME_DARK = "#4a3a3a"
LENS = "#cfeaff"


def _lens_shine(doc, d, cx, cy, r):
    cid = doc.clip(d)
    doc.add('<g clip-path="url(#%s)"><path d="M%d %d L%d %d" stroke="#ffffff" stroke-width="14" opacity="0.7"/>'
            '<path d="M%d %d L%d %d" stroke="#ffffff" stroke-width="6" opacity="0.6"/></g>' % (
                cid, cx - r, cy + r * 0.2, cx - r * 0.1, cy - r, cx - r * 0.3, cy + r, cx + r * 0.6, cy - r * 0.4))


def _glasses(lens_of, frame=FRAME_DARK, lens=LENS, lens_opacity=0.35, width=8, bridge_y=EYE_Y - 8):
    doc = Doc()
    for s in (-1, 1):
        cx = CX + s * EYE_DX
        d = lens_of(cx, s)
        doc.add(doc.path(d, fill=lens, opacity=lens_opacity))
        _lens_shine(doc, d, cx, EYE_Y, 40)
        doc.add(doc.path(d, stroke=frame, width=width))
        doc.add(doc.path("M%d %d L%d %d" % (cx + s * 58, EYE_Y - 12, CX + s * 228, EYE_Y - 8), stroke=frame, width=width))
    doc.add(doc.path(smooth([(CX - 38, bridge_y + 4), (CX, bridge_y - 8), (CX + 38, bridge_y + 4)], closed=False), stroke=frame, width=width))
    return doc.svg()


def round_glasses():
    return _glasses(lambda cx, s: circle(cx, EYE_Y, 52))


def square_glasses():
    def lens(cx, s):
        return smooth([(cx - 62, EYE_Y - 40, 0.2), (cx + 62, EYE_Y - 40, 0.2), (cx + 58, EYE_Y + 38, 0.2), (cx - 58, EYE_Y + 38, 0.2)])
    return _glasses(lens, frame="#2f3b52", width=10)


def sunglasses():
    def lens(cx, s):
        return smooth([(cx - 64, EYE_Y - 34, 0.3), (cx + 64, EYE_Y - 34, 0.3), (cx + 54, EYE_Y + 24), (cx, EYE_Y + 44), (cx - 54, EYE_Y + 24)])
    return _glasses(lens, frame="#2a2a2a", lens="#2a2d3c", lens_opacity=0.9, width=9)


def cat_eye():
    def lens(cx, s):
        return smooth([(cx - s * 56, EYE_Y - 30, 0.5), (cx, EYE_Y - 36), (cx + s * 70, EYE_Y - 56, 0.0), (cx + s * 56, EYE_Y + 12),
                       (cx + s * 10, EYE_Y + 40), (cx - s * 46, EYE_Y + 26)])
    return _glasses(lens, frame="#d2456c", lens="#ffe3ef", width=10)


def _rim_shadow(doc, y):
    doc.add(doc.soft(ellipse_path(CX, y + 18, 230, 22), opacity=0.3, radius=10))


def beanie():
    doc = Doc()
    rim_y = 300
    _rim_shadow(doc, rim_y + 30)
    dome = sym([(CX, 80), (420, 92), (320, 150), (268, 240), (258, rim_y, 0.3), (CX, rim_y - 6)])
    ribs = "".join('<path d="M%d 60 V%d" stroke="#000" stroke-width="5" opacity="0.08"/>' % (x, rim_y) for x in range(250, 790, 26))
    doc.shape(dome, fill="#ffb0a8", shading=[ribs, doc.soft(ellipse_path(640, 240, 120, 80), 0.12, 20)])
    rim = smooth([(248, rim_y - 20, 0.4), (CX, rim_y - 30), (776, rim_y - 20, 0.4), (780, rim_y + 40, 0.4), (CX, rim_y + 36), (244, rim_y + 40, 0.4)])
    rib2 = "".join('<path d="M%d 250 V400" stroke="#000" stroke-width="6" opacity="0.1"/>' % x for x in range(240, 800, 20))
    doc.shape(rim, fill="#ffc4bd", shading=[rib2])
    doc.shape(circle(CX, 66, 40), fill="#fff3f1", shading=[doc.soft(ellipse_path(CX + 14, 80, 30, 24), 0.14, 8)])
    return doc.svg()


def cap():
    doc = Doc()
    _rim_shadow(doc, 320)
    dome = sym([(CX, 110), (410, 120), (320, 170), (270, 250), (262, 318, 0.3), (CX, 300)])
    doc.shape(dome, fill="#8fc4ff", shading=[doc.soft(ellipse_path(650, 250, 130, 90), 0.14, 20)])
    doc.add(doc.path(smooth([(CX, 114), (CX - 20, 200), (CX - 16, 300)], closed=False), stroke=OUTLINE, width=4, opacity=0.4))
    doc.add(doc.path(smooth([(CX, 114), (CX + 60, 200), (CX + 80, 300)], closed=False), stroke=OUTLINE, width=4, opacity=0.4))
    brim = smooth([(268, 318, 0.3), (CX, 296), (756, 318, 0.3), (800, 350, 0.5), (CX, 372), (224, 350, 0.5)])
    doc.shape(brim, fill="#6aa6ee", shading=[doc.soft(ellipse_path(CX, 370, 260, 20), 0.18, 8)])
    doc.shape(circle(CX, 112, 14), fill="#6aa6ee")
    return doc.svg()


def headphones():
    doc = Doc()
    band = [(258, 430), (256, 260), (330, 140), (CX, 92), (694, 140), (768, 260), (766, 430)]
    doc.add(doc.path(taper(band, 30), fill="#f0f0f0", stroke=OUTLINE, width=6))
    doc.add(doc.path(smooth(band, closed=False), stroke="#000", width=6, opacity=0.08))
    for s in (-1, 1):
        cx = CX + s * 250
        cup = smooth([(cx - 36, EAR_Y - 66, 0.4), (cx + 36, EAR_Y - 66, 0.4), (cx + 40, EAR_Y + 60, 0.4), (cx - 40, EAR_Y + 60, 0.4)])
        doc.shape(cup, fill="#ff8fb0", shading=[doc.soft(ellipse_path(cx + 20, EAR_Y + 40, 30, 40), 0.16, 10)])
        pad = smooth([(cx - s * 34, EAR_Y - 56, 0.4), (cx - s * 4, EAR_Y - 60, 0.4), (cx - s * 4, EAR_Y + 54, 0.4), (cx - s * 34, EAR_Y + 50, 0.4)])
        doc.shape(pad, fill="#5a5060", width=5)
    return doc.svg()


def _ear_points():
    return [(262, 552), (762, 552)]


def hoops():
    doc = Doc()
    for x, y in _ear_points():
        doc.add(doc.path(circle(x, y + 32, 32), stroke=OUTLINE, width=14))
        doc.add(doc.path(circle(x, y + 32, 32), stroke="#ffd45c", width=8))
        doc.add(doc.path("M%d %d a28 28 0 0 1 18 -12" % (x - 22, y + 18), stroke="#fff6c8", width=3))
    return doc.svg()


def studs():
    doc = Doc()
    for x, y in _ear_points():
        doc.shape(_star(x, y - 2, 20, 9), fill="#8fe3ff", width=4.5)
        doc.add(doc.path(circle(x - 5, y - 7, 3.5), fill="#ffffff"))
    return doc.svg()


def _star(cx, cy, r1, r2, n=5):
    pts = []
    for k in range(n * 2):
        a = -math.pi / 2 + math.pi * k / n
        r = r1 if k % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z"


def _flower(doc, x, y, r, petal, centre="#ffd45c"):
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        doc.shape(circle(x + r * 0.9 * math.cos(a), y + r * 0.9 * math.sin(a), r * 0.62), fill=petal, width=4)
    doc.shape(circle(x, y, r * 0.5), fill=centre, width=4)


def flower_crown():
    doc = Doc()
    vine = [(258, 330), (300, 220), (400, 150), (CX, 132), (624, 150), (724, 220), (766, 330)]
    doc.add(doc.path(smooth(vine, closed=False), stroke="#5aa35a", width=10))
    for i, (x, y) in enumerate(vine[1:-1]):
        doc.add(doc.path(ellipse_path(x + 26, y + 14, 20, 9, rotate=30), fill="#7fcf7a", stroke=OUTLINE, width=3))
        _flower(doc, x, y, 26 if i % 2 else 32, ["#ff9ec4", "#ffffff", "#c7a6ff"][i % 3])
    return doc.svg()


def hair_bow():
    doc = Doc()
    x, y = 650, 200
    for s in (-1, 1):
        wing = smooth([(x, y, 0.2), (x + s * 60, y - 44), (x + s * 84, y - 10), (x + s * 70, y + 34), (x, y + 8, 0.2)])
        doc.shape(wing, fill="#ff7aa2", shading=[doc.soft(ellipse_path(x + s * 40, y + 20, 30, 14), 0.18, 6)])
    doc.shape(smooth([(x - 18, y - 18, 0.5), (x + 18, y - 18, 0.5), (x + 18, y + 22, 0.5), (x - 18, y + 22, 0.5)]), fill="#ff5f8f")
    return doc.svg()


def headband():
    doc = Doc()
    band = [(262, 350), (284, 252), (374, 184), (CX, 164), (650, 184), (740, 252), (762, 350)]
    doc.add(doc.path(taper(band, 34), fill="#9be0c8", stroke=OUTLINE, width=6))
    doc.add(doc.path(smooth([(p[0], p[1] - 6) for p in band], closed=False), stroke="#ffffff", width=6, opacity=0.6))
    return doc.svg()


def crown():
    doc = Doc()
    base_y, top_y = 210, 90
    pts = [(380, base_y, 0.0), (370, top_y + 30, 0.0), (420, top_y + 80, 0.0), (460, top_y, 0.0), (CX, top_y + 60, 0.0),
           (564, top_y, 0.0), (604, top_y + 80, 0.0), (654, top_y + 30, 0.0), (644, base_y, 0.0)]
    doc.shape(smooth(pts), fill="#ffd45c", shading=[doc.soft(ellipse_path(600, 180, 60, 60), 0.15, 12)])
    doc.shape(smooth([(378, base_y - 24, 0.2), (646, base_y - 24, 0.2), (646, base_y + 4, 0.2), (378, base_y + 4, 0.2)]), fill="#ffc23a")
    for x, c in ((440, "#ff6f91"), (CX, "#6fd3f7"), (584, "#7be08a")):
        doc.shape(circle(x, base_y - 10, 10), fill=c, width=3.5)
    for x, y in ((370, top_y + 30), (460, top_y), (564, top_y), (654, top_y + 30)):
        doc.shape(circle(x, y - 8, 10), fill="#fff3c4", width=3.5)
    return doc.svg()


def bow_tie():
    doc = Doc()
    y = 820
    for s in (-1, 1):
        doc.shape(smooth([(CX, y, 0.3), (CX + s * 70, y - 34, 0.3), (CX + s * 74, y + 38, 0.3)]), fill="#ff6f6f",
                  shading=[doc.soft(ellipse_path(CX + s * 50, y + 20, 20, 14), 0.2, 6)])
    doc.shape(smooth([(CX - 16, y - 18, 0.5), (CX + 16, y - 18, 0.5), (CX + 16, y + 18, 0.5), (CX - 16, y + 18, 0.5)]), fill="#e04f5f")
    return doc.svg()


def necklace():
    doc = Doc()
    chain = [(CX - 86, 780), (CX - 60, 840), (CX, 868), (CX + 60, 840), (CX + 86, 780)]
    doc.add(doc.path(smooth(chain, closed=False), stroke="#c99a2e", width=6))
    for t in range(1, 24):
        pass
    heart = "M{0} {1} C{0} {2} {3} {2} {3} {1} C{3} {4} {0} {5} {0} {6} C{0} {5} {7} {4} {7} {1} C{7} {2} {0} {2} {0} {1} Z".format(
        CX, 884, 868, CX - 24, 900, 912, 926, CX + 24)
    doc.shape(heart, fill="#ff7aa2", width=4.5)
    doc.add(doc.path(circle(CX - 8, 886, 4), fill="#ffffff", opacity=0.8))
    return doc.svg()


def star_clip():
    doc = Doc()
    doc.shape(_star(360, 250, 34, 15), fill="#ffe066", shading=[doc.soft(ellipse_path(370, 262, 14, 10), 0.16, 5)], width=5)
    doc.shape(_star(410, 222, 18, 8), fill="#8fe3ff", width=4)
    return doc.svg()


def party_hat():
    doc = Doc()
    cone = smooth([(CX + 20, 20, 0.0), (640, 220, 0.0), (CX + 40, 236), (420, 210, 0.0)])
    stripes = "".join('<path d="M300 %d L760 %d" stroke="#000" stroke-width="22" opacity="0.1"/>' % (y, y - 60) for y in range(60, 300, 56))
    doc.shape(cone, fill="#c7a6ff", shading=[stripes])
    for k in range(6):
        a = 2 * math.pi * k / 6
        doc.add(doc.path(ellipse_path(CX + 20 + 18 * math.cos(a), 20 + 18 * math.sin(a), 14, 8, rotate=math.degrees(a)),
                         fill="#ffd45c", stroke=OUTLINE, width=3))
    doc.add(doc.path(smooth([(440, 214), (CX + 30, 236), (626, 222)], closed=False), stroke="#ffffff", width=12, opacity=0.9))
    return doc.svg()


def beret():
    doc = Doc()
    _rim_shadow(doc, 250)
    shape = smooth([(250, 250, 0.3), (270, 170), (380, 110), (520, 96), (680, 112), (790, 170), (800, 232, 0.4), (700, 276),
                    (CX, 268), (320, 282)])
    doc.shape(shape, fill="#ff9a8a", shading=[doc.soft(ellipse_path(560, 262, 260, 26), 0.12, 12),
                                              doc.soft(ellipse_path(420, 150, 90, 26), 0.5, 12, "#ffffff")])
    doc.add(doc.path(taper([(CX, 100), (CX + 6, 74), (CX + 20, 62)], 10), fill=OUTLINE))
    return doc.svg()


# ---------------------------------------------------------------------------------------- more items
def aviators():
    def lens(cx, s):
        return smooth([(cx - s * 58, EYE_Y - 36, 0.4), (cx + s * 58, EYE_Y - 38, 0.4), (cx + s * 56, EYE_Y + 10), (cx + s * 20, EYE_Y + 48),
                       (cx - s * 36, EYE_Y + 34)])
    return _glasses(lens, frame="#c9a24a", lens="#6b7a8f", lens_opacity=0.75, width=6)


def half_rims():
    doc = Doc()
    for s in (-1, 1):
        cx = CX + s * EYE_DX
        d = smooth([(cx - 60, EYE_Y - 30, 0.3), (cx + 60, EYE_Y - 30, 0.3), (cx + 54, EYE_Y + 30), (cx, EYE_Y + 38), (cx - 54, EYE_Y + 30)])
        doc.add(doc.path(d, fill=LENS, opacity=0.3))
        _lens_shine(doc, d, cx, EYE_Y, 36)
        doc.add(doc.path(d, stroke="#8a8a8a", width=3))
        doc.add(doc.path(smooth([(cx - 62, EYE_Y - 18), (cx - 56, EYE_Y - 34), (cx + 56, EYE_Y - 34), (cx + 62, EYE_Y - 18)], closed=False),
                         stroke="#3a3a4a", width=12))
        doc.add(doc.path("M%d %d L%d %d" % (cx + s * 60, EYE_Y - 26, CX + s * 228, EYE_Y - 12), stroke="#3a3a4a", width=7))
    doc.add(doc.path(smooth([(CX - 38, EYE_Y - 20), (CX, EYE_Y - 30), (CX + 38, EYE_Y - 20)], closed=False), stroke="#3a3a4a", width=7))
    return doc.svg()


def heart_glasses():
    def lens(cx, s):
        return ("M{0} {1} C{0} {2} {3} {2} {3} {1} C{3} {4} {0} {5} {0} {6} C{0} {5} {7} {4} {7} {1} C{7} {2} {0} {2} {0} {1} Z"
                .format(cx, EYE_Y - 14, EYE_Y - 56, cx - 56, EYE_Y + 14, EYE_Y + 30, EYE_Y + 50, cx + 56))
    return _glasses(lens, frame="#e0457a", lens="#ff7aa2", lens_opacity=0.7, width=8)


def thin_glasses():
    def lens(cx, s):
        return smooth([(cx - 56, EYE_Y - 24, 0.3), (cx + 56, EYE_Y - 24, 0.3), (cx + 56, EYE_Y + 24, 0.3), (cx - 56, EYE_Y + 24, 0.3)])
    return _glasses(lens, frame="#5a5a6a", width=5)


def monocle():
    doc = Doc()
    cx = CX + EYE_DX
    d = circle(cx, EYE_Y, 50)
    doc.add(doc.path(d, fill=LENS, opacity=0.3))
    _lens_shine(doc, d, cx, EYE_Y, 36)
    doc.add(doc.path(d, stroke="#c9a24a", width=8))
    doc.add(doc.path(smooth([(cx + 30, EYE_Y + 42), (cx + 60, EYE_Y + 160), (cx + 40, EYE_Y + 280)], closed=False), stroke="#c9a24a", width=4))
    return doc.svg()


def goggles():
    doc = Doc()
    y = 250
    strap = [(258, y + 30), (300, y - 10), (CX, y - 30), (724, y - 10), (766, y + 30)]
    doc.add(doc.path(taper(strap, 22), fill="#5a5060", stroke=OUTLINE, width=5))
    for s in (-1, 1):
        cx = CX + s * 90
        doc.shape(ellipse_path(cx, y - 4, 70, 50), fill="#e8e8e8", width=6)
        d = ellipse_path(cx, y - 4, 52, 34)
        doc.add(doc.path(d, fill="#8fd3ff", opacity=0.8))
        _lens_shine(doc, d, cx, y - 4, 30)
        doc.add(doc.path(d, stroke=OUTLINE, width=4))
    return doc.svg()


def bucket_hat():
    doc = Doc()
    _rim_shadow(doc, 300)
    dome = sym([(CX, 110), (420, 116), (340, 150), (310, 230), (300, 296, 0.3), (CX, 290)])
    doc.shape(dome, fill="#e6d6a8", shading=[doc.soft(ellipse_path(640, 240, 120, 70), 0.14, 18)])
    brim = smooth([(300, 286, 0.3), (CX, 276), (724, 286, 0.3), (800, 350, 0.5), (CX, 346), (224, 350, 0.5)])
    doc.shape(brim, fill="#d9c58e", shading=[doc.soft(ellipse_path(CX, 340, 260, 16), 0.16, 8)])
    doc.add(doc.path(smooth([(304, 270), (CX, 258), (720, 270)], closed=False), stroke=OUTLINE, width=4, opacity=0.35))
    return doc.svg()


def top_hat():
    doc = Doc()
    _rim_shadow(doc, 230)
    crown_d = smooth([(380, 230, 0.0), (392, 20, 0.0), (632, 20, 0.0), (644, 230, 0.0)])
    doc.shape(crown_d, fill="#5a5a6a", shading=[doc.soft(ellipse_path(600, 120, 40, 100), 0.2, 14)])
    doc.shape(smooth([(384, 190, 0.0), (640, 190, 0.0), (642, 226, 0.0), (382, 226, 0.0)]), fill="#d9534f", width=5)
    doc.shape(smooth([(270, 240, 0.4), (CX, 220), (754, 240, 0.4), (760, 262, 0.4), (CX, 256), (264, 262, 0.4)]), fill="#4a4a5a")
    return doc.svg()


def visor():
    doc = Doc()
    band = [(262, 330), (290, 250), (380, 200), (CX, 186), (644, 200), (734, 250), (762, 330)]
    doc.add(doc.path(taper(band, 28), fill="#ffffff", stroke=OUTLINE, width=5))
    brim = smooth([(330, 246, 0.3), (CX, 222), (694, 246, 0.3), (730, 300, 0.5), (CX, 322), (294, 300, 0.5)])
    doc.shape(brim, fill="#ffe066", shading=[doc.soft(ellipse_path(CX, 318, 200, 16), 0.18, 8)])
    return doc.svg()


def bandana():
    doc = Doc()
    cloth = sym([(CX, 120), (420, 128), (330, 170), (276, 250), (262, 320, 0.3), (CX, 300)])
    dots = "".join('<circle cx="%d" cy="%d" r="7" fill="#ffffff" opacity="0.8"/>' % (x, y)
                   for y in range(150, 320, 40) for x in range(270 + (y // 40 % 2) * 20, 760, 40))
    doc.shape(cloth, fill="#e0505a", shading=[dots, doc.soft(ellipse_path(640, 230, 120, 70), 0.14, 18)])
    doc.shape(smooth([(744, 300, 0.3), (800, 330, 0.0), (790, 400, 0.0), (758, 350)]), fill="#e0505a", width=5)
    return doc.svg()


def earmuffs():
    doc = Doc()
    band = [(262, 430), (262, 260), (330, 150), (CX, 110), (694, 150), (762, 260), (762, 430)]
    doc.add(doc.path(taper(band, 16), fill="#d0d0d0", stroke=OUTLINE, width=5))
    for s in (-1, 1):
        doc.shape(circle(CX + s * 254, EAR_Y, 58), fill="#fff0f5", shading=[doc.soft(ellipse_path(CX + s * 254 + 20, EAR_Y + 20, 30, 30), 0.15, 10)])
    return doc.svg()


def pearls():
    doc = Doc()
    for x, y in _ear_points():
        doc.shape(circle(x, y + 6, 14), fill="#fbf6ee", shading=[doc.soft(ellipse_path(x + 4, y + 12, 8, 6), 0.2, 4)], width=4)
        doc.add(doc.path(circle(x - 4, y + 1, 3.5), fill="#ffffff"))
    return doc.svg()


def drops():
    doc = Doc()
    for x, y in _ear_points():
        doc.add(doc.path("M%d %d V%d" % (x, y, y + 30), stroke="#c9a24a", width=4))
        doc.shape(smooth([(x, y + 26, 0.0), (x + 16, y + 56), (x, y + 76), (x - 16, y + 56)]), fill="#7be0c8", width=4)
    return doc.svg()


def choker():
    doc = Doc()
    band = [(CX - 80, 700), (CX - 40, 716), (CX, 720), (CX + 40, 716), (CX + 80, 700)]
    doc.add(doc.path(taper(band, 16), fill="#4a4a5a", stroke=OUTLINE, width=4))
    doc.shape(circle(CX, 734, 12), fill="#c7a6ff", width=4)
    return doc.svg()


def pearl_necklace():
    doc = Doc()
    for k in range(17):
        t = k / 16
        x = CX - 96 + 192 * t
        y = 790 + 70 * math.sin(math.pi * t)
        doc.shape(circle(x, y, 11), fill="#fbf6ee", width=3)
    return doc.svg()


def face_mask():
    doc = Doc()
    top = 548
    mask = sym([(CX, top), (440, top + 4), (350, top + 20), (316, 590), (330, 660), (400, 712), (CX, 728)])
    pleats = "".join('<path d="M300 %d Q512 %d 724 %d" fill="none" stroke="#000" stroke-width="4" opacity="0.12"/>' % (y, y + 18, y)
                     for y in (600, 640, 680))
    doc.shape(mask, fill="#cfe9f7", shading=[pleats])
    for s in (-1, 1):
        doc.add(doc.path(smooth([(CX + s * 190, 568), (CX + s * 226, 540), (CX + s * 230, 600)], closed=False), stroke="#e8e8e8", width=6))
    return doc.svg()


def eye_patch():
    doc = Doc()
    doc.add(doc.path(smooth([(270, 380), (CX, 420), (760, 470)], closed=False), stroke="#2a2a2a", width=8))
    doc.shape(smooth([(CX + EYE_DX - 50, EYE_Y - 34, 0.4), (CX + EYE_DX + 50, EYE_Y - 30, 0.4), (CX + EYE_DX + 44, EYE_Y + 30),
                      (CX + EYE_DX, EYE_Y + 44), (CX + EYE_DX - 44, EYE_Y + 30)]), fill="#3a3a3a", width=6)
    return doc.svg()


def flower_clip():
    doc = Doc()
    _flower(doc, 330, 300, 38, "#ffb3c7")
    return doc.svg()


def cat_ears():
    doc = Doc()
    band = [(262, 350), (284, 252), (374, 184), (CX, 164), (650, 184), (740, 252), (762, 350)]
    for s in (-1, 1):
        ear = smooth([(CX + s * 90, 176, 0.0), (CX + s * 150, 40, 0.0), (CX + s * 210, 200, 0.0)])
        doc.shape(ear, fill="#5a5060")
        doc.add(doc.path(smooth([(CX + s * 118, 170, 0.0), (CX + s * 148, 86, 0.0), (CX + s * 182, 186, 0.0)]), fill="#ff9ec4"))
    doc.add(doc.path(taper(band, 24), fill="#5a5060", stroke=OUTLINE, width=5))
    return doc.svg()


def halo():
    doc = Doc()
    doc.add(doc.soft(ellipse_path(CX, 80, 150, 34), 0.6, 14, "#fff3a8"))
    doc.add(doc.path(ellipse_path(CX, 80, 130, 28), stroke=OUTLINE, width=20))
    doc.add(doc.path(ellipse_path(CX, 80, 130, 28), stroke="#ffd45c", width=12))
    return doc.svg()


# name, maker, kinds (one of each kind at most; hats clash with tall hair)
ITEMS = [
    ("round glasses", round_glasses, "glasses"),
    ("square glasses", square_glasses, "glasses"),
    ("sunglasses", sunglasses, "glasses"),
    ("cat-eye glasses", cat_eye, "glasses"),
    ("beanie", beanie, "hat"),
    ("cap", cap, "hat"),
    ("headphones", headphones, "hat earwear"),
    ("hoop earrings", hoops, "earwear"),
    ("star studs", studs, "earwear"),
    ("flower crown", flower_crown, "hat"),
    ("hair bow", hair_bow, "clip"),
    ("headband", headband, "hat"),
    ("crown", crown, "hat"),
    ("bow tie", bow_tie, "neck"),
    ("heart necklace", necklace, "neck"),
    ("star clip", star_clip, "clip"),
    ("party hat", party_hat, "hat"),
    ("beret", beret, "hat"),
    ("aviators", aviators, "glasses"),
    ("half-rim glasses", half_rims, "glasses"),
    ("heart sunglasses", heart_glasses, "glasses"),
    ("thin glasses", thin_glasses, "glasses"),
    ("monocle", monocle, "glasses"),
    ("goggles", goggles, "clip"),
    ("bucket hat", bucket_hat, "hat"),
    ("top hat", top_hat, "hat"),
    ("sun visor", visor, "hat"),
    ("bandana", bandana, "hat"),
    ("earmuffs", earmuffs, "hat earwear"),
    ("pearl earrings", pearls, "earwear"),
    ("drop earrings", drops, "earwear"),
    ("choker", choker, "neck"),
    ("pearl necklace", pearl_necklace, "neck"),
    ("face mask", face_mask, "mask"),
    ("eye patch", eye_patch, "glasses"),
    ("flower clip", flower_clip, "clip"),
    ("cat ears", cat_ears, "hat"),
    ("halo", halo, "clip"),
]
