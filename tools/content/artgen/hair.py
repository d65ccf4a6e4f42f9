"""Hair styles: each style is a front picture (over the head, under hats) and, for long and full
styles, a back picture (behind the head and shoulders). Light grey with white shine, darker strand
lines and shading, so the hair colour tints them. Also beards, tinted with the same colour."""

import math

from anchors import CX, SKULL_TOP, MOUTH_Y
from svg import Doc, OUTLINE, smooth, taper, sym, mirror, ellipse_path, circle, mirrored

BASE = "#ececec"
BACK = "#d2d2d2"
CENTRE = (CX, 450)


def around(points, t, centre=CENTRE):
    """Points pushed out by t from the centre (a rough outward offset of a round outline)."""
    out = []
    for p in points:
        dx, dy = p[0] - centre[0], p[1] - centre[1]
        r = math.hypot(dx, dy) or 1.0
        out.append((p[0] + dx / r * t, p[1] + dy / r * t) + tuple(p[2:]))
    return out


SKULL = [(CX, SKULL_TOP), (418, 177), (345, 210), (302, 268), (283, 350), (282, 420)]


def strand(doc, pts, w=4.5, opacity=0.32, color=OUTLINE):
    doc.add(doc.path(taper(pts, lambda u: 0.8 + w * math.sin(math.pi * u)), fill=color, opacity=opacity))


def shine(pts, w=22, opacity=0.75):
    return '<path d="%s" fill="#ffffff" opacity="%s"/>' % (taper(pts, lambda u: 1 + w * math.sin(math.pi * u)), opacity)


class Piece:
    """One hair shape with its shading, strands and the shadow it casts on the forehead."""

    def __init__(self, d, base=BASE, shades=(), shines=(), strands=(), cast=None):
        self.d, self.base, self.shades, self.shines, self.strands, self.cast = d, base, shades, shines, strands, cast

    def draw(self, doc):
        if self.cast:
            doc.add(doc.soft(self.cast, opacity=0.22, radius=9))
        shading = [doc.soft(s, opacity=0.16, radius=14) for s in self.shades]
        shading += [doc.soft(p, opacity=0.9, radius=3, color="#ffffff") if p.startswith("M") else p for p in self.shines]
        doc.shape(self.d, fill=self.base, shading=shading)
        for s in self.strands:
            strand(doc, s)


def picture(pieces):
    if not pieces:
        return None
    doc = Doc()
    for p in pieces:
        p.draw(doc)
    return doc.svg()


def both(strands):
    return list(strands) + [mirror(s) for s in strands]


def fringe_cast(hairline):
    """The forehead shadow under a hairline (points left to right)."""
    lower = [(x, y + 16) for x, y, *_ in hairline]
    return smooth([(p[0], p[1]) for p in hairline] + lower[::-1])


# --------------------------------------------------------------------------------------- styles
def short_crop():
    line = [(300, 470), (298, 400), (312, 334), (352, 300), (398, 318), (440, 292), (486, 310), (CX, 300)]
    left = [(CX, 140)] + around(SKULL[1:], 26) + [(264, 440), (280, 478, 0.2)] + line
    d = sym(left)
    strands = both([[(430, 170), (380, 210), (352, 270)], [(470, 160), (440, 220), (430, 280)], [(330, 240), (305, 300), (300, 360)]])
    shines = [shine([(380, 190), (440, 168), (500, 160)], 16)]
    full = [p for p in line[1:]] + mirror(line[1:])[::-1]
    return picture([Piece(d, shines=shines, strands=strands, shades=[ellipse_path(CX, 300, 200, 30)],
                          cast=fringe_cast(sorted(full, key=lambda p: p[0])))]), None


def side_part():
    outer = [(620, 150), (700, 178), (752, 250), (768, 340), (760, 430), (744, 478, 0.2)]
    line = [(736, 470), (736, 400), (724, 330), (690, 282), (640, 262), (560, 290), (470, 330), (390, 350),
            (330, 372), (300, 420), (298, 476, 0.2)]
    left_outer = [(264, 446), (258, 350), (284, 250), (350, 175), (440, 138), (540, 132)]
    d = smooth(outer + line + left_outer)
    strands = [[(610, 170), (520, 200), (420, 250), (340, 320)], [(640, 200), (560, 250), (460, 300)],
               [(560, 150), (470, 180), (380, 220), (300, 300)], [(700, 220), (720, 300), (730, 380)]]
    shines = [shine([(330, 250), (420, 190), (520, 160), (600, 160)], 20)]
    cast = fringe_cast([(300, 420), (330, 372), (390, 350), (470, 330), (560, 290), (640, 262), (690, 282), (724, 330)])
    return picture([Piece(d, shines=shines, strands=strands, cast=cast,
                          shades=[ellipse_path(560, 320, 220, 40)])]), None


