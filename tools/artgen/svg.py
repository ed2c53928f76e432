"""Tiny SVG writer for the game's art.

Everything is written as plain presentation attributes (fill, stroke,
stroke-width, opacity, transform) on paths, rects, circles, ellipses and
polygons, plus simple linear and radial gradients: the subset that the game's
SVG loader rasterises faithfully. No text, filters, masks, clipping or <use>.
"""

import math
import os

INK = "#1b1030"      # outline colour of every shape
OUT = 5              # default outline width at character scale


def f(v):
    """Number formatting: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        parts.append(f'{k}="{v}"')
    return " ".join(parts)


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def path(d, fill="none", stroke=INK, sw=OUT, join="round", cap="round", opacity=None, **kw):
    if stroke is None or sw == 0:
        stroke, sw, join, cap = None, None, None, None
    return f'<path d="{d}" {_attrs(fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin=join, stroke_linecap=cap, opacity=opacity, **kw)}/>'


def poly(points, fill, stroke=INK, sw=OUT, opacity=None, **kw):
    if stroke is None or sw == 0:
        return f'<polygon points="{pts(points)}" {_attrs(fill=fill, opacity=opacity, **kw)}/>'
    return f'<polygon points="{pts(points)}" {_attrs(fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round", opacity=opacity, **kw)}/>'


def circle(cx, cy, r, fill, stroke=INK, sw=OUT, opacity=None, **kw):
    if stroke is None or sw == 0:
        stroke, sw = None, None
    return f'<circle {_attrs(cx=float(cx), cy=float(cy), r=float(r), fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=OUT, opacity=None, **kw):
    if stroke is None or sw == 0:
        stroke, sw = None, None
    return f'<ellipse {_attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity, **kw)}/>'


def rect(x, y, w, h, fill, rx=0, stroke=INK, sw=OUT, opacity=None, **kw):
    if stroke is None or sw == 0:
        stroke, sw = None, None
    return f'<rect {_attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx) if rx else None, fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity, **kw)}/>'


def line(points, color, sw, cap="round", opacity=None):
    """An open stroked polyline."""
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return path(d, fill="none", stroke=color, sw=sw, cap=cap, opacity=opacity)


def limb(points, width, color, ow=OUT, ink=INK):
    """A round-ended tube along a polyline: dark outline stroke under a colour stroke."""
    return line(points, ink, width + 2 * ow) + line(points, color, width)


def g(children, transform=None, opacity=None):
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    return f'<g {_attrs(transform=transform, opacity=opacity)}>{body}</g>'


def closed(points):
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + " Z"


def smooth_closed(points, k=0.5):
    """A closed curve through the points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    d = f"M{f(points[0][0])} {f(points[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d + " Z"


def smooth_open(points, k=0.5):
    n = len(points)
    d = f"M{f(points[0][0])} {f(points[0][1])}"
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)), cy + r * math.sin(math.radians(rot + i * 360 / n)))
            for i in range(n)]


class Doc:
    """One SVG file: width x height px with a matching viewBox."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity). Coordinates are
        fractions of the shape's box, or user units with user=True. Returns url(#id)."""
        gid = self._id("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else _pct
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" y2="{c(y2)}"{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        gid = self._id("rg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else _pct
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}" fx="{c(cx)}" fy="{c(cy)}"{units}>{s}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}px" height="{self.h}px" '
                f'viewBox="0 0 {self.w} {self.h}">\n')
        defs = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    def save(self, root, rel):
        p = os.path.join(root, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8") as fh:
            fh.write(self.text())
        return rel


def _pct(v):
    # bounding-box gradient coordinates are written as percentages: the game's
    # loader reads plain numbers there as user units
    return f(v * 100) + "%"


def _stop(st):
    off, col = st[0], st[1]
    op = f' stop-opacity="{f(st[2])}"' if len(st) > 2 else ""
    return f'<stop offset="{f(off)}" stop-color="{col}"{op}/>'


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def rot(p, deg, c=(0, 0)):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))
