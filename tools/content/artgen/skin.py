"""Skin-tagged parts: heads, ears and bodies (neck and shoulders). White with soft grey shading so
the skin tint gives them their colour."""

from anchors import CX, SKULL_TOP, EAR_Y
from svg import Doc, smooth, sym, mirror, ellipse_path, OUTLINE, taper

CRANIUM = [(CX, SKULL_TOP), (418, 177), (345, 210), (302, 268), (283, 350), (282, 420), (287, 475)]

# Jaw lines below eye level, left half, ending on the chin (x, y[, tension]).
JAWS = [
    ("round", [(296, 560), (334, 640), (410, 696), (CX, 714)]),
    ("oval", [(298, 565), (343, 648), (420, 706), (CX, 726)]),
    ("square", [(290, 572), (303, 640, 0.7), (372, 700, 0.7), (CX, 716)]),
    ("heart", [(293, 530), (326, 615), (418, 694), (CX, 730, 0.55)]),
    ("chubby", [(289, 575), (316, 655), (402, 708), (CX, 718)]),
    ("long", [(292, 585), (320, 680), (410, 742), (CX, 756)]),
    ("soft square", [(291, 568), (310, 648, 0.8), (395, 708, 0.8), (CX, 720)]),
    ("narrow", [(300, 560), (352, 650), (430, 712), (CX, 732, 0.8)]),
    ("baby", [(290, 570), (318, 640), (398, 692), (CX, 704)]),
    ("pointed", [(296, 548), (338, 628), (430, 700), (CX, 738, 0.35)]),
    ("wide jaw", [(289, 575), (300, 652, 0.8), (360, 704, 0.9), (CX, 722)]),
    ("diamond", [(283, 520, 0.8), (318, 618), (410, 700), (CX, 728, 0.6)]),
    ("full", [(288, 572), (312, 650), (396, 706), (CX, 716)]),
    ("slim oval", [(299, 566), (346, 652), (424, 712), (CX, 734)]),
    ("strong chin", [(292, 570), (316, 646), (404, 700, 0.7), (CX, 724, 0.7)]),
    ("rectangle", [(289, 586), (296, 662, 0.7), (356, 716, 0.7), (CX, 728)]),
    ("soft heart", [(294, 540), (330, 626), (416, 700), (CX, 724, 0.7)]),
    ("short", [(292, 556), (326, 630), (404, 684), (CX, 700)]),
]


def head_points(jaw, dx=0.0, dy=0.0):
    return [(p[0] + dx, p[1] + dy) + tuple(p[2:]) for p in CRANIUM + jaw]


def head(jaw):
    doc = Doc()
    d = sym(head_points(jaw))
    shifted = sym(head_points(jaw, -26, -30))
    fid = doc.uid("blur")
    doc.defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="230" y="110" width="564" height="700">'
                    '<feGaussianBlur stdDeviation="16"/></filter>' % fid)
    crescent = '<path d="M200 100 H824 V820 H200 Z %s" fill-rule="evenodd" fill="#000" opacity="0.10" filter="url(#%s)"/>' % (
        shifted, fid)
    blush = [doc.soft(ellipse_path(x, 585, 58, 34), opacity=0.16, radius=16, color="#ff7b7b") for x in (392, 632)]
    jaw_shadow = doc.soft(ellipse_path(CX, 735, 190, 40), opacity=0.06, radius=20)
    doc.shape(d, shading=[crescent, jaw_shadow] + blush)
    return doc.svg()