def buzz():
    line = [(298, 470), (298, 390), (310, 320), (360, 282), (440, 270), (CX, 268)]
    left = [(CX, 158)] + around(SKULL[1:], 8) + [(276, 440), (288, 478, 0.2)] + line
    d = sym(left)
    doc = Doc()
    doc.add(doc.path(d, fill="#000000", opacity=0.0))
    texture = "".join('<circle cx="%d" cy="%d" r="2.2" fill="#000" opacity="0.18"/>' % (x, y)
                      for y in range(170, 470, 14) for x in range(270 + (y // 14 % 2) * 7, 760, 14))
    shade = doc.soft(ellipse_path(CX, 290, 200, 30), opacity=0.12, radius=12)
    doc.shape(d, fill="#dcdcdc", shading=[texture, shade], width=5, stroke="#5a4a48")
    return doc.svg(), None


def _bumps(cx, cy, rx, ry, count, start, end, depth):
    """Points of a scalloped arc (curly outlines), angles in degrees, 0 = right, clockwise on screen."""
    pts = []
    for k in range(count * 2 + 1):
        a = math.radians(start + (end - start) * k / (count * 2))
        r = 1.0 + (depth if k % 2 else 0.0)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a), 0.9 if k % 2 else 0.5))
    return pts


def _curl(doc, x, y, r, opacity=0.35):
    pts = [(x + r * math.cos(a) * (1 - a / 12), y + r * math.sin(a) * (1 - a / 12)) for a in [k * 0.7 for k in range(9)]]
    strand(doc, pts, w=4, opacity=opacity)


def curly_short():
    outer = _bumps(CX, 420, 252, 280, 9, 165, 375, 0.07)
    line = [(736, 470, 0.3), (728, 380), (700, 330), (650, 322), (610, 300), (560, 326), (512, 300), (462, 326), (414, 300),
            (372, 322), (322, 332), (296, 380), (288, 470, 0.3)]
    d = smooth(outer + line)
    doc = Doc()
    Piece(d, shines=[shine([(380, 200), (460, 172), (540, 168)], 18)], shades=[ellipse_path(CX, 320, 210, 34)],
          cast=fringe_cast(line[::-1][1:-1])).draw(doc)
    for x, y in ((360, 230), (440, 190), (530, 180), (620, 205), (690, 260), (320, 300), (720, 340), (480, 250), (580, 255),
                 (400, 270), (660, 290)):
        _curl(doc, x, y, 16)
    return doc.svg(), None


def afro():
    back_outer = _bumps(CX, 360, 340, 300, 12, 140, 400, 0.05)
    back = Piece(smooth(back_outer + [(780, 620), (CX, 640), (244, 620)]), base=BACK)
    front_line = [(744, 480, 0.3), (740, 380), (712, 320), (660, 300), (610, 276), (560, 300), (512, 278), (464, 300), (414, 276),
                  (364, 300), (312, 320), (284, 380), (280, 480, 0.3)]
    front_outer = _bumps(CX, 420, 262, 300, 9, 172, 368, 0.06)
    front = Piece(smooth(front_outer + front_line), shines=[shine([(360, 190), (460, 150), (560, 150)], 22)],
                  cast=fringe_cast(front_line[::-1][1:-1]))
    doc = Doc()
    front.draw(doc)
    for x, y in ((350, 230), (430, 180), (520, 165), (610, 185), (680, 240), (300, 330), (730, 330), (470, 240), (570, 240)):
        _curl(doc, x, y, 15, 0.3)
    bdoc = Doc()
    back.draw(bdoc)
    for x, y in ((230, 300), (210, 440), (800, 300), (820, 440), (300, 160), (720, 160), (512, 80), (260, 560), (770, 560)):
        _curl(bdoc, x, y, 20, 0.28)
    return doc.svg(), bdoc.svg()


def long_straight():
    top = [(CX, 140)] + around(SKULL[1:], 24)
    part = (CX - 30, 180)
    left = [(CX - 30, 150), (420, 150), (340, 186), (290, 250), (264, 340), (256, 460), (250, 600), (240, 730),
            (262, 820, 0.0), (292, 760), (306, 620), (304, 470), (306, 380), (330, 310), (390, 262), (450, 240), part]
    right = [(CX - 30, 150), (600, 146), (690, 180), (740, 250), (764, 340), (772, 460), (778, 600), (786, 730),
             (764, 820, 0.0), (732, 760), (718, 620), (720, 470), (712, 380), (690, 310), (630, 262), (570, 236), part]
    fl = Piece(smooth(left), strands=[[(440, 170), (340, 250), (290, 420), (280, 620)], [(470, 200), (330, 320), (300, 500)]],
               shines=[shine([(300, 330), (340, 240), (420, 180)], 20)], cast=fringe_cast([(306, 380), (330, 310), (390, 262), (450, 240), (CX - 30, 200)]))
    fr = Piece(smooth(right), strands=[[(560, 170), (680, 250), (740, 420), (750, 620)], [(540, 200), (690, 320), (724, 500)]],
               shines=[shine([(560, 170), (650, 200), (720, 280)], 20)], cast=fringe_cast([(CX - 30, 200), (570, 236), (630, 262), (690, 310), (712, 380)]))
    back = Piece(sym([(CX, 150), (380, 170), (270, 260), (236, 420), (226, 620), (220, 820), (226, 900, 0.5), (CX, 910)]), base=BACK,
                 strands=both([[(300, 500), (290, 700), (300, 880)], [(380, 600), (380, 780), (390, 900)]]))
    del top
    return picture([fl, fr]), picture([back])


