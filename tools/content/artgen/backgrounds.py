"""Backgrounds: full-frame pictures (the export draws every avatar onto its background). Parts 0
and 1 are plain white and a soft light-grey vignette for the palette to colour; the others are
coloured gradients and patterns."""

import math
import random

from svg import Doc, fmt, circle, smooth


def _rect(doc, fill):
    doc.add('<rect width="1024" height="1024" fill="%s"/>' % fill)


def _pattern(doc, size, content, transform=""):
    pid = doc.uid("pat")
    t = ' patternTransform="%s"' % transform if transform else ""
    doc.defs.append('<pattern id="%s" width="%s" height="%s" patternUnits="userSpaceOnUse"%s>%s</pattern>' % (
        pid, fmt(size), fmt(size), t, content))
    return "url(#%s)" % pid


def plain():
    doc = Doc()
    _rect(doc, "#ffffff")
    return doc.svg()


def vignette():
    doc = Doc()
    _rect(doc, doc.radial([(0, "#ffffff"), (0.55, "#f7f7f7"), (1, "#d9d9d9")], cx=0.5, cy=0.42, r=0.75))
    return doc.svg()


def gradient(top, bottom):
    doc = Doc()
    _rect(doc, doc.gradient([(0, top), (1, bottom)]))
    doc.add('<rect width="1024" height="1024" fill="%s"/>' % doc.radial(
        [(0, "#ffffff", 0.35), (1, "#ffffff", 0)], cx=0.5, cy=0.4, r=0.55))
    return doc.svg()


def dots(base, dot, step=96, r=14):
    doc = Doc()
    _rect(doc, base)
    content = '<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
        fmt(step / 4), fmt(step / 4), fmt(r), dot, fmt(step * 3 / 4), fmt(step * 3 / 4), fmt(r), dot)
    _rect(doc, _pattern(doc, step, content))
    _glow(doc)
    return doc.svg()


def stripes(base, stripe, width=40, angle=45):
    doc = Doc()
    _rect(doc, base)
    content = '<rect width="%s" height="%s" fill="%s"/>' % (fmt(width), fmt(width * 2), stripe)
    _rect(doc, _pattern(doc, width * 2, content, "rotate(%s)" % fmt(angle)))
    _glow(doc)
    return doc.svg()


def checks(base, check, size=128):
    doc = Doc()
    _rect(doc, base)
    content = '<rect width="%s" height="%s" fill="%s"/><rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
        fmt(size / 2), fmt(size / 2), check, fmt(size / 2), fmt(size / 2), fmt(size / 2), fmt(size / 2), check)
    _rect(doc, _pattern(doc, size, content))
    _glow(doc)
    return doc.svg()


def _glow(doc, opacity=0.45):
    doc.add('<rect width="1024" height="1024" fill="%s"/>' % doc.radial(
        [(0, "#ffffff", opacity), (1, "#ffffff", 0)], cx=0.5, cy=0.42, r=0.6))


def sky():
    doc = Doc()
    _rect(doc, doc.gradient([(0, "#7ec4f2"), (1, "#d8f0ff")]))
    for cx, cy, s in ((190, 230, 1.0), (820, 160, 0.8), (760, 640, 1.2), (140, 720, 0.9)):
        blobs = "".join('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(cx + dx * s), fmt(cy + dy * s), fmt(r * s))
                        for dx, dy, r in ((-70, 10, 50), (-20, -20, 66), (50, 0, 56), (100, 20, 40)))
        doc.add('<g fill="#ffffff" opacity="0.9">%s<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></g>' % (
            blobs, fmt(cx - 120 * s), fmt(cy + 10 * s), fmt(260 * s), fmt(50 * s), fmt(25 * s)))
    return doc.svg()


def sunset():
    doc = Doc()
    _rect(doc, doc.gradient([(0, "#6b5bd2"), (0.55, "#f08aa8"), (1, "#ffc98a")]))
    doc.add('<circle cx="512" cy="760" r="300" fill="#ffe3a8" opacity="0.75"/>')
    doc.add('<circle cx="512" cy="760" r="220" fill="#fff2cc" opacity="0.7"/>')
    for k in range(5):
        y = 840 + k * 40
        doc.add('<rect x="0" y="%d" width="1024" height="%d" fill="#ffffff" opacity="%s"/>' % (y, 10 + k * 3, fmt(0.12 + k * 0.03)))
    return doc.svg()


def rays(base, ray):
    doc = Doc()
    _rect(doc, base)
    cx, cy = 512, 470
    for k in range(16):
        a0 = 2 * math.pi * k / 16
        a1 = a0 + math.pi / 16
        pts = "M%d %d L%s %s L%s %s Z" % (cx, cy, fmt(cx + 1500 * math.cos(a0)), fmt(cy + 1500 * math.sin(a0)),
                                          fmt(cx + 1500 * math.cos(a1)), fmt(cy + 1500 * math.sin(a1)))
        doc.add('<path d="%s" fill="%s"/>' % (pts, ray))
    _glow(doc, 0.6)
    return doc.svg()


def confetti(base, colors, seed=7):
    doc = Doc()
    _rect(doc, base)
    rnd = random.Random(seed)
    for _ in range(70):
        x, y = rnd.uniform(0, 1024), rnd.uniform(0, 1024)
        c = rnd.choice(colors)
        a = rnd.uniform(0, 180)
        if rnd.random() < 0.5:
            doc.add('<rect x="%s" y="%s" width="34" height="14" rx="7" fill="%s" transform="rotate(%s %s %s)"/>' % (
                fmt(x - 17), fmt(y - 7), c, fmt(a), fmt(x), fmt(y)))
        else:
            doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x), fmt(y), fmt(rnd.uniform(7, 13)), c))
    _glow(doc, 0.5)
    return doc.svg()


