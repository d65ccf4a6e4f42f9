"""Eyes, drawn as three stacked pictures per style: the white of the eye, the iris (white and grey
so the eye colour tints it) and the lids with pupil, highlights and lashes (fixed colours). Closed
styles have only lids. Shapes are given for the left eye in local units with +x pointing outward
from the face centre; the right eye is its mirror."""

import math

from anchors import CX, EYE_DX, EYE_Y
from svg import Doc, OUTLINE, smooth, taper, circle, ellipse_path

PUPIL = "#231918"


SCALE = 1.1


def _world(points, right):
    out = []
    for p in points:
        x = CX + EYE_DX + p[0] * SCALE if right else CX - EYE_DX - p[0] * SCALE
        out.append((x, EYE_Y + p[1] * SCALE) + tuple(p[2:]))
    return out


def _ellipse(w, h, n=12):
    return [(w * math.cos(2 * math.pi * k / n), h * math.sin(2 * math.pi * k / n)) for k in range(n)]


def almond(w, up, low, tilt=0.0, inner=0.0, flat=0.0):
    """An eye opening from the inner corner over the upper lid to the outer corner and back."""
    return [(-w, inner, 0.35), (-w * 0.5, -up + flat * 0.4), (w * 0.3, -up * 0.96 - tilt * 0.5), (w, -tilt, 0.3),
            (w * 0.45, low - tilt * 0.4), (-w * 0.4, low)]


class Eye:
    def __init__(self, opening=None, iris=26, iris_at=(0, 2), lid=None, lid_w=9, lower=True, lashes=(),
                 flick=10, closed=None, shine="round", lower_lashes=False):
        self.opening = opening
        self.iris, self.iris_at = iris, iris_at
        self.lid = lid  # upper lid points; default: the top of the opening
        self.lid_w, self.lower, self.lashes, self.flick = lid_w, lower, lashes, flick
        self.closed = closed  # points of a closed-eye line
        self.shine = shine
        self.lower_lashes = lower_lashes

    def upper(self):
        if self.lid:
            return self.lid
        o = self.opening
        top = [p for p in o if p[1] <= 0]
        # From the inner corner (smallest x) to the outer corner along the top.
        top = sorted(top, key=lambda p: p[0])
        return [(p[0], p[1]) for p in top]

    def bottom(self):
        o = self.opening
        low = sorted([p for p in o if p[1] > 0], key=lambda p: p[0])
        return [(p[0], p[1]) for p in low]


def round_eye(w, h, **kw):
    return Eye(opening=_ellipse(w, h), **kw)