def bob():
    line = [(734, 650, 0.3), (720, 520), (712, 400), (700, 350), (600, 346), (512, 350), (424, 346), (324, 350),
            (312, 400), (304, 520), (290, 650, 0.3)]
    left = [(252, 640, 0.3), (246, 520), (250, 380), (272, 270), (330, 190), (420, 148), (CX, 138)]
    right = [(CX, 138), (604, 148), (694, 190), (752, 270), (774, 380), (778, 520), (772, 640, 0.3)]
    d = smooth(right + line + left)
    bangs = [[(400, 200), (390, 280), (392, 344)], [(470, 190), (466, 280), (466, 346)], [(550, 190), (556, 280), (556, 346)],
             [(630, 200), (640, 280), (636, 344)], [(280, 350), (274, 500), (272, 620)], [(744, 350), (750, 500), (752, 620)]]
    front = Piece(d, strands=bangs, shines=[shine([(340, 230), (440, 170), (560, 166), (660, 200)], 20)],
                  cast=fringe_cast([(324, 350), (424, 346), (512, 350), (600, 346), (700, 350)]))
    back = Piece(sym([(CX, 300), (300, 330), (246, 500), (250, 660, 0.4), (340, 690), (CX, 700)]), base=BACK)
    return picture([front]), picture([back])


def ponytail():
    line = [(736, 470), (734, 380), (712, 300), (650, 262), (580, 250), (CX, 256), (440, 250), (374, 262), (312, 300),
            (290, 380), (288, 470)]
    outer = [(276, 470, 0.3), (262, 360), (282, 250), (350, 170), (440, 136), (CX, 130), (584, 136), (674, 170), (742, 250),
             (762, 360), (748, 470, 0.3)]
    d = smooth(outer + line)
    front = Piece(d, strands=[[(CX, 140), (450, 180), (370, 250)], [(CX, 140), (574, 180), (654, 250)], [(CX, 140), (CX + 6, 200), (CX, 250)]],
                  shines=[shine([(380, 190), (460, 150), (560, 150), (640, 190)], 18)], cast=fringe_cast(line[::-1][1:-1]))
    tail = smooth([(690, 210), (790, 226), (858, 300), (880, 420), (866, 560), (830, 680), (792, 760, 0.0), (786, 680),
                   (762, 600), (748, 480), (726, 380)])
    back = Piece(tail, base=BACK, strands=[[(760, 250), (830, 340), (846, 480), (820, 640)], [(740, 300), (800, 400), (806, 560), (790, 700)],
                                           [(790, 250), (850, 360), (860, 500)]])
    tie = Piece(ellipse_path(716, 240, 26, 18, rotate=30), base="#9b9b9b")
    return picture([front, tie]), picture([back])


def top_bun():
    line = [(736, 470), (732, 370), (700, 300), (620, 260), (CX, 250), (404, 260), (324, 300), (292, 370), (288, 470)]
    outer = [(276, 470, 0.3), (262, 360), (282, 250), (350, 172), (440, 140), (CX, 134), (584, 140), (674, 172), (742, 250),
             (762, 360), (748, 470, 0.3)]
    front = Piece(smooth(outer + line), strands=both([[(CX, 140), (440, 180), (360, 260)], [(470, 150), (410, 210), (330, 320)]]),
                  shines=[shine([(380, 190), (460, 152), (560, 152)], 18)], cast=fringe_cast(line[::-1][1:-1]))
    bun = Piece(ellipse_path(CX, 92, 86, 70), strands=[[(460, 80), (CX, 50), (566, 84)], [(450, 110), (CX, 86), (574, 112)]],
                shines=[shine([(470, 60), (CX, 44), (550, 56)], 12)])
    tie = Piece(smooth([(440, 150, 0.4), (584, 150, 0.4), (574, 170, 0.4), (450, 170, 0.4)]), base="#a0a0a0")
    return picture([bun, tie, front]), None


def pigtails():
    line = [(736, 470), (732, 370), (716, 330), (660, 320), (600, 300), (560, 330), (CX, 310), (464, 330), (424, 300),
            (364, 320), (308, 330), (292, 370), (288, 470)]
    outer = [(274, 470, 0.3), (262, 360), (282, 250), (350, 170), (440, 136), (CX, 130), (584, 136), (674, 170), (742, 250),
             (762, 360), (750, 470, 0.3)]
    front = Piece(smooth(outer + line), strands=both([[(CX, 138), (470, 220), (464, 320)], [(460, 150), (380, 220), (330, 320)]]),
                  shines=[shine([(380, 190), (460, 150), (560, 150), (640, 190)], 18)], cast=fringe_cast(line[::-1][1:-1]))
    bunches = []
    for s in (-1, 1):
        pts = [(CX + s * 236, 380), (CX + s * 330, 410), (CX + s * 370, 520), (CX + s * 350, 660), (CX + s * 300, 730, 0.3),
               (CX + s * 300, 620), (CX + s * 270, 500)]
        bunches.append(Piece(smooth(pts), base=BACK, strands=[[(CX + s * 280, 420), (CX + s * 340, 520), (CX + s * 330, 640)]]))
        bunches.append(Piece(ellipse_path(CX + s * 256, 400, 24, 30), base="#9b9b9b"))
    return picture([front]), picture(bunches)


