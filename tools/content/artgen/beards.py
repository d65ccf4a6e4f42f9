"""Beards and moustaches, tinted with the hair colour. The mouth stays free: full beards have a
hole around it."""

import random

from anchors import CX, MOUTH_Y
from svg import Doc, OUTLINE, smooth, sym, mirror, ellipse_path, taper
import skin

BASE = "#e6e6e6"


def _mouth_hole(rx=60, ry=26):
    return ellipse_path(CX, MOUTH_Y + 14, rx, ry)


def _hair_shape(doc, d, hole=None, strands=(), shine=True):
    full = d + (" " + hole if hole else "")
    shading = [doc.soft(ellipse_path(CX + 40, 760, 200, 60), 0.16, 18)]
    if shine:
        shading.append(doc.soft(ellipse_path(CX - 90, 640, 50, 26), 0.7, 10, "#ffffff"))
    doc.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (full, BASE))
    cid = doc.clip(full)
    doc.defs[-1] = doc.defs[-1].replace("<path ", '<path clip-rule="evenodd" ')
    doc.add('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(shading)))
    for s in strands:
        doc.add(doc.path(taper(s, lambda u: 0.8 + 3.5 * (1 - abs(u - 0.5) * 2)), fill=OUTLINE, opacity=0.3))
    doc.add('<path d="%s" fill="none" fill-rule="evenodd" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (full, OUTLINE))


def _moustache(doc, curl=False, thick=1.0):
    y = MOUTH_Y - 26
    left = [(CX, y - 2), (CX - 30, y - 8 * thick), (CX - 62, y - 2), (CX - 80, y + 14)]
    if curl:
        left += [(CX - 96, y + 2, 0.6), (CX - 92, y - 16, 0.3), (CX - 104, y - 10), (CX - 100, y + 16), (CX - 76, y + 24)]
    else:
        left += [(CX - 70, y + 22, 0.4)]
    left += [(CX - 40, y + 16), (CX, y + 14 + 4 * thick)]
    _hair_shape(doc, sym(left), strands=[[(CX - 14, y + 2), (CX - 40, y + 10)], [(CX + 14, y + 2), (CX + 40, y + 10)]], shine=False)


def _x_on(points, y):
    """Where a head outline (left half, top to chin) crosses height y; None below its chin."""
    for a, b in zip(points, points[1:]):
        if a[1] <= y <= b[1] and b[1] > a[1]:
            return a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1])
    return None


# Below the shortest chin the beard hangs over the neck, which is at least this far from the centre.
NECK_HALF = 62


def jaw_edge(y, outward=0):
    """The left edge of the narrowest face at height y (every head reaches at least this far),
    moved out by `outward`; below a chin, the edge of the narrowest neck."""
    xs = [_x_on(skin.head_points(jaw), y) for _, jaw in skin.JAWS]
    if any(x is None for x in xs):
        return CX - NECK_HALF - outward
    return max(xs) - outward


def _jaw_line(ys, outward):
    return [(jaw_edge(y, outward), y) for y in ys]


def full_beard(length=1.0, width=0.0):
    """A beard that follows the narrowest jaw, so it never stands off a face at the sides, and
    hangs over the neck below the chin."""
    doc = Doc()
    drop = 785 + (length - 1) * 120
    side = _jaw_line((500, 560, 610, 650, 680), 12 + width)
    left = ([(CX, MOUTH_Y - 30), (470, MOUTH_Y - 34), (420, MOUTH_Y - 18), (372, MOUTH_Y - 24), (332, 540), (318, 470),
             (318, 440, 0.0), (288 - width, 440, 0.0)] + side +
            [(CX - NECK_HALF - 14, 716 + (length - 1) * 60), (CX - 44, drop - 16), (CX, drop)])
    strands = [[(360, 600), (390, 660), (440, 720)], [(440, 690), (462, 740)]]
    strands = strands + [mirror(s) for s in strands]
    _hair_shape(doc, sym(left), _mouth_hole(), strands)
    return doc.svg()


def boxed():
    doc = Doc()
    left = ([(CX, MOUTH_Y - 30), (470, MOUTH_Y - 34), (420, MOUTH_Y - 16), (380, MOUTH_Y - 20), (340, 545), (322, 470),
             (322, 448, 0.0), (292, 448, 0.0)] + _jaw_line((540, 600, 650, 685), 8) + [(CX - NECK_HALF - 10, 718), (CX, 734)])
    _hair_shape(doc, sym(left), _mouth_hole(56, 22))
    return doc.svg()


