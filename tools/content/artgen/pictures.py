"""The app's other pictures: tab icons, the gallery cell, buttons, memory cards, self-promotion
banners, loading frames and the app icon. Line art in the interface's dark rose on light pinks,
so the theme's light tints keep them readable."""

import math

from svg import Doc, smooth, circle, ellipse_path, taper, sym, fmt

INK = "#822a3b"
PINK = "#ffd3dc"
ROSE = "#ff8fa8"
W = 14  # icon line width at 256 px


def _doc(size):
    return Doc(size, size)


def _s(d, fill="none", width=W, color=INK):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>' % (
        d, fill, color, fmt(width))


def _drop(doc, x=196, y=196, r=40):
    """The paint-drop badge of a palette tab."""
    d = smooth([(x, y - r * 1.5, 0.0), (x + r * 0.9, y - r * 0.2), (x + r * 0.7, y + r * 0.7), (x, y + r),
                (x - r * 0.7, y + r * 0.7), (x - r * 0.9, y - r * 0.2)])
    doc.add(_s(d, fill=ROSE, width=10))
    doc.add('<path d="%s" fill="#ffffff" opacity="0.8"/>' % ellipse_path(x - r * 0.3, y + r * 0.05, r * 0.16, r * 0.3, 20))


# ------------------------------------------------------------------------------------- tab icons
def _icon_background(doc, fill):
    doc.add('<rect x="34" y="50" width="188" height="156" rx="22" fill="%s" stroke="%s" stroke-width="%d"/>' % (fill, INK, W))
    doc.add(_s("M52 184 L104 120 L140 160 L164 134 L206 184 Z", fill="#ffffff", width=10))
    doc.add(_s(circle(170, 92, 18), fill="#ffe07a", width=10))


def _icon_body(doc, fill):
    doc.add(_s(sym([(128, 130), (100, 132), (96, 150), (60, 166), (40, 200), (36, 236, 0.0), (128, 236, 0.0)], 128), fill=fill))
    doc.add(_s(ellipse_path(128, 86, 46, 54), fill="#ffffff"))


def _icon_head(doc, fill):
    doc.add(_s(sym([(128, 36), (76, 50), (56, 110), (66, 180), (128, 222)], 128), fill=fill))
    doc.add('<circle cx="104" cy="124" r="9" fill="%s"/><circle cx="152" cy="124" r="9" fill="%s"/>' % (INK, INK))
    doc.add(_s("M104 166 Q128 184 152 166", width=10))


def _icon_ears(doc, fill):
    doc.add(_s(smooth([(150, 40), (206, 70), (210, 140), (170, 180), (160, 222), (110, 226), (90, 190), (74, 120), (96, 56)]), fill=fill))
    doc.add(_s(smooth([(112, 96), (140, 80), (170, 104), (160, 140), (136, 150), (140, 180)], closed=False), width=10))


def _icon_eyes(doc, fill):
    d = smooth([(30, 128, 0.3), (128, 62), (226, 128, 0.3), (128, 194)])
    doc.add(_s(d, fill="#ffffff"))
    doc.add(_s(circle(128, 128, 40), fill=fill, width=10))
    doc.add('<circle cx="128" cy="128" r="18" fill="%s"/><circle cx="116" cy="114" r="8" fill="#ffffff"/>' % INK)


def _icon_brows(doc, fill):
    for s in (-1, 1):
        d = taper([(128 + s * 20, 96), (128 + s * 60, 74), (128 + s * 102, 92)], lambda u: 28 - 14 * u)
        doc.add(_s(d, fill=fill, width=9))
        doc.add(_s(ellipse_path(128 + s * 58, 160, 30, 22), fill="#ffffff", width=10))
        doc.add('<circle cx="%d" cy="162" r="10" fill="%s"/>' % (128 + s * 58, INK))


def _icon_nose(doc, fill):
    doc.add(_s(smooth([(120, 40), (140, 120), (180, 176), (160, 204), (110, 206), (80, 184), (102, 150), (108, 90)]), fill=fill))
    doc.add('<ellipse cx="116" cy="190" rx="10" ry="7" fill="%s"/><ellipse cx="156" cy="190" rx="10" ry="7" fill="%s"/>' % (INK, INK))