def mohawk():
    sides = [(300, 470), (290, 380), (300, 300), (340, 230), (420, 190), (CX, 180), (604, 190), (684, 230), (724, 300),
             (734, 380), (724, 470)]
    doc = Doc()
    cap = smooth([(p[0], p[1]) for p in sides] + [(700, 470), (704, 380), (690, 310), (620, 280), (CX, 272), (404, 280), (334, 310), (320, 380), (324, 470)])
    doc.shape(cap, fill="#d9d9d9", width=4.5, stroke="#6a5a58")
    crest = smooth([(CX - 50, 300, 0.3), (CX - 70, 200), (CX - 60, 100, 0.0), (CX - 24, 150), (CX - 10, 40, 0.0), (CX + 20, 130),
                    (CX + 50, 50, 0.0), (CX + 60, 150), (CX + 96, 100, 0.0), (CX + 76, 220), (CX + 50, 300, 0.3), (CX, 320)])
    Piece(crest, strands=[[(CX - 30, 290), (CX - 40, 190), (CX - 50, 120)], [(CX + 10, 290), (CX + 16, 180), (CX + 30, 90)]],
          shines=[shine([(CX - 40, 200), (CX - 20, 120), (CX - 8, 70)], 12)], cast=fringe_cast([(CX - 50, 300), (CX, 318), (CX + 50, 300)])).draw(doc)
    return doc.svg(), None


def spiky():
    pts = [(278, 470, 0.3), (250, 400, 0.0), (276, 360), (232, 290, 0.0), (290, 260), (270, 180, 0.0), (350, 196), (372, 110, 0.0),
           (440, 160), (500, 76, 0.0), (548, 150), (630, 90, 0.0), (650, 170), (736, 150, 0.0), (730, 236), (800, 260, 0.0),
           (752, 330), (790, 400, 0.0), (746, 470, 0.3),
           (734, 400), (720, 340, 0.0), (680, 366), (650, 300, 0.0), (600, 350), (560, 300, 0.0), (512, 356), (460, 300, 0.0),
           (420, 356), (370, 304, 0.0), (330, 350), (306, 330, 0.0), (296, 400)]
    strands = [[(360, 220), (420, 260), (440, 320)], [(520, 160), (530, 240), (512, 320)], [(650, 200), (640, 260), (620, 320)]]
    return picture([Piece(smooth(pts), strands=strands, shines=[shine([(360, 200), (460, 150), (580, 150)], 18)],
                          cast=fringe_cast([(330, 350), (420, 356), (512, 356), (600, 350), (680, 366)]))]), None


def pixie():
    outer = [(744, 470, 0.3), (760, 360), (744, 250), (680, 170), (590, 132), (490, 128), (400, 150), (320, 200), (276, 290),
             (262, 390), (274, 470, 0.3)]
    line = [(294, 470), (300, 400), (318, 360), (380, 380, 0.0), (430, 330), (500, 300), (580, 290), (660, 300), (716, 330),
            (730, 400), (732, 470)]
    d = smooth(outer + line)
    strands = [[(640, 180), (540, 220), (440, 290), (390, 370)], [(700, 240), (600, 260), (500, 300)], [(560, 150), (460, 190), (360, 260)]]
    return picture([Piece(d, strands=strands, shines=[shine([(360, 230), (450, 170), (560, 146), (650, 170)], 18)],
                          cast=fringe_cast([(318, 360), (380, 380), (430, 330), (500, 300), (580, 290), (660, 300), (716, 330)]))]), None


def braids():
    line = [(736, 470), (734, 380), (712, 300), (650, 262), (560, 250), (CX + 4, 210), (464, 250), (374, 262), (312, 300),
            (290, 380), (288, 470)]
    outer = [(272, 480, 0.3), (262, 360), (282, 250), (350, 170), (440, 136), (CX, 130), (584, 136), (674, 170), (742, 250),
             (762, 360), (752, 480, 0.3)]
    pieces = [Piece(smooth(outer + line), strands=both([[(CX, 140), (450, 190), (380, 270)], [(CX - 10, 150), (410, 200), (320, 330)]]),
                    shines=[shine([(380, 190), (460, 150), (560, 150), (640, 190)], 18)], cast=fringe_cast(line[::-1][1:-1]))]
    for s in (-1, 1):
        x = CX + s * 236
        for k in range(6):
            y = 500 + k * 62
            pieces.append(Piece(ellipse_path(x + s * k * 4, y, 34 - k * 1.5, 40), strands=[[(x - 20, y - 20), (x, y + 6), (x + 20, y - 20)]]))
        pieces.append(Piece(ellipse_path(x + s * 24, 880, 16, 14), base="#9b9b9b"))
        pieces.append(Piece(smooth([(x + s * 24 - 14, 890), (x + s * 24 + 14, 890), (x + s * 30, 940, 0.0), (x + s * 18, 930), (x + s * 6, 944, 0.0)])))
    return picture(pieces), None


def quiff():
    outer = [(286, 470, 0.3), (276, 380), (284, 300), (300, 230), (360, 150), (460, 90), (580, 70), (690, 90), (760, 160),
             (770, 260), (760, 380), (742, 470, 0.3)]
    line = [(730, 470), (728, 380), (720, 300), (660, 260), (560, 250), (470, 270), (400, 250, 0.3), (330, 290), (300, 380), (298, 470)]
    strands = [[(360, 200), (460, 130), (600, 100), (700, 130)], [(380, 240), (480, 180), (620, 160), (720, 200)], [(420, 260), (540, 220), (680, 230)]]
    return picture([Piece(smooth(outer + line), strands=strands, shines=[shine([(400, 150), (520, 100), (640, 96)], 18)],
                          cast=fringe_cast(line[::-1][1:-1]))]), None