def goatee():
    doc = Doc()
    y = MOUTH_Y + 40
    _hair_shape(doc, sym([(CX, y - 6), (CX - 34, y - 4), (CX - 46, y + 30), (CX - 30, y + 74), (CX, y + 96)]),
                strands=[[(CX - 14, y + 20), (CX - 10, y + 70)], [(CX + 14, y + 20), (CX + 10, y + 70)]], shine=False)
    return doc.svg()


def van_dyke():
    doc = Doc()
    y = MOUTH_Y + 40
    _hair_shape(doc, sym([(CX, y - 4), (CX - 30, y - 2), (CX - 40, y + 30), (CX - 14, y + 84, 0.4), (CX, y + 100, 0.3)]), shine=False)
    _moustache(doc, thick=0.8)
    return doc.svg()


def moustache():
    doc = Doc()
    _moustache(doc)
    return doc.svg()


def handlebar():
    doc = Doc()
    _moustache(doc, curl=True, thick=1.2)
    return doc.svg()


def chin_strap():
    doc = Doc()
    ys = (446, 530, 600, 650, 685)
    outer_edge = [(CX, 722), (CX - NECK_HALF - 8, 712)] + _jaw_line(ys[::-1], 6)
    inner_edge = [(CX, 694), (CX - NECK_HALF, 686)] + _jaw_line(ys[::-1], -24)
    outer_edge[-1] += (0.0,)
    inner_edge[-1] += (0.0,)
    _hair_shape(doc, smooth(_band(outer_edge, inner_edge)), shine=False)
    return doc.svg()


def _band(outer_edge, inner_edge):
    """A closed band along the jaw from edges given chin first: the outer edge from the left
    sideburn round the chin to the right sideburn, then the inner edge back."""
    return outer_edge[::-1] + mirror(outer_edge)[1:] + mirror(inner_edge)[::-1] + inner_edge[1:]


def soul_patch():
    doc = Doc()
    y = MOUTH_Y + 36
    _hair_shape(doc, sym([(CX, y), (CX - 16, y + 2), (CX - 12, y + 26), (CX, y + 40, 0.2)]), shine=False)
    return doc.svg()


def _jaw_area():
    return sym([(CX, MOUTH_Y - 30), (470, MOUTH_Y - 36), (420, MOUTH_Y - 20), (372, MOUTH_Y - 26), (332, 540), (318, 470),
                (318, 440, 0.0), (290, 440, 0.0), (288, 530), (300, 620), (340, 690), (420, 734), (CX, 752)])


def _chin_area():
    return sym([(CX, MOUTH_Y + 34), (452, MOUTH_Y + 30), (400, 660), (420, 714), (CX, 746)])


def _lip_area():
    y = MOUTH_Y - 26
    return sym([(CX, y - 10), (CX - 40, y - 14), (CX - 74, y - 2), (CX - 84, y + 22), (CX - 40, y + 18), (CX, y + 16)])


def _on_every_face(doc, content):
    """Content kept inside every head shape (a few pixels within the outline), so that short hair
    and shadows never show beside a narrow jaw."""
    for _, jaw in skin.JAWS:
        content = '<g clip-path="url(#%s)">%s</g>' % (doc.clip(sym(skin.head_points(jaw))), content)
    return content


def _grain(doc, area, count=1500, opacity=0.3, shadow=0.22, seed=4, hole=True, box=(280, 430, 744, 760)):
    """Short hairs as dots inside an area (the mouth left free), over a soft shadow of the area."""
    full = area + (" " + _mouth_hole(56, 24) if hole else "")
    cid = doc.clip(full)
    doc.defs[-1] = doc.defs[-1].replace("<path ", '<path clip-rule="evenodd" ')
    rnd = random.Random(seed)
    dots = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#000" opacity="%s"/>' % (
        rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3]), rnd.uniform(1.6, 2.6), opacity) for _ in range(count))
    under = '<path d="%s" fill="#9a9a9a" opacity="%s" filter="url(#%s)"/>' % (area, shadow, doc.blur(4)) if shadow else ""
    doc.add(_on_every_face(doc, '<g clip-path="url(#%s)">%s%s</g>' % (cid, under, dots)))


def stubble():
    doc = Doc()
    _grain(doc, _jaw_area())
    return doc.svg()


def clean_shave():
    """No hair: only the faint shadow a close shave leaves along the jaw."""
    doc = Doc()
    doc.add(_on_every_face(doc, doc.soft(_jaw_area(), opacity=0.06, radius=10, color="#7a7a7a")))
    return doc.svg()


def light_stubble():
    doc = Doc()
    _grain(doc, _jaw_area(), count=600, opacity=0.2, shadow=0.1, seed=8)
    return doc.svg()