def _icon_mouth(doc, fill):
    d = smooth([(34, 110, 0.2), (90, 92), (128, 104), (166, 92), (222, 110, 0.2), (176, 178), (128, 192), (80, 178)])
    doc.add(_s(d, fill=fill))
    doc.add(_s("M40 112 Q128 150 216 112", width=10))


def _icon_details(doc, fill):
    for x, y, r in ((100, 110, 60), (184, 70, 30), (180, 180, 36)):
        pts = []
        for k in range(8):
            a = -math.pi / 2 + math.pi * k / 4
            rr = r if k % 2 == 0 else r * 0.32
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a), 0.0))
        doc.add(_s(smooth(pts), fill=fill if r > 40 else "#ffe07a", width=10))


def _icon_facial_hair(doc, fill):
    d = sym([(128, 100), (96, 88), (56, 96), (30, 126), (26, 96, 0.3), (10, 110), (24, 150), (64, 160), (100, 144), (128, 138)], 128)
    doc.add(_s(d, fill=fill, width=12))


def _icon_clothes(doc, fill):
    d = smooth([(92, 44, 0.0), (128, 64), (164, 44, 0.0), (226, 76, 0.0), (206, 130, 0.0), (182, 118, 0.0), (184, 222, 0.0),
                (72, 222, 0.0), (74, 118, 0.0), (50, 130, 0.0), (30, 76, 0.0)])
    doc.add(_s(d, fill=fill))
    doc.add(_s("M92 46 Q128 92 164 46", width=10))


def _icon_hair(doc, fill):
    d = smooth([(40, 214, 0.3), (30, 120), (70, 50), (140, 30), (204, 58), (230, 130), (220, 214, 0.3), (190, 214, 0.3), (186, 130),
                (150, 96), (100, 120), (72, 150), (70, 214, 0.3)])
    doc.add(_s(d, fill=fill))
    doc.add(_s(smooth([(84, 64), (130, 56), (176, 76)], closed=False), width=9, color="#ffffff"))


def _icon_accessory(doc, fill):
    for s in (-1, 1):
        doc.add(_s(circle(128 + s * 56, 136, 44), fill=fill))
        doc.add('<path d="M%d 112 l18 -16" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>' % (128 + s * 56 - 24))
    doc.add(_s("M106 124 Q128 108 150 124", width=10))
    doc.add(_s("M30 124 L12 104 M226 124 L244 104", width=10))


ICONS = {
    "background": _icon_background, "body": _icon_body, "head": _icon_head, "ears": _icon_ears, "eyes": _icon_eyes,
    "brows": _icon_brows, "nose": _icon_nose, "mouth": _icon_mouth, "details": _icon_details,
    "facial_hair": _icon_facial_hair, "clothes": _icon_clothes, "hair": _icon_hair, "accessory": _icon_accessory,
}


def tab_icon(title, palette):
    doc = _doc(256)
    ICONS[title](doc, ROSE if palette else PINK)
    if palette:
        _drop(doc)
    return doc.svg()


def media_icon():
    doc = _doc(192)
    doc.add('<rect x="28" y="44" width="136" height="110" rx="16" fill="#ffffff" stroke="%s" stroke-width="11"/>' % INK)
    doc.add(_s("M42 140 L80 96 L106 124 L124 106 L152 140 Z", fill=PINK, width=8))
    doc.add(_s(circle(128, 76, 12), fill="#ffe07a", width=8))
    doc.add(_s(circle(150, 150, 30), fill=ROSE, width=9))
    doc.add(_s("M150 134 V166 M134 150 H166", width=9, color="#ffffff"))
    return doc.svg()


# ------------------------------------------------------------------------------------- buttons
def _button(draw):
    doc = _doc(128)
    draw(doc)
    return doc.svg()


def _menu(doc):
    for y in (40, 64, 88):
        doc.add(_s("M30 %d H98" % y, width=11))



def _dice(doc):
    doc.add('<rect x="24" y="24" width="80" height="80" rx="18" fill="#ffffff" stroke="%s" stroke-width="9" transform="rotate(-10 64 64)"/>' % INK)
    for x, y in ((44, 44), (64, 64), (84, 84), (84, 44), (44, 84)):
        doc.add('<circle cx="%d" cy="%d" r="7" fill="%s" transform="rotate(-10 64 64)"/>' % (x, y, INK))