def night():
    doc = Doc()
    _rect(doc, doc.gradient([(0, "#1d2452"), (1, "#4b3b7a")]))
    rnd = random.Random(3)
    for _ in range(90):
        x, y, r = rnd.uniform(0, 1024), rnd.uniform(0, 1024), rnd.uniform(1.5, 4.5)
        doc.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="%s"/>' % (fmt(x), fmt(y), fmt(r), fmt(rnd.uniform(0.4, 1))))
    for x, y, s in ((160, 180, 1.0), (860, 300, 0.8), (880, 820, 0.6), (120, 760, 0.7)):
        doc.add('<path d="%s" fill="#fff3b0"/>' % _star(x, y, 30 * s, 12 * s))
    doc.add('<circle cx="820" cy="160" r="70" fill="#fff3c4"/><circle cx="850" cy="140" r="62" fill="#2a2f62"/>')
    return doc.svg()


def hearts(base, heart):
    doc = Doc()
    _rect(doc, base)
    h = "M0 -10 C0 -28 -28 -30 -28 -10 C-28 6 -10 16 0 28 C10 16 28 6 28 -10 C28 -30 0 -28 0 -10 Z"
    content = ('<path d="%s" fill="%s" transform="translate(40 40)"/>'
               '<path d="%s" fill="%s" transform="translate(120 120) scale(0.8)"/>') % (h, heart, h, heart)
    _rect(doc, _pattern(doc, 160, content))
    _glow(doc)
    return doc.svg()


def bokeh(base, colors, seed=11):
    doc = Doc()
    _rect(doc, doc.gradient([(0, base[0]), (1, base[1])]))
    rnd = random.Random(seed)
    blur = doc.blur(6)
    for _ in range(26):
        x, y, r = rnd.uniform(0, 1024), rnd.uniform(0, 1024), rnd.uniform(30, 110)
        doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s" filter="url(#%s)"/>' % (
            fmt(x), fmt(y), fmt(r), rnd.choice(colors), fmt(rnd.uniform(0.25, 0.55)), blur))
    return doc.svg()


def waves(base, wave):
    doc = Doc()
    _rect(doc, base)
    for k in range(7):
        y = 120 + k * 150
        pts = [(-100 + i * 160, y + (30 if i % 2 else -30)) for i in range(9)]
        d = smooth(pts, closed=False) + " L1200 1200 L-200 1200 Z"
        doc.add('<path d="%s" fill="%s" opacity="0.35"/>' % (d, wave))
    _glow(doc)
    return doc.svg()


def _star(cx, cy, r1, r2, points=5):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + math.pi * k / points
        r = r1 if k % 2 == 0 else r2
        pts.append("%s %s" % (fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def all_backgrounds():
    return [
        plain(),
        vignette(),
        gradient("#ffd6e0", "#ffeede"),
        sky(),
        dots("#c9f0e1", "#a6e3cc"),
        stripes("#e6dcff", "#d8c9ff"),
        sunset(),
        rays("#ffe58a", "#ffd95c"),
        confetti("#d4f3f5", ["#ff8fab", "#ffd166", "#6fd3c1", "#8fa8ff", "#c39bff"]),
        night(),
        checks("#ffe9d6", "#ffdcc0"),
        hearts("#ffe1ea", "#ffc4d6"),
        bokeh(("#9fd8ff", "#d9c2ff"), ["#ffffff", "#fff0fb", "#e0f7ff"]),
        waves("#bfe8ff", "#7cc8f0"),
        gradient("#c8e6ff", "#eaf6ff"),
        gradient("#d9f7d0", "#fff7d6"),
        gradient("#e6d6ff", "#ffd9ec"),
        dots("#fff1c9", "#ffe29a", step=80, r=10),
        dots("#ffe0e8", "#ffc2d1", step=120, r=22),
        stripes("#d6f1ff", "#bfe6fb", width=56, angle=0),
        stripes("#ffe8cc", "#ffd9ad", width=30, angle=-45),
        checks("#e3f4e0", "#cdeac8", size=96),
        checks("#ece6ff", "#dcd2ff", size=160),
        rays("#c9ecff", "#a9defc"),
        rays("#ffd9e6", "#ffc2d6"),
        confetti("#fff6e0", ["#ff7b7b", "#5ec2ff", "#ffd166", "#7fd88f"], seed=19),
        hearts("#fff0e6", "#ffd2bd"),
        bokeh(("#ffd6a8", "#ff9fb6"), ["#ffffff", "#fff4d6", "#ffe3ee"], seed=23),
        waves("#d8f5e8", "#9fe0c4"),
        waves("#ffe7d1", "#ffc79c"),
        gradient("#ffe0c2", "#ffc2c2"),
        gradient("#d0f0f0", "#e8e0ff"),
        dots("#e2f0ff", "#c6defa", step=72, r=8),
        stripes("#f0ffe0", "#dcf5c4", width=48, angle=30),
        confetti("#ede6ff", ["#ffffff", "#ffd6f0", "#c9f2ff", "#fff2a8"], seed=31),
        bokeh(("#c2f0d8", "#a8d8ff"), ["#ffffff", "#eafff4", "#e0f0ff"], seed=37),
    ]