STYLES = [
    ("round", round_eye(40, 44, iris=28, lashes=[(0.9, 12)])),
    ("almond", Eye(almond(50, 30, 22, tilt=6), iris=25, lashes=[(1.0, 14)])),
    ("big", round_eye(46, 50, iris=34, iris_at=(0, 4), shine="big", lashes=[(0.85, 12), (1.0, 16)])),
    ("smiling", Eye([(-46, 2, 0.4), (-22, -28), (20, -30), (46, -4, 0.4), (20, 6), (-22, 8)], iris=25,
                    iris_at=(0, -4), lashes=[(1.0, 12)])),
    ("sleepy", Eye(almond(48, 18, 24, tilt=2, flat=10), iris=25, iris_at=(0, 6), lid_w=11, shine="small")),
    ("cat", Eye(almond(50, 28, 20, tilt=18), iris=24, lashes=[(1.0, 26)], flick=26)),
    ("puppy", Eye(almond(46, 34, 24, tilt=-10, inner=-4), iris=28, iris_at=(0, 4), lashes=[(1.0, 10)])),
    ("wide", round_eye(44, 46, iris=18, iris_at=(0, 0), lid_w=7, shine="small")),
    ("happy", Eye(closed=[(-44, 10), (-20, -18), (20, -20), (46, 8)])),
    ("calm", Eye(closed=[(-44, -4), (-18, 14), (20, 14), (46, -6)], lashes=[(0.55, 12), (0.8, 14), (1.0, 14)])),
    ("wink", None),  # left round, right happy
    ("lashes", round_eye(42, 42, iris=27, lashes=[(0.55, 16), (0.78, 20), (1.0, 22)], lower_lashes=True)),
    ("bead", round_eye(26, 30, iris=24, iris_at=(0, 0), lid_w=6, lower=False, flick=0, shine="small")),
    ("determined", Eye([(-46, -4, 0.4), (-20, -18), (20, -28), (48, -10, 0.4), (22, 18), (-22, 16)], iris=25,
                       iris_at=(0, 0), lid_w=11)),
    ("sparkle", round_eye(44, 46, iris=31, iris_at=(0, 3), shine="star", lashes=[(1.0, 14)])),
    ("narrow", Eye(almond(50, 20, 16, tilt=4), iris=22, iris_at=(0, 2), lid_w=10, shine="small")),
    ("upturned", Eye(almond(48, 30, 18, tilt=12, inner=4), iris=25, lashes=[(1.0, 16)])),
    ("downturned", Eye(almond(48, 30, 22, tilt=-8, inner=-6), iris=26, iris_at=(0, 4))),
    ("hooded", Eye(almond(48, 26, 22, tilt=2, flat=8), iris=26, iris_at=(0, 4), lid_w=13)),
    ("monolid", Eye(almond(50, 18, 20, tilt=6, flat=6), iris=22, iris_at=(0, 3), lid_w=8, lower=False, shine="small")),
    ("deep set", Eye(almond(44, 28, 22, tilt=2), iris=24, iris_at=(0, 3), lid_w=14, lashes=[(1.0, 10)])),
    ("doe", round_eye(44, 48, iris=32, iris_at=(0, 4), shine="big", lashes=[(0.6, 14), (0.8, 18), (1.0, 22)])),
    ("tired", Eye(almond(48, 16, 24, tilt=-2, flat=12), iris=24, iris_at=(0, 8), lid_w=12, shine="small")),
    ("focused", Eye(almond(48, 24, 18, tilt=10), iris=20, iris_at=(0, 1), lid_w=11)),
    ("closed smile", Eye(closed=[(-44, 6), (-20, -12), (20, -14), (46, 4)], lashes=[(1.0, 14)])),
    ("sad", Eye(closed=[(-44, -8), (-18, 8), (20, 10), (46, -2)])),
]


def _lid_width(base):
    return lambda u: 3 + (base - 3) * min(1.0, u * 2.2) * (1 - 0.3 * max(0.0, u - 0.75) / 0.25)


def _parts_for(style_pair):
    name, eye = style_pair
    if eye is None:  # the wink
        return STYLES[0][1], STYLES[8][1]
    return eye, eye


def eyeball(pair):
    left, right = _parts_for(pair)
    if left.closed and right.closed:
        return None
    doc = Doc()
    for eye, is_right in ((left, False), (right, True)):
        if eye.closed:
            continue
        d = smooth(_world(eye.opening, is_right))
        shade = doc.soft(ellipse_path(*_world([(0, 46)], is_right)[0][:2], 70, 24), opacity=0.08, radius=8)
        doc.shape(d, fill="#fbfbfb", shading=[shade], outline=False)
    return doc.svg()


def iris(pair):
    left, right = _parts_for(pair)
    if left.closed and right.closed:
        return None
    doc = Doc()
    for eye, is_right in ((left, False), (right, True)):
        if eye.closed:
            continue
        clip = doc.clip(smooth(_world(eye.opening, is_right)))
        cx, cy = _world([eye.iris_at], is_right)[0]
        r = eye.iris * SCALE
        fill = doc.radial([(0, "#ffffff"), (0.6, "#f0f0f0"), (1, "#b8b8b8")], cx=cx, cy=cy, r=r, units="userSpaceOnUse")
        rays = "".join(doc.path("M%.1f %.1f L%.1f %.1f" % (cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a),
                                                           cx + r * 0.88 * math.cos(a), cy + r * 0.88 * math.sin(a)),
                                stroke="#000000", width=2, opacity=0.08)
                       for a in [k * math.pi / 8 for k in range(16)])
        doc.add('<g clip-path="url(#%s)"><path d="%s" fill="%s"/>%s<path d="%s" fill="none" stroke="#6e6e6e" '
                'stroke-width="4"/></g>' % (clip, circle(cx, cy, r), fill, rays, circle(cx, cy, r - 2)))
    return doc.svg()