def _clear(doc):
    doc.add(_s("M38 44 H90 L84 108 H44 Z", fill=PINK, width=9))
    doc.add(_s("M30 40 H98 M54 40 V28 H74 V40", width=9))
    doc.add(_s("M56 60 V92 M72 60 V92", width=7))


def _clear_layer(doc):
    doc.add(_s("M64 20 L112 46 L64 72 L16 46 Z", fill="#ffffff", width=8))
    doc.add(_s("M16 70 L64 96 L112 70", width=8))
    doc.add(_s(circle(94, 96, 22), fill=ROSE, width=7))
    doc.add(_s("M86 88 L102 104 M102 88 L86 104", width=6, color="#ffffff"))


def _export(doc):
    doc.add(_s("M30 70 V100 H98 V70", width=10))
    doc.add(_s("M64 24 V80 M42 58 L64 80 L86 58", width=10))


def _share(doc):
    for x, y in ((36, 64), (92, 34), (92, 94)):
        doc.add(_s(circle(x, y, 14), fill=PINK, width=8))
    doc.add(_s("M49 57 L79 41 M49 71 L79 87", width=8))


def _slots(doc):
    for i, (x, y) in enumerate(((26, 26), (70, 26), (26, 70), (70, 70))):
        doc.add('<rect x="%d" y="%d" width="34" height="34" rx="8" fill="%s" stroke="%s" stroke-width="8"/>' % (
            x, y, ROSE if i == 0 else "#ffffff", INK))


def _more_slots(doc):
    _slots(doc)
    doc.add(_s(circle(96, 96, 24), fill=ROSE, width=7))
    doc.add(_s("M96 84 V108 M84 96 H108", width=7, color="#ffffff"))


def _close(doc):
    doc.add(_s("M36 36 L92 92 M92 36 L36 92", width=12))


def _undo(doc):
    doc.add(_s("M44 54 H80 Q104 54 104 78 Q104 102 80 102 H52", width=11))
    doc.add(_s("M58 34 L36 54 L58 74", width=11))


def _redo(doc):
    doc.add(_s("M84 54 H48 Q24 54 24 78 Q24 102 48 102 H76", width=11))
    doc.add(_s("M70 34 L92 54 L70 74", width=11))


def _kept(doc):
    doc.add(_s("M42 58 V44 Q42 22 64 22 Q86 22 86 44 V58", width=11))
    doc.add('<rect x="28" y="56" width="72" height="54" rx="12" fill="%s" stroke="%s" stroke-width="9"/>' % (ROSE, INK))
    doc.add(_s("M64 74 V92", width=9, color="#ffffff"))


def _lock(doc):
    """The badge of a locked grid tile: a white padlock on a dark disc, legible on any preview."""
    doc.add('<circle cx="64" cy="64" r="60" fill="%s" stroke="#ffffff" stroke-width="6"/>' % INK)
    doc.add(_s("M46 60 V46 A18 18 0 0 1 82 46 V60", width=10, color="#ffffff"))
    doc.add('<rect x="34" y="58" width="60" height="44" rx="9" fill="#ffffff"/>')
    doc.add('<circle cx="64" cy="77" r="7" fill="%s"/>' % INK)
    doc.add(_s("M64 80 V91", width=6))


def _rate(doc):
    """Five stars in a row: the rating prompt's menu entry."""
    for k in range(5):
        cx = 16 + 24 * k
        pts = []
        for j in range(10):
            a = -math.pi / 2 + math.pi * j / 5
            r = 11 if j % 2 == 0 else 4.5
            pts.append("%.1f %.1f" % (cx + r * math.cos(a), 66 + r * math.sin(a)))
        doc.add('<path d="M%s Z" fill="#ffd45c" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
            " L".join(pts), INK))


def _round_button(doc):
    doc.add('<circle cx="64" cy="66" r="58" fill="%s" opacity="0.25"/>' % INK)
    doc.add('<circle cx="64" cy="62" r="58" fill="#ffffff"/>')


BUTTONS = {"menu": _menu, "random": _dice, "clear": _clear, "clear_layer": _clear_layer, "export": _export,
           "share": _share, "slots": _slots, "more_slots": _more_slots, "close": _close, "button": _round_button,
           "undo": _undo, "redo": _redo, "kept": _kept, "lock": _lock,
           "rate": _rate}


# ------------------------------------------------------------------------------------- memory cards
def _card_shape(doc, pts, fill, width=9):
    doc.add(_s(smooth(pts), fill=fill, width=width))


