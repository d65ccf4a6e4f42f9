"""Small SVG toolkit for the avatar art: smooth closed and open curves through points, tapered
strokes, mirrored shapes, and a document builder with outlines and soft clipped shading.

All part pictures are drawn on the 1024 x 1024 avatar frame. Colourable regions are white or light
grey so that the app's multiply tint gives them their colour; outlines and shading are dark and
semi-transparent so they keep their look under any tint."""

import math
import re

FRAME = 1024
CX = 512
OUTLINE = "#3b2d2b"
LINE_W = 7


def fmt(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def mirror(points, axis=CX):
    """Points reflected across the vertical line x = axis, keeping any extra fields."""
    return [(2 * axis - p[0], p[1]) + tuple(p[2:]) for p in points]


def _tension(p):
    return p[2] if len(p) > 2 else 1.0


def _tangents(pts, closed):
    n = len(pts)
    out = []
    for i in range(n):
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        t = _tension(pts[i]) * (0.5 if (closed or 0 < i < n - 1) else 1.0)
        out.append(((b[0] - a[0]) * t, (b[1] - a[1]) * t))
    return out


def _segments(pts, closed):
    """Cubic Bezier segments (p0, c1, c2, p1) of a Catmull-Rom spline through the points.
    A third value in a point scales its tangent: 0 gives a corner, 1 a smooth pass."""
    tan = _tangents(pts, closed)
    n = len(pts)
    segs = []
    for i in range(n if closed else n - 1):
        j = (i + 1) % n
        p0, p1 = pts[i], pts[j]
        c1 = (p0[0] + tan[i][0] / 3, p0[1] + tan[i][1] / 3)
        c2 = (p1[0] - tan[j][0] / 3, p1[1] - tan[j][1] / 3)
        segs.append(((p0[0], p0[1]), c1, c2, (p1[0], p1[1])))
    return segs


def smooth(points, closed=True):
    """SVG path data of a smooth curve through the points."""
    segs = _segments(points, closed)
    d = ["M%s %s" % (fmt(segs[0][0][0]), fmt(segs[0][0][1]))]
    for _, c1, c2, p1 in segs:
        d.append("C%s %s %s %s %s %s" % tuple(fmt(v) for v in (c1 + c2 + p1)))
    if closed:
        d.append("Z")
    return " ".join(d)


def sym(left, axis=CX):
    """A closed smooth shape symmetric about x = axis, from its left half given top to bottom
    (the first and last points should sit on the axis)."""
    right = mirror(left[1:-1], axis)[::-1]
    return smooth(left + right)


def _bez(seg, t):
    p0, c1, c2, p1 = seg
    u = 1 - t
    return (u * u * u * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p1[0],
            u * u * u * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p1[1])


def sample(points, closed=False, step=3.0):
    """Dense points along the smooth curve through the points."""
    out = []
    for seg in _segments(points, closed):
        length = sum(math.dist(_bez(seg, k / 8), _bez(seg, (k + 1) / 8)) for k in range(8))
        count = max(2, int(length / step))
        for k in range(count):
            out.append(_bez(seg, k / count))
    if not closed:
        last = points[-1]
        out.append((last[0], last[1]))
    return out


def taper(points, widths, cap=True):
    """Closed path data of a stroke along the smooth curve through the points, whose width follows
    `widths` (a function of the position 0..1 along the curve, or a number)."""
    if not callable(widths):
        w0 = widths
        widths = lambda u: w0
    line = sample(points, closed=False, step=2.5)
    lengths = [0.0]
    for a, b in zip(line, line[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1] or 1.0
    left, right = [], []
    for i, p in enumerate(line):
        a, b = line[max(i - 1, 0)], line[min(i + 1, len(line) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        norm = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / norm, dx / norm
        w = widths(lengths[i] / total) / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    outline = left + _cap(line[-1], left[-1], right[-1], cap) + right[::-1] + _cap(line[0], right[0], left[0], cap)
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in outline) + " Z"


def _cap(centre, a, b, rounded):
    if not rounded:
        return []
    r = math.dist(a, centre)
    if r < 0.5:
        return []
    start = math.atan2(a[1] - centre[1], a[0] - centre[0])
    pts = []
    for k in range(1, 8):
        ang = start - math.pi * k / 8
        pts.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
    return pts


def ellipse_path(cx, cy, rx, ry, rotate=0.0):
    pts = []
    for k in range(16):
        a = 2 * math.pi * k / 16
        x, y = rx * math.cos(a), ry * math.sin(a)
        c, s = math.cos(math.radians(rotate)), math.sin(math.radians(rotate))
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return smooth(pts)


def circle(cx, cy, r):
    return ("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" %
            (fmt(cx - r), fmt(cy), fmt(r), fmt(r), fmt(cx + r), fmt(cy), fmt(r), fmt(r), fmt(cx - r), fmt(cy)))


def bbox(d):
    """Bounds (x0, y0, x1, y1) of path data made of absolute M, L, C and Z commands (the control
    points of a curve bound it); None for any other path."""
    tokens = re.findall(r"[A-Za-z]|-?[0-9]*\.?[0-9]+(?:e-?[0-9]+)?", d)
    if any(t.isalpha() and t not in "MLCZ" for t in tokens):
        return None
    nums = [float(t) for t in tokens if not t.isalpha()]
    if len(nums) < 2 or len(nums) % 2:
        return None
    xs, ys = nums[0::2], nums[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def lerp(a, b, t):
    return a + (b - a) * t


class Doc:
    """One SVG document: definitions plus drawing elements in painting order."""

    def __init__(self, width=FRAME, height=FRAME):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = 0
        self._blurs = {}

    def uid(self, prefix="i"):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, element):
        self.body.append(element)

    def blur(self, radius):
        if radius not in self._blurs:
            fid = self.uid("blur")
            self.defs.append('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                             '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(radius)))
            self._blurs[radius] = fid
        return self._blurs[radius]

    def clip(self, d):
        cid = self.uid("clip")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return cid

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("lg")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(o), c, fmt(a))
                    for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">%s'
                         '</linearGradient>' % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("rg")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(o), c, fmt(a))
                    for o, c, a in _stops(stops))
        f = ""
        if fx is not None:
            f = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s gradientUnits="%s">%s'
                         '</radialGradient>' % (gid, fmt(cx), fmt(cy), fmt(r), f, units, s))
        return "url(#%s)" % gid

    def path(self, d, fill="none", stroke=None, width=LINE_W, opacity=1.0, extra=""):
        attrs = 'd="%s" fill="%s"' % (d, fill)
        if stroke:
            attrs += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, fmt(width))
        if opacity != 1.0:
            # fill-opacity and stroke-opacity draw directly, without an offscreen layer.
            attrs += ' fill-opacity="%s" stroke-opacity="%s"' % (fmt(opacity), fmt(opacity))
        return "<path %s%s/>" % (attrs, extra)

    def shape(self, d, fill="#ffffff", shading=(), outline=True, width=LINE_W, stroke=OUTLINE):
        """A filled region with shading kept inside it and an outline on top."""
        self.add(self.path(d, fill=fill))
        if shading:
            cid = self.clip(d)
            self.add('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(shading)))
        if outline:
            self.add(self.path(d, stroke=stroke, width=width))

    def soft(self, d, opacity=0.12, radius=14, color="#000000"):
        """A blurred shading blob (for use in `shape` shading or on its own). The blur's region is
        the blob's bounds plus three blur radii, which keeps rendering fast."""
        box = bbox(d)
        if box is None:
            fid = self.blur(radius)
        else:
            m = 3 * radius
            fid = self.uid("blur")
            self.defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
                             '<feGaussianBlur stdDeviation="%s"/></filter>' % (
                                 fid, fmt(box[0] - m), fmt(box[1] - m), fmt(box[2] - box[0] + 2 * m),
                                 fmt(box[3] - box[1] + 2 * m), fmt(radius)))
        return '<path d="%s" fill="%s" opacity="%s" filter="url(#%s)"/>' % (d, color, fmt(opacity), fid)

    def flat(self, d, color="#000000", opacity=0.1):
        return '<path d="%s" fill="%s" fill-opacity="%s"/>' % (d, color, fmt(opacity))

    def line(self, points, width=LINE_W, color=OUTLINE, opacity=1.0, closed=False):
        return self.path(smooth(points, closed), stroke=color, width=width, opacity=opacity)

    def svg(self):
        body = [_direct_opacity(e) for e in self.body]
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.width, self.height, self.width, self.height,
                                                   "\n".join(self.defs), "\n".join(body)))