def messy():
    pts = [(280, 470, 0.3), (262, 400), (248, 340, 0.2), (284, 320), (262, 250, 0.2), (320, 228), (330, 160, 0.2), (400, 166),
           (440, 110, 0.2), (500, 140), (560, 100, 0.2), (600, 146), (680, 130, 0.2), (690, 190), (760, 210, 0.2), (744, 270),
           (784, 330, 0.2), (750, 370), (748, 470, 0.3), (734, 400), (720, 350, 0.3), (680, 330), (640, 350, 0.3), (590, 310),
           (540, 340, 0.3), (490, 304), (440, 346, 0.3), (400, 314), (350, 340, 0.3), (312, 330), (298, 400)]
    strands = [[(350, 230), (400, 270), (410, 330)], [(500, 180), (490, 250), (470, 310)], [(620, 200), (610, 260), (590, 310)],
               [(700, 240), (700, 300), (690, 340)]]
    return picture([Piece(smooth(pts), strands=strands, shines=[shine([(360, 210), (460, 166), (580, 160)], 18)],
                          cast=fringe_cast([(312, 330), (400, 314), (490, 304), (590, 310), (680, 330)]))]), None


def curtain_long():
    left = [(CX, 150), (420, 150), (340, 186), (290, 250), (262, 340), (252, 460), (246, 600), (236, 740), (250, 860, 0.0),
            (280, 800), (306, 740), (310, 600), (306, 470), (312, 390), (356, 330), (420, 296), (480, 270), (CX, 240)]
    right = mirror(left)
    strands_l = [[(470, 170), (360, 250), (290, 420), (276, 640), (270, 820)], [(CX - 10, 190), (420, 280), (330, 380)]]
    fl = Piece(smooth(left), strands=strands_l, shines=[shine([(290, 360), (330, 250), (420, 180)], 20)],
               cast=fringe_cast([(312, 390), (356, 330), (420, 296), (480, 270), (CX, 250)]))
    fr = Piece(smooth(right), strands=[mirror(s) for s in strands_l], shines=[shine(mirror([(420, 180), (330, 250), (290, 360)]), 20)],
               cast=fringe_cast(mirror([(CX, 250), (480, 270), (420, 296), (356, 330), (312, 390)])))
    back = Piece(sym([(CX, 150), (380, 170), (270, 260), (230, 420), (222, 620), (214, 820), (226, 920, 0.5), (CX, 930)]), base=BACK,
                 strands=both([[(300, 500), (290, 700), (300, 900)], [(380, 600), (380, 780), (390, 920)]]))
    return picture([fl, fr]), picture([back])


def long_bangs():
    line = [(730, 700, 0.3), (716, 560), (712, 420), (704, 352), (600, 344), (512, 350), (424, 344), (320, 352), (312, 420),
            (308, 560), (294, 700, 0.3)]
    left = [(244, 720, 0.3), (246, 560), (250, 400), (270, 280), (330, 194), (420, 150), (CX, 140)]
    right = mirror(left)[::-1]
    d = smooth(right + line + left)
    bangs = [[(400, 200), (390, 280), (392, 344)], [(470, 190), (466, 280), (466, 346)], [(550, 190), (556, 280), (556, 346)],
             [(630, 200), (640, 280), (636, 344)], [(276, 360), (270, 540), (266, 700)], [(748, 360), (754, 540), (758, 700)]]
    front = Piece(d, strands=bangs, shines=[shine([(340, 230), (440, 170), (560, 166), (660, 200)], 20)],
                  cast=fringe_cast([(320, 352), (424, 344), (512, 350), (600, 344), (704, 352)]))
    back = Piece(sym([(CX, 160), (370, 180), (260, 280), (226, 440), (220, 640), (214, 840), (230, 920, 0.5), (CX, 930)]), base=BACK,
                 strands=both([[(290, 500), (284, 700), (296, 900)]]))
    return picture([front]), picture([back])


def undercut():
    sides = smooth([(298, 470), (290, 380), (300, 300), (340, 240), (420, 200), (CX, 190), (604, 200), (684, 240), (724, 300),
                    (734, 380), (726, 470), (704, 470), (708, 380), (696, 320), (CX, 300), (330, 320), (316, 380), (322, 470)])
    doc = Doc()
    doc.shape(sides, fill="#d6d6d6", width=4.5, stroke="#6a5a58")
    top = smooth([(300, 330, 0.3), (290, 250), (340, 170), (440, 116), (560, 106), (670, 130), (740, 190), (760, 260), (744, 300, 0.3),
                  (690, 290), (600, 276), (500, 300), (420, 330), (360, 352, 0.2)])
    Piece(top, strands=[[(680, 150), (560, 170), (440, 230), (360, 320)], [(720, 220), (600, 230), (480, 270)]],
          shines=[shine([(380, 180), (480, 130), (600, 124)], 18)],
          cast=fringe_cast([(360, 352), (420, 330), (500, 300), (600, 276), (690, 290)])).draw(doc)
    return doc.svg(), None


# ---------------------------------------------------------------------------------- more styles
def _cap_front(line=None):
    """A close cap of hair over the cranium down to the temples, for styles whose volume is
    elsewhere (buns, braids, locs)."""
    line = line or [(736, 470), (734, 380), (712, 300), (650, 262), (580, 250), (CX, 256), (440, 250), (374, 262), (312, 300),
                    (290, 380), (288, 470)]
    outer = [(276, 470, 0.3), (262, 360), (282, 250), (350, 170), (440, 136), (CX, 130), (584, 136), (674, 170), (742, 250),
             (762, 360), (748, 470, 0.3)]
    return Piece(smooth(outer + line), strands=both([[(CX, 140), (450, 180), (370, 250)], [(CX - 8, 150), (420, 200), (330, 300)]]),
                 shines=[shine([(380, 190), (460, 150), (560, 150), (640, 190)], 18)], cast=fringe_cast(line[::-1][1:-1]))