def _star_pts(cx, cy, r1, r2, n=5):
    pts = []
    for k in range(n * 2):
        a = -math.pi / 2 + math.pi * k / n
        r = r1 if k % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a), 0.15))
    return pts


def _heart(cx, cy, s):
    return ("M{0} {1} C{0} {2} {3} {2} {3} {1} C{3} {4} {0} {5} {0} {6} C{0} {5} {7} {4} {7} {1} C{7} {2} {0} {2} {0} {1} Z"
            .format(cx, cy - 30 * s, cy - 80 * s, cx - 70 * s, cy + 20 * s, cy + 50 * s, cy + 84 * s, cx + 70 * s))


def card(kind):
    doc = _doc(256)
    c = 128
    if kind == "star":
        _card_shape(doc, _star_pts(c, 136, 96, 42), "#ffd45c")
    elif kind == "heart":
        doc.add(_s(_heart(c, 120, 1.1), fill="#ff6f91", width=9))
    elif kind == "sun":
        for k in range(12):
            a = 2 * math.pi * k / 12
            doc.add(_s("M%.1f %.1f L%.1f %.1f" % (c + 70 * math.cos(a), c + 70 * math.sin(a), c + 104 * math.cos(a), c + 104 * math.sin(a)), width=10, color="#f0a020"))
        doc.add(_s(circle(c, c, 56), fill="#ffd45c"))
    elif kind == "moon":
        doc.add(_s("M160 40 A92 92 0 1 0 216 172 A72 72 0 1 1 160 40 Z", fill="#fff0a8"))
    elif kind == "flower":
        for k in range(6):
            a = 2 * math.pi * k / 6
            doc.add(_s(circle(c + 52 * math.cos(a), c + 52 * math.sin(a), 36), fill="#c7a6ff", width=8))
        doc.add(_s(circle(c, c, 32), fill="#ffd45c", width=8))
    elif kind == "cat":
        doc.add(_s(smooth([(60, 110, 0.2), (70, 40, 0.0), (110, 80), (146, 80), (186, 40, 0.0), (196, 110, 0.2), (200, 170), (128, 216), (56, 170)]),
                   fill="#ffb072"))
        doc.add('<circle cx="100" cy="138" r="10" fill="%s"/><circle cx="156" cy="138" r="10" fill="%s"/>' % (INK, INK))
        doc.add(_s("M116 168 Q128 180 140 168 M128 160 V168", width=7))
    elif kind == "ice cream":
        doc.add(_s("M84 128 L128 232 L172 128 Z", fill="#f3c27a"))
        doc.add(_s(smooth([(74, 132, 0.3), (80, 84), (128, 40), (176, 84), (182, 132, 0.3)]), fill="#ffb0c8"))
        doc.add(_s(circle(128, 38, 14), fill="#ff4f6f", width=7))
    elif kind == "cupcake":
        doc.add(_s("M70 140 L86 224 H170 L186 140 Z", fill="#8fd3ff"))
        doc.add(_s(smooth([(60, 146, 0.3), (70, 96), (128, 60), (186, 96), (196, 146, 0.3)]), fill="#fff0f4"))
        for x, y in ((100, 110), (140, 96), (160, 126), (116, 134)):
            doc.add('<rect x="%d" y="%d" width="14" height="6" rx="3" fill="#ff6f91" transform="rotate(30 %d %d)"/>' % (x, y, x, y))
    elif kind == "balloon":
        doc.add(_s(smooth([(128, 30), (186, 70), (188, 130), (128, 184, 0.3), (68, 130), (70, 70)]), fill="#ff6f6f"))
        doc.add(_s("M128 186 Q110 210 132 236", width=6))
        doc.add('<path d="%s" fill="#ffffff" opacity="0.6"/>' % ellipse_path(100, 84, 12, 24, 30))
    elif kind == "crown":
        doc.add(_s(smooth([(50, 190, 0.0), (44, 80, 0.0), (92, 130, 0.0), (128, 56, 0.0), (164, 130, 0.0), (212, 80, 0.0), (206, 190, 0.0)]),
                   fill="#ffd45c"))
        doc.add(_s(circle(128, 160, 14), fill="#6fd3f7", width=7))
    elif kind == "rainbow":
        for i, col in enumerate(("#ff6f6f", "#ffb45c", "#ffe066", "#7be08a", "#6fb8f7")):
            r = 100 - i * 16
            doc.add('<path d="M%d 180 A%d %d 0 0 1 %d 180" fill="none" stroke="%s" stroke-width="17"/>' % (c - r, r, r, c + r, col))
        doc.add(_s(smooth([(30, 190), (60, 170), (90, 186), (80, 206), (40, 208)]), fill="#ffffff", width=7))
        doc.add(_s(smooth([(166, 190), (196, 170), (226, 186), (216, 206), (176, 208)]), fill="#ffffff", width=7))
    elif kind == "cherry":
        doc.add(_s("M100 170 Q110 100 160 50 Q150 110 168 164", width=8, color="#4a8a3a"))
        doc.add(_s(circle(92, 178, 40), fill="#ff4f6f"))
        doc.add(_s(circle(168, 170, 40), fill="#ff4f6f"))
        doc.add(_s(ellipse_path(176, 64, 34, 16, -20), fill="#7be08a", width=7))
    elif kind == "fish":
        doc.add(_s(smooth([(40, 128, 0.5), (110, 70), (180, 110), (226, 70, 0.0), (214, 128, 0.2), (226, 186, 0.0), (180, 146), (110, 186)]),
                   fill="#6fd3f7"))
        doc.add('<circle cx="88" cy="116" r="10" fill="%s"/>' % INK)
    elif kind == "mushroom":
        doc.add(_s("M100 140 L96 220 H160 L156 140 Z", fill="#fff3e0"))
        doc.add(_s(smooth([(36, 150, 0.2), (56, 80), (128, 40), (200, 80), (220, 150, 0.2)]), fill="#ff6f6f"))
        for x, y, r in ((96, 92, 14), (150, 80, 12), (180, 122, 10), (70, 128, 9)):
            doc.add('<circle cx="%d" cy="%d" r="%d" fill="#ffffff"/>' % (x, y, r))
    return doc.svg()