def _shine(doc, eye, cx, cy, is_right):
    r = eye.iris * SCALE
    if eye.shine == "star":
        doc.add(doc.path(_star(cx - r * 0.32, cy - r * 0.36, r * 0.42, r * 0.12), fill="#ffffff"))
        doc.add(doc.path(circle(cx + r * 0.35, cy + r * 0.35, r * 0.12), fill="#ffffff"))
        return
    big = {"big": 0.36, "small": 0.24}.get(eye.shine, 0.3)
    doc.add(doc.path(circle(cx - r * 0.3, cy - r * 0.38, r * big), fill="#ffffff"))
    doc.add(doc.path(circle(cx + r * 0.36, cy + r * 0.32, r * big * 0.45), fill="#ffffff", opacity=0.9))


def _star(cx, cy, r1, r2):
    pts = []
    for k in range(8):
        a = -math.pi / 2 + math.pi * k / 4
        r = r1 if k % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z"


def _open_lids(doc, eye, is_right):
    opening = _world(eye.opening, is_right)
    clip = doc.clip(smooth(opening))
    cx, cy = _world([eye.iris_at], is_right)[0]
    inner = '<path d="%s" fill="%s"/>' % (circle(cx, cy, eye.iris * SCALE * 0.5), PUPIL)
    top = _world([(0, min(p[1] for p in eye.opening) + 4)], is_right)[0]
    lid_shadow = doc.soft(ellipse_path(top[0], top[1], 64, 16), opacity=0.22, radius=6)
    doc.add('<g clip-path="url(#%s)">%s%s</g>' % (clip, inner, lid_shadow))
    _shine(doc, eye, cx, cy, is_right)
    doc.add(doc.path(smooth(opening), stroke=OUTLINE, width=3.5, opacity=0.55))
    upper = eye.upper()
    if eye.flick:
        ox, oy = upper[-1]
        upper = upper + [(ox + eye.flick * 0.8, oy - eye.flick * 0.5)]
    doc.add(doc.path(taper(_world(upper, is_right), _lid_width(eye.lid_w)), fill=OUTLINE))
    if eye.lower:
        low = eye.bottom()
        if len(low) >= 2:
            doc.add(doc.path(taper(_world(low, is_right), lambda u: 1 + 3 * math.sin(math.pi * u)), fill=OUTLINE,
                             opacity=0.45))
    _lashes(doc, eye, upper, is_right)


def _lashes(doc, eye, upper, is_right):
    for at, length in eye.lashes:
        i = min(len(upper) - 2, max(0, int(at * (len(upper) - 1))))
        x, y = upper[i] if at < 1 else upper[-2]
        pts = [(x, y), (x + length * 0.35, y - length * 0.7), (x + length * 0.75, y - length * 0.95)]
        doc.add(doc.path(taper(_world(pts, is_right), lambda u: 5 * (1 - u) + 0.5), fill=OUTLINE))
    if eye.lower_lashes:
        low = eye.bottom()
        for k in (0.45, 0.75):
            x, y = low[min(len(low) - 1, int(k * len(low)))]
            pts = [(x, y + 2), (x + 4, y + 10), (x + 8, y + 14)]
            doc.add(doc.path(taper(_world(pts, is_right), lambda u: 3.5 * (1 - u) + 0.5), fill=OUTLINE, opacity=0.8))


def _closed_lids(doc, eye, is_right):
    doc.add(doc.path(taper(_world(eye.closed, is_right), lambda u: 3 + 7 * math.sin(math.pi * u)), fill=OUTLINE))
    pts = eye.closed
    for at, length in eye.lashes:
        i = min(len(pts) - 1, int(at * (len(pts) - 1)))
        x, y = pts[i]
        lash = [(x, y), (x + length * 0.4, y + length * 0.6), (x + length * 0.8, y + length * 0.8)]
        doc.add(doc.path(taper(_world(lash, is_right), lambda u: 4.5 * (1 - u) + 0.5), fill=OUTLINE))


def eyelid(pair):
    left, right = _parts_for(pair)
    doc = Doc()
    for eye, is_right in ((left, False), (right, True)):
        if eye.closed:
            _closed_lids(doc, eye, is_right)
        else:
            _open_lids(doc, eye, is_right)
    return doc.svg()