_SHAPE_OPACITY = re.compile(r'<(path|circle|rect|ellipse)\b([^<>]*?) opacity="([^"]*)"([^<>]*?)/>')


def _direct_opacity(element):
    """Opacity on a single unfiltered shape becomes fill and stroke opacity, which librsvg draws
    without an offscreen layer (much faster at 1024 px)."""
    def swap(m):
        if "filter=" in m.group(0):
            return m.group(0)
        return '<%s%s fill-opacity="%s" stroke-opacity="%s"%s/>' % (m.group(1), m.group(2), m.group(3), m.group(3), m.group(4))
    return _SHAPE_OPACITY.sub(swap, element)


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1.0))
        else:
            out.append(s)
    return out


def transformed(text, transform):
    """A whole picture drawn through an SVG transform (mirrored or scaled variants of a part)."""
    if text is None:
        return None
    head, rest = text.split("</defs>\n", 1)
    body, tail = rest.rsplit("\n</svg>", 1)
    return '%s</defs>\n<g transform="%s">\n%s\n</g>\n</svg>%s' % (head, transform, body, tail)


def mirrored(text):
    """The picture reflected across the frame's vertical centre line."""
    return transformed(text, "translate(%d 0) scale(-1 1)" % FRAME)


def scaled(text, sx, sy, cx, cy):
    """The picture scaled by (sx, sy) around the point (cx, cy)."""
    return transformed(text, "translate(%s %s) scale(%s %s) translate(%s %s)" % (
        fmt(cx), fmt(cy), fmt(sx), fmt(sy), fmt(-cx), fmt(-cy)))