CARDS = ["star", "heart", "sun", "moon", "flower", "cat", "ice cream", "cupcake", "balloon", "crown", "rainbow",
         "cherry", "fish", "mushroom"]


def card_back():
    doc = Doc(256, 320)
    doc.add('<rect x="8" y="8" width="240" height="304" rx="28" fill="%s" stroke="%s" stroke-width="10"/>' % (ROSE, INK))
    pat = doc.uid("pat")
    doc.defs.append('<pattern id="%s" width="32" height="32" patternUnits="userSpaceOnUse"><circle cx="16" cy="16" r="6" '
                    'fill="#ffffff" opacity="0.35"/></pattern>' % pat)
    doc.add('<rect x="24" y="24" width="208" height="272" rx="18" fill="url(#%s)" stroke="#ffffff" stroke-width="6"/>' % pat)
    doc.add('<circle cx="128" cy="160" r="54" fill="#ffffff"/>')
    doc.add('<text x="128" y="188" font-family="Noto Sans" font-weight="bold" font-size="84" text-anchor="middle" fill="%s">?</text>' % INK)
    return doc.svg()


def card_face():
    doc = Doc(256, 320)
    doc.add('<rect x="8" y="8" width="240" height="304" rx="28" fill="#ffffff" stroke="%s" stroke-width="10"/>' % INK)
    doc.add('<rect x="22" y="22" width="212" height="276" rx="18" fill="none" stroke="%s" stroke-width="4"/>' % PINK)
    return doc.svg()


# ------------------------------------------------------------------------------------- banners
BANNERS = [
    ("Puzzle Pop", "Match, pop and relax!", "#7ec8ff", "#b39cff", "puzzle"),
    ("Pet Doodle", "Draw your own cute pets", "#ffb36b", "#ff7aa2", "pet"),
    ("Star Runner", "Dash through the night sky", "#3b3f8f", "#8a5bd6", "star"),
]