# Ears: the outer rim of the left ear from its top to its lobe (x, y); the inner part hides under the head.
EARS = [
    ("round", [(298, 436), (276, 410), (248, 414), (234, 452), (238, 500), (256, 536), (282, 552), (302, 550)]),
    ("small", [(298, 446), (280, 428), (260, 432), (250, 462), (254, 498), (270, 522), (302, 528)]),
    ("big", [(298, 420), (268, 390), (232, 396), (214, 446), (218, 510), (244, 556), (280, 574), (304, 566)]),
    ("elf", [(298, 444), (272, 420), (206, 350, 0.0), (228, 430), (240, 500), (262, 540), (302, 550)]),
    ("long elf", [(298, 450), (262, 436), (168, 388, 0.0), (218, 466), (244, 520), (270, 548), (302, 552)]),
    ("lobed", [(298, 430), (274, 408), (244, 414), (232, 452), (236, 498), (246, 545), (268, 574), (300, 566)]),
    ("wide", [(298, 428), (266, 402), (230, 410), (218, 452), (224, 500), (250, 538), (302, 548)]),
    ("tiny pointed", [(298, 444), (276, 426), (240, 408, 0.0), (248, 452), (252, 496), (272, 526), (302, 530)]),
    ("narrow", [(298, 440), (282, 420), (262, 420), (252, 456), (254, 504), (266, 540), (302, 546)]),
    ("flat top", [(298, 430), (284, 416), (246, 416), (238, 452), (242, 500), (260, 538), (300, 550)]),
    ("soft pointed", [(298, 440), (270, 414), (226, 384, 0.2), (234, 446), (244, 500), (264, 538), (302, 548)]),
    ("long lobe", [(298, 432), (274, 410), (246, 418), (236, 456), (240, 510), (252, 566), (274, 590), (300, 576)]),
]


def _ear_shape(rim):
    x = 332 if rim[0][0] < CX else 2 * CX - 332  # the hidden side, under the head
    inner = [(x, rim[-1][1] - 6), (x, rim[0][1] + 6)]
    return smooth(rim + inner)


def _toward(points, centre, k):
    return [(p[0] + (centre[0] - p[0]) * k, p[1] + (centre[1] - p[1]) * k) for p in points]


def ears(rim):
    doc = Doc()
    centre = (290, EAR_Y)
    fold = _toward([p[:2] for p in rim[1:-1]], centre, 0.42)
    bowl = _toward([p[:2] for p in rim[1:-1]], centre, 0.3) + [(306, EAR_Y + 30), (306, EAR_Y - 30)]
    for flip in (False, True):
        side = mirror(rim) if flip else rim
        f = mirror(fold) if flip else fold
        b = mirror(bowl) if flip else bowl
        doc.shape(_ear_shape(side), shading=[doc.soft(smooth(b), opacity=0.16, radius=7)])
        doc.add(doc.path(smooth(f, closed=False), stroke=OUTLINE, width=5, opacity=0.45))
    return doc.svg()


# Bodies: neck half-width at the top and at the base, and whether collarbones show.
BODIES = [
    ("regular", 72, 80, False),
    ("slender", 62, 70, False),
    ("strong", 84, 94, False),
    ("defined", 74, 82, True),
    ("petite", 64, 72, True),
    ("broad", 82, 90, True),
    ("soft", 70, 78, False),
    ("lean", 66, 76, True),
]


def body(top_w, base_w, collarbones):
    doc = Doc()
    left = [(CX, 600), (CX - top_w, 610), (CX - top_w - 1, 700), (CX - base_w, 772),
            (CX - base_w - 46, 812), (270, 842), (190, 878), (150, 945), (138, 1060, 0.0), (CX, 1060)]
    d = sym(left)
    chin_shadow = doc.soft(ellipse_path(CX, 724, top_w + 40, 52), opacity=0.26, radius=12)
    side = doc.soft(smooth([(CX + top_w - 26, 640), (CX + top_w + 10, 640), (CX + base_w + 10, 800), (CX + base_w - 30, 800)]),
                    opacity=0.10, radius=10)
    shading = [chin_shadow, side]
    doc.shape(d, shading=shading)
    if collarbones:
        for s in (1, -1):
            pts = [(CX - 30 * s, 860), (CX - 90 * s, 846), (CX - 170 * s, 852)]
            doc.add(doc.path(taper(pts, lambda u: 2 + 5 * (1 - abs(u - 0.5) * 2)), fill=OUTLINE, opacity=0.35))
    return doc.svg()