def bald():
    """No hair: only the shadow at the temples and the crown (the tint would colour a highlight)."""
    doc = Doc()
    for s in (-1, 1):
        doc.add(doc.soft(ellipse_path(CX + s * 206, 360, 26, 80), opacity=0.08, radius=14))
    doc.add(doc.soft(ellipse_path(CX + 40, 200, 150, 26), opacity=0.05, radius=14))
    return doc.svg(), None


def shaved():
    line = [(298, 470), (298, 390), (310, 320), (360, 282), (440, 266), (CX, 264)]
    left = [(CX, 162)] + around(SKULL[1:], 4) + [(280, 440), (290, 478, 0.2)] + line
    d = sym(left)
    doc = Doc()
    texture = "".join('<circle cx="%d" cy="%d" r="1.8" fill="#000" opacity="0.16"/>' % (x, y)
                      for y in range(170, 470, 11) for x in range(272 + (y // 11 % 2) * 5, 756, 11))
    doc.add('<path d="%s" fill="#9a9a9a" fill-opacity="0.3"/>' % d)
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(d), texture))
    return doc.svg(), None


def crew_cut():
    line = [(300, 470), (298, 396), (310, 330), (356, 292), (440, 282), (CX, 280)]
    left = [(CX, 148)] + around(SKULL[1:], 16) + [(270, 440), (284, 478, 0.2)] + line
    d = sym(left)
    doc = Doc()
    texture = "".join('<circle cx="%d" cy="%d" r="2.4" fill="#000" opacity="0.15"/>' % (x, y)
                      for y in range(150, 470, 16) for x in range(262 + (y // 16 % 2) * 8, 764, 16))
    Piece(d, shines=[shine([(400, 180), (470, 162), (540, 162)], 12)], cast=fringe_cast(line[1:] + mirror(line[1:])[::-1])).draw(doc)
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(d), texture))
    return doc.svg(), None


def bowl_cut():
    outer = [(276, 480, 0.3), (258, 360), (276, 250), (346, 168), (440, 132), (CX, 126), (584, 132), (678, 168), (748, 250),
             (766, 360), (748, 480, 0.3)]
    line = [(734, 480, 0.0), (730, 352, 0.0), (CX, 346), (294, 352, 0.0), (290, 480, 0.0)]
    strands = [[(x, 170 + abs(x - CX) // 5), (x + (x - CX) // 20, 340)] for x in range(340, 700, 48)]
    return picture([Piece(smooth(outer + line), strands=strands, shines=[shine([(380, 190), (460, 156), (560, 156)], 18)],
                          cast=fringe_cast([(294, 352), (CX, 346), (730, 352)]))]), None


def _puff(cx, cy, r, count=9):
    return smooth(_bumps(cx, cy, r, r, count, 0, 360, 0.08)[:-1])


def afro_puffs():
    doc = Doc()
    for x in (CX - 190, CX + 190):
        Piece(_puff(x, 170, 92), shines=[shine([(x - 50, 130), (x, 100), (x + 40, 110)], 10)]).draw(doc)
        for dx, dy in ((-40, -30), (20, -50), (40, 20), (-20, 30)):
            _curl(doc, x + dx, 170 + dy, 12, 0.3)
    _cap_front().draw(doc)
    return doc.svg(), None


def space_buns():
    doc = Doc()
    for x in (CX - 160, CX + 160):
        Piece(ellipse_path(x, 140, 74, 66), strands=[[(x - 40, 130), (x, 104), (x + 44, 132)], [(x - 36, 160), (x, 140), (x + 40, 164)]],
              shines=[shine([(x - 40, 110), (x, 96), (x + 30, 104)], 10)]).draw(doc)
    _cap_front().draw(doc)
    return doc.svg(), None


def low_bun():
    bun = Piece(ellipse_path(CX + 226, 600, 64, 58), base=BACK,
                strands=[[(CX + 190, 580), (CX + 226, 560), (CX + 262, 590)], [(CX + 190, 620), (CX + 226, 600), (CX + 264, 626)]])
    return picture([_cap_front()]), picture([bun])


def man_bun():
    line = [(736, 470), (734, 380), (712, 296), (650, 250), (CX, 236), (374, 250), (312, 296), (290, 380), (288, 470)]
    front = _cap_front(line)
    bun = Piece(ellipse_path(CX, 112, 58, 48), strands=[[(470, 106), (CX, 84), (554, 108)]], shines=[shine([(480, 90), (CX, 76), (540, 84)], 8)])
    tie = Piece(smooth([(466, 152, 0.4), (558, 152, 0.4), (552, 168, 0.4), (472, 168, 0.4)]), base="#a0a0a0")
    return picture([bun, tie, front]), None


def cornrows():
    doc = Doc()
    d = sym([(CX, 140)] + around(SKULL[1:], 12) + [(272, 440), (286, 478, 0.2), (298, 470), (300, 380), (320, 320), (380, 290),
                                                   (450, 278), (CX, 276)])
    doc.shape(d, fill="#dadada", width=5)
    rows = []
    for k, x in enumerate(range(330, 720, 48)):
        bottom = 300 - abs(x - CX) // 6
        rows.append('<path d="%s" fill="none" stroke="#000" stroke-width="5" opacity="0.25"/>' % smooth(
            [(x, bottom), (x + (x - CX) // 8, 220), (CX + (x - CX) // 2, 140)], closed=False))
        for y in range(bottom - 10, 150, -26):
            t = (bottom - y) / max(1, bottom - 140)
            cx = x + (x - CX) / 8 * min(1, t * 2) + (CX + (x - CX) / 2 - x) * max(0, t * 2 - 1)
            rows.append('<path d="M%.1f %d l10 -10 M%.1f %d l-10 -10" stroke="#000" stroke-width="3" opacity="0.18"/>' % (cx - 6, y, cx + 6, y))
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(d), "".join(rows)))
    return doc.svg(), None


def _rope(x0, y0, length, width, sway, seed):
    pts = [(x0 + sway * math.sin(k * 0.9 + seed), y0 + length * k / 6) for k in range(7)]
    return taper(pts, lambda u: width * (1 - 0.25 * u))


def box_braids():
    pieces = []
    for k, x in enumerate(range(250, 790, 36)):
        if 330 < x < 700:
            top, length = 420, 480
        else:
            top, length = 340, 560
        pieces.append(Piece(_rope(x, top, length, 13, 6, k), base=BACK))
    doc = Doc()
    _cap_front().draw(doc)
    for s in (-1, 1):
        for k in range(4):
            x = CX + s * (226 + k * 16)
            doc.add(doc.path(_rope(x, 400, 380 - k * 30, 12, 5, k), fill="#e2e2e2", stroke=OUTLINE, width=4))
    return doc.svg(), picture(pieces)


def locs():
    doc = Doc()
    _cap_front().draw(doc)
    for s in (-1, 1):
        for k in range(5):
            x = CX + s * (224 + k * 18)
            doc.add(doc.path(_rope(x, 380 + k * 10, 320 - k * 20, 17, 8, k * 1.7), fill="#e6e6e6", stroke=OUTLINE, width=4.5))
    back = [Piece(_rope(x, 300, 520, 18, 7, x), base=BACK) for x in range(230, 800, 30)]
    return doc.svg(), picture(back)


def coily():
    outer = _bumps(CX, 410, 262, 290, 16, 165, 375, 0.05)
    line = [(740, 470, 0.3), (732, 380), (700, 320), (650, 306), (600, 290), (550, 304), (500, 288), (450, 304), (400, 290), (350, 306),
            (314, 330), (290, 380), (284, 470, 0.3)]
    doc = Doc()
    Piece(smooth(outer + line), shines=[shine([(380, 200), (460, 166), (540, 160)], 16)], shades=[ellipse_path(CX, 320, 210, 34)],
          cast=fringe_cast(line[::-1][1:-1])).draw(doc)
    for y in range(180, 300, 34):
        for x in range(330 + (y // 34 % 2) * 20, 720, 44):
            _curl(doc, x, y, 9, 0.3)
    return doc.svg(), None


def big_afro():
    back_outer = _bumps(CX, 330, 380, 310, 14, 140, 400, 0.04)
    back = Piece(smooth(back_outer + [(820, 640), (CX, 660), (204, 640)]), base=BACK)
    bdoc = Doc()
    back.draw(bdoc)
    for x, y in ((190, 300), (170, 450), (840, 300), (860, 450), (280, 120), (740, 120), (512, 50), (230, 580), (800, 580)):
        _curl(bdoc, x, y, 22, 0.28)
    front, _ = afro()
    return front, bdoc.svg()


def slick_back():
    line = [(734, 470), (732, 380), (716, 300), (660, 250), (590, 232), (CX, 228), (434, 232), (364, 250), (308, 300), (292, 380), (290, 470)]
    outer = [(276, 470, 0.3), (262, 360), (278, 250), (346, 160), (440, 120), (CX, 112), (584, 120), (678, 160), (746, 250), (762, 360),
             (748, 470, 0.3)]
    strands = both([[(470, 236), (450, 180), (440, 130)], [(420, 246), (380, 190), (360, 150)], [(370, 270), (320, 230), (300, 200)]])
    return picture([Piece(smooth(outer + line), strands=strands, shines=[shine([(420, 160), (500, 130), (580, 140)], 16)],
                          cast=fringe_cast(line[::-1][1:-1]))]), None


def side_shave():
    doc = Doc()
    side = smooth([(298, 470), (290, 380), (300, 300), (340, 240), (420, 200), (470, 196), (460, 300), (330, 320), (316, 380), (322, 470)])
    doc.add('<path d="%s" fill="#9a9a9a" fill-opacity="0.35"/>' % side)
    texture = "".join('<circle cx="%d" cy="%d" r="1.8" fill="#000" opacity="0.18"/>' % (x, y)
                      for y in range(190, 470, 11) for x in range(286 + (y // 11 % 2) * 5, 480, 11))
    doc.add('<g clip-path="url(#%s)">%s</g>' % (doc.clip(side), texture))
    top = smooth([(440, 300, 0.3), (430, 200), (480, 140), (570, 120), (680, 150), (750, 230), (770, 340), (760, 470, 0.3),
                  (730, 470), (726, 380), (700, 320), (600, 300), (520, 310)])
    Piece(top, strands=[[(480, 160), (600, 160), (700, 230), (740, 360)], [(470, 220), (600, 220), (700, 300)]],
          shines=[shine([(500, 150), (600, 136), (690, 170)], 16)], cast=fringe_cast([(520, 310), (600, 300), (700, 320), (726, 380)])).draw(doc)
    return doc.svg(), None


def half_up():
    front, back = long_straight()
    doc = Doc()
    Piece(ellipse_path(CX, 120, 46, 38), strands=[[(480, 116), (CX, 98), (546, 118)]]).draw(doc)
    knot = doc.svg()
    return front.replace("</defs>\n", "</defs>\n" + knot.split("</defs>\n", 1)[1].rsplit("\n</svg>", 1)[0] + "\n", 1), back


def _curly_long_back():
    outer = _bumps(CX, 480, 300, 400, 12, 150, 390, 0.05)
    return Piece(smooth(outer + [(790, 880), (CX, 900), (234, 880)]), base=BACK)


def curly_long():
    front, _ = curly_short()
    bdoc = Doc()
    _curly_long_back().draw(bdoc)
    for x, y in ((230, 500), (220, 700), (800, 500), (810, 700), (260, 850), (770, 850)):
        _curl(bdoc, x, y, 20, 0.28)
    return front, bdoc.svg()


def shag():
    front, _ = messy()
    back = Piece(sym([(CX, 300), (300, 330), (240, 480), (236, 640, 0.4), (280, 610), (300, 700, 0.3), (380, 690), (CX, 700)]), base=BACK,
                 strands=both([[(270, 480), (264, 600)]]))
    return front, picture([back])


def mullet():
    front, _ = spiky()
    back = Piece(sym([(CX, 300), (310, 330), (260, 480), (262, 700, 0.4), (300, 760, 0.3), (330, 700), (CX, 720)]), base=BACK,
                 strands=both([[(290, 500), (286, 700)]]))
    return front, picture([back])


def wavy_long():
    left = [(CX, 150), (420, 150), (340, 186), (290, 250), (262, 340), (240, 460), (262, 560), (236, 660), (262, 760), (246, 860, 0.0),
            (290, 800), (312, 700), (290, 600), (310, 500), (312, 390), (356, 330), (420, 296), (480, 270), (CX, 240)]
    strands_l = [[(470, 170), (360, 250), (290, 420), (280, 560), (270, 700), (276, 820)]]
    fl = Piece(smooth(left), strands=strands_l, shines=[shine([(290, 360), (330, 250), (420, 180)], 20)],
               cast=fringe_cast([(312, 390), (356, 330), (420, 296), (480, 270), (CX, 250)]))
    fr = Piece(smooth(mirror(left)), strands=[mirror(s) for s in strands_l], shines=[shine(mirror([(420, 180), (330, 250), (290, 360)]), 20)],
               cast=fringe_cast(mirror([(CX, 250), (480, 270), (420, 296), (356, 330), (312, 390)])))
    back = Piece(sym([(CX, 150), (380, 170), (270, 260), (226, 420), (206, 560), (230, 680), (200, 800), (226, 910, 0.5), (CX, 920)]),
                 base=BACK, strands=both([[(300, 500), (280, 700), (300, 880)]]))
    return picture([fl, fr]), picture([back])


def _combined(front_of, back_of):
    return lambda: (front_of()[0], back_of()[1])


def _mirror_style(make):
    def made():
        front, back = make()
        return mirrored(front), mirrored(back)
    return made


STYLES = [
    ("short crop", short_crop, ()),
    ("side part", side_part, ()),
    ("buzz", buzz, ()),
    ("curly", curly_short, ()),
    ("afro", afro, ("tall",)),
    ("long straight", long_straight, ()),
    ("bob", bob, ()),
    ("ponytail", ponytail, ()),
    ("top bun", top_bun, ("tall",)),
    ("pigtails", pigtails, ()),
    ("mohawk", mohawk, ("tall",)),
    ("spiky", spiky, ("tall",)),
    ("pixie", pixie, ()),
    ("braids", braids, ()),
    ("quiff", quiff, ("tall",)),
    ("messy", messy, ()),
    ("curtain", curtain_long, ()),
    ("long bangs", long_bangs, ()),
    ("undercut", undercut, ()),
    ("bald", bald, ()),
    ("shaved", shaved, ()),
    ("crew cut", crew_cut, ()),
    ("side part left", _mirror_style(side_part), ()),
    ("coily", coily, ()),
    ("afro puffs", afro_puffs, ("tall",)),
    ("long layered", _combined(short_crop, long_straight), ()),
    ("box braids", box_braids, ()),
    ("space buns", space_buns, ("tall",)),
    ("bowl cut", bowl_cut, ()),
    ("low bun", low_bun, ()),
    ("ponytail left", _mirror_style(ponytail), ()),
    ("big afro", big_afro, ("tall",)),
    ("slick back", slick_back, ()),
    ("cornrows", cornrows, ()),
    ("curly long", curly_long, ()),
    ("man bun", man_bun, ("tall",)),
    ("pixie left", _mirror_style(pixie), ()),
    ("locs", locs, ()),
    ("side shave", side_shave, ()),
    ("wavy long", wavy_long, ()),
    ("half up", half_up, ()),
    ("shag", shag, ()),
    ("mullet", mullet, ("tall",)),
    ("undercut left", _mirror_style(undercut), ()),
    ("side part long", _combined(side_part, long_straight), ()),
    ("messy long", _combined(messy, curtain_long), ()),
]


def all_styles():
    fronts, backs = [], []
    for _, make, _ in STYLES:
        f, b = make()
        fronts.append(f)
        backs.append(b)
    return fronts, backs