def banner(name, slogan, c1, c2, motif):
    # Square corners and no words: the banner is drawn flush like a served one, and the app writes its
    # name, its line and "Play" over it from the text table (the words here only name the banner).
    doc = Doc(960, 150)
    doc.add('<rect width="960" height="150" fill="%s"/>' % doc.gradient([(0, c1), (1, c2)], x2=1, y2=0))
    doc.add('<rect x="14" y="14" width="122" height="122" rx="28" fill="#ffffff"/>')
    if motif == "puzzle":
        for i, (x, y, col) in enumerate(((38, 38, "#ff6f91"), (78, 38, "#ffd45c"), (38, 78, "#6fd3f7"), (78, 78, "#7be08a"))):
            doc.add('<rect x="%d" y="%d" width="36" height="36" rx="9" fill="%s" stroke="%s" stroke-width="5"/>' % (x, y, col, INK))
    elif motif == "pet":
        doc.add(_s(smooth([(40, 70, 0.2), (46, 30, 0.0), (66, 54), (104, 54), (124, 30, 0.0), (130, 70, 0.2), (126, 104), (85, 124), (44, 104)]),
                   fill="#ffb072", width=7))
        doc.add('<circle cx="68" cy="84" r="6" fill="%s"/><circle cx="102" cy="84" r="6" fill="%s"/>' % (INK, INK))
    else:
        doc.add(_s(smooth(_star_pts(75, 79, 46, 20)), fill="#ffd45c", width=7))
    doc.add('<rect x="770" y="42" width="166" height="66" rx="33" fill="#ffffff"/>')
    return doc.svg()


# ------------------------------------------------------------------------------------- loading
def loading_frame(i, frames=8):
    doc = _doc(128)
    for k in range(frames):
        a = 2 * math.pi * k / frames - math.pi / 2
        age = (i - k) % frames
        r = 12 - age * 1.0
        op = 1.0 - age * 0.11
        doc.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f"/>' % (
            64 + 42 * math.cos(a), 64 + 42 * math.sin(a), max(r, 5), ROSE if age else INK, op))
    return doc.svg()


# ------------------------------------------------------------------------------------- app icon
def app_icon():
    doc = _doc(512)
    doc.add('<rect x="16" y="16" width="480" height="480" rx="110" fill="%s"/>' % doc.gradient([(0, "#ffd3dc"), (1, "#ff8fa8")]))
    doc.add('<circle cx="256" cy="250" r="150" fill="#ffffff" opacity="0.35"/>')
    face = sym([(256, 120), (186, 130), (150, 190), (150, 270), (176, 340), (256, 378)], 256)
    doc.add(_s(face, fill="#ffe3cf", width=12))
    hair = smooth([(140, 250, 0.3), (136, 170), (190, 110), (270, 98), (340, 124), (374, 190), (372, 250, 0.3), (350, 230), (320, 186),
                   (260, 196), (200, 180), (160, 220)])
    doc.add(_s(hair, fill="#6b4430", width=12))
    doc.add('<circle cx="216" cy="262" r="14" fill="%s"/><circle cx="296" cy="262" r="14" fill="%s"/>' % (INK, INK))
    doc.add('<circle cx="211" cy="256" r="5" fill="#ffffff"/><circle cx="291" cy="256" r="5" fill="#ffffff"/>')
    doc.add(_s("M224 316 Q256 340 288 316", width=11))
    doc.add('<ellipse cx="190" cy="304" rx="20" ry="12" fill="#ff6f86" opacity="0.4"/><ellipse cx="322" cy="304" rx="20" ry="12" fill="#ff6f86" opacity="0.4"/>')
    for x, y, r in ((410, 120, 34), (446, 196, 18), (96, 380, 22)):
        pts = []
        for k in range(8):
            a = -math.pi / 2 + math.pi * k / 4
            rr = r if k % 2 == 0 else r * 0.3
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a), 0.0))
        doc.add(_s(smooth(pts), fill="#ffe07a", width=8))
    return doc.svg()


def all_pictures(titles):
    """Resource path (without extension) -> SVG text."""
    out = {}
    for t in titles:
        out["icons/" + t] = tab_icon(t, False)
        out["icons/" + t + "_fill"] = tab_icon(t, True)
    out["MediaIcon"] = media_icon()
    for name, draw in BUTTONS.items():
        out["ui/" + name] = _button(draw)
    for i, kind in enumerate(CARDS):
        out["memory/card_%d" % i] = card(kind)
    out["memory/card_back"] = card_back()
    out["memory/card_face"] = card_face()
    for i, b in enumerate(BANNERS):
        out["banners/banner_%d" % i] = banner(*b)
    for i in range(8):
        out["loading/frame_%d" % i] = loading_frame(i)
    out["app_icon"] = app_icon()
    return out