def heavy_stubble():
    doc = Doc()
    _grain(doc, _jaw_area(), count=2600, opacity=0.34, shadow=0.32, seed=12)
    return doc.svg()


def shadow():
    doc = Doc()
    _grain(doc, _jaw_area(), count=0, shadow=0.2)
    return doc.svg()


def chin_stubble():
    doc = Doc()
    _grain(doc, _chin_area(), count=500, opacity=0.3, shadow=0.2, seed=5, hole=False, box=(380, 630, 644, 760))
    return doc.svg()


def lip_stubble():
    doc = Doc()
    _grain(doc, _lip_area(), count=260, opacity=0.3, shadow=0.2, seed=6, hole=False, box=(420, 560, 604, 620))
    return doc.svg()


def goatee_stubble():
    doc = Doc()
    _grain(doc, _lip_area(), count=220, opacity=0.28, shadow=0.18, seed=7, hole=False, box=(420, 560, 604, 620))
    _grain(doc, _chin_area(), count=420, opacity=0.28, shadow=0.18, seed=9, hole=False, box=(380, 630, 644, 760))
    return doc.svg()


def fuzz():
    doc = Doc()
    _grain(doc, _lip_area(), count=160, opacity=0.14, shadow=0.08, seed=10, hole=False, box=(420, 560, 604, 620))
    return doc.svg()


def jaw_stubble():
    doc = Doc()
    outer_edge = [(CX, 752), (430, 736), (350, 696), (300, 620), (288, 530), (288, 446, 0.0)]
    inner_edge = [(CX, 700), (440, 690), (382, 656), (342, 600), (326, 530), (322, 446, 0.0)]
    _grain(doc, smooth(_band(outer_edge, inner_edge)), count=900, opacity=0.3, shadow=0.2, seed=11, hole=False)
    return doc.svg()


def sideburn_stubble():
    doc = Doc()
    for k, pts in enumerate(([(290, 436, 0.0), (320, 436, 0.0), (324, 540), (314, 600, 0.2), (292, 570)],)):
        for side in (pts, mirror(pts)):
            _grain(doc, smooth(side), count=500, opacity=0.3, shadow=0.2, seed=13 + k, hole=False)
    return doc.svg()


def soft_shadow():
    doc = Doc()
    _grain(doc, _jaw_area(), count=250, opacity=0.16, shadow=0.14, seed=14)
    return doc.svg()


def pencil_moustache():
    doc = Doc()
    y = MOUTH_Y - 22
    _hair_shape(doc, sym([(CX, y - 4), (CX - 30, y - 6), (CX - 62, y), (CX - 64, y + 6, 0.4), (CX - 30, y + 4), (CX, y + 6)]), shine=False)
    return doc.svg()


def walrus():
    doc = Doc()
    y = MOUTH_Y - 30
    left = [(CX, y - 6), (CX - 40, y - 12), (CX - 78, y), (CX - 88, y + 40, 0.4), (CX - 60, y + 34), (CX - 30, y + 46), (CX, y + 40)]
    _hair_shape(doc, sym(left), strands=[[(CX - 20, y + 4), (CX - 24, y + 36)], [(CX + 20, y + 4), (CX + 24, y + 36)],
                                         [(CX - 54, y + 6), (CX - 64, y + 30)], [(CX + 54, y + 6), (CX + 64, y + 30)]], shine=False)
    return doc.svg()


def chin_puff():
    doc = Doc()
    y = MOUTH_Y + 44
    _hair_shape(doc, sym([(CX, y - 4), (CX - 40, y), (CX - 52, y + 40), (CX - 34, y + 80), (CX, y + 92)]), shine=False)
    return doc.svg()


def sideburns():
    doc = Doc()
    for s in (1, -1):
        pts = [(290, 436, 0.0), (318, 436, 0.0), (320, 520), (312, 580, 0.2), (292, 560)]
        _hair_shape(doc, smooth(pts if s > 0 else mirror(pts)), shine=False)
    return doc.svg()


# Light looks come first and make up half the list, so that most characters drawn at random have
# little or no facial hair, and a new user's first unlocked choices include a clean shave.
STYLES = [clean_shave, light_stubble, stubble, moustache, shadow, goatee, chin_stubble, lambda: full_beard(), lip_stubble,
          boxed, jaw_stubble, handlebar, heavy_stubble, chin_strap, fuzz, van_dyke, soft_shadow, lambda: full_beard(0.8),
          goatee_stubble, lambda: full_beard(1.7, 12), sideburn_stubble, soul_patch, pencil_moustache, sideburns, walrus,
          chin_puff]
