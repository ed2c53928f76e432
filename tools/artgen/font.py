"""Quorest's block-capital lettering, drawn as thick round-capped strokes.

Each glyph is a set of polylines on a grid 6 units tall (y down), plus dots.
Text is drawn in layers: a dark outline stroke, an optional drop shadow and a
colour stroke on top, so every word reads on any background. All output is
plain <path>/<circle> elements, never <text>.
"""

from svg import INK, f, path, circle

O_SHAPE = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]

# glyph: (advance width, [polylines], [dots])
GLYPHS = {
    "A": (4, [[(0, 6), (0, 1.6), (1.6, 0), (2.4, 0), (4, 1.6), (4, 6)], [(0, 3.6), (4, 3.6)]], []),
    "B": (4, [[(0, 3), (0, 0), (2.7, 0), (3.7, 0.9), (3.7, 2.1), (2.8, 3), (0, 3), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (2.8, 3)]], []),
    "C": (4, [[(4, 1.1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 4.9)]], []),
    "D": (4, [[(0, 0), (0, 6), (2.4, 6), (4, 4.4), (4, 1.6), (2.4, 0), (0, 0)]], []),
    "E": (3.6, [[(3.6, 0), (0, 0), (0, 6), (3.6, 6)], [(0, 3), (2.8, 3)]], []),
    "F": (3.6, [[(3.6, 0), (0, 0), (0, 6)], [(0, 3), (2.8, 3)]], []),
    "G": (4, [[(4, 1.1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.3), (2.2, 3.3)]], []),
    "H": (4, [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]], []),
    "I": (2.4, [[(1.2, 0), (1.2, 6)], [(0, 0), (2.4, 0)], [(0, 6), (2.4, 6)]], []),
    "J": (4, [[(1.6, 0), (4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]], []),
    "K": (4, [[(0, 0), (0, 6)], [(4, 0), (0.3, 3.4)], [(1.6, 2.3), (4, 6)]], []),
    "L": (3.6, [[(0, 0), (0, 6), (3.6, 6)]], []),
    "M": (5, [[(0, 6), (0, 0), (2.5, 3.2), (5, 0), (5, 6)]], []),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]], []),
    "O": (4, [O_SHAPE], []),
    "P": (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.5), (0, 3.5)]], []),
    "Q": (4, [O_SHAPE, [(2.4, 4.4), (4.2, 6.3)]], []),
    "R": (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.5), (0, 3.5)], [(2, 3.5), (4, 6)]], []),
    "S": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]], []),
    "T": (4, [[(0, 0), (4, 0)], [(2, 0), (2, 6)]], []),
    "U": (4, [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]], []),
    "V": (4, [[(0, 0), (2, 6), (4, 0)]], []),
    "W": (5.2, [[(0, 0), (1.2, 6), (2.6, 2.4), (4, 6), (5.2, 0)]], []),
    "X": (4, [[(0, 0), (4, 6)], [(4, 0), (0, 6)]], []),
    "Y": (4, [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]], []),
    "Z": (4, [[(0, 0), (4, 0), (0, 6), (4, 6)]], []),
    "0": (4, [O_SHAPE, [(3.1, 1.4), (0.9, 4.6)]], []),
    "1": (3.2, [[(0.6, 1.3), (2, 0), (2, 6)], [(0.6, 6), (3.2, 6)]], []),
    "2": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2.3), (0, 6), (4, 6)]], []),
    "3": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.6, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]], []),
    "4": (4, [[(3, 6), (3, 0), (0, 4), (4, 4)]], []),
    "5": (4, [[(4, 0), (0.3, 0), (0, 2.8), (3, 2.8), (4, 3.8), (4, 5), (3, 6), (1, 6), (0, 5)]], []),
    "6": (4, [[(3.8, 0.7), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]], []),
    "7": (4, [[(0, 0), (4, 0), (1.5, 6)]], []),
    "8": (4, [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3)]], []),
    "9": (4, [[(4, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0.2, 5.3)]], []),
    "!": (1.2, [[(0.6, 0), (0.6, 3.8)]], [(0.6, 5.8)]),
    "?": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.4), (2, 4)]], [(2, 5.8)]),
    ".": (1.2, [], [(0.6, 5.8)]),
    ":": (1.2, [], [(0.6, 1.8), (0.6, 5.4)]),
    "-": (3, [[(0.2, 3.2), (2.8, 3.2)]], []),
    "+": (4, [[(0.4, 3), (3.6, 3)], [(2, 1.4), (2, 4.6)]], []),
    " ": (2.4, [], []),
}

GAP = 1.9  # grid units between glyphs (the stroke eats about 1.2 of it)


def measure(text, height, weight=1.2, gap=GAP):
    """Width of the text's centre lines plus the stroke, in px."""
    s = height / 6.0
    w = sum(GLYPHS[c][0] for c in text) + gap * (len(text) - 1)
    return w * s


def layout(text, height, gap=GAP):
    """Polylines and dots of the text with its top-left at (0, 0)."""
    s = height / 6.0
    x = 0.0
    lines, dots = [], []
    for c in text:
        adv, strokes, ds = GLYPHS[c]
        for st in strokes:
            lines.append([((x + px) * s, py * s) for px, py in st])
        for px, py in ds:
            dots.append(((x + px) * s, py * s))
        x += adv + gap
    return lines, dots


def _d(lines):
    return " ".join("M" + " L".join(f"{f(x)} {f(y)}" for x, y in ln) for ln in lines)


def word(text, cx, cy, height, fill, ink=INK, weight=1.25, outline=None, shadow=None, highlight=None,
         gap=GAP, skew=0.0):
    """Lettering centred on (cx, cy): glyphs `height` px tall (centre lines),
    strokes `weight` grid units thick, an outline `outline` px wide (default
    weight-based), an optional drop shadow offset and a highlight colour drawn
    as a thinner stroke along the upper part of each letter."""
    s = height / 6.0
    sw = weight * s
    ow = outline if outline is not None else max(3.0, 0.55 * sw)
    w = measure(text, height, gap=gap)
    lines, dots = layout(text, height, gap=gap)
    ox, oy = cx - w / 2, cy - height / 2
    tf = f"translate({f(ox)} {f(oy)})" + (f" skewX({f(skew)})" if skew else "")
    d = _d(lines)
    out = []
    if shadow:
        sx, sy = shadow
        out.append(f'<g transform="translate({f(ox + sx)} {f(oy + sy)})' + (f' skewX({f(skew)})' if skew else '') + '">'
                   + (path(d, stroke=ink, sw=sw + 2 * ow) if lines else "")
                   + "".join(circle(x, y, sw / 2 + ow, ink, stroke=None) for x, y in dots) + "</g>")
    body = []
    if lines:
        body.append(path(d, stroke=ink, sw=sw + 2 * ow))
    body += [circle(x, y, sw / 2 + ow, ink, stroke=None) for x, y in dots]
    if lines:
        body.append(path(d, stroke=fill, sw=sw))
    body += [circle(x, y, sw / 2, fill, stroke=None) for x, y in dots]
    if highlight and lines:
        hl = [[(x - sw * 0.12, y - sw * 0.18) for x, y in ln] for ln in lines]
        body.append(path(_d(hl), stroke=highlight, sw=sw * 0.3, opacity=0.8))
    out.append(f'<g transform="{tf}">' + "".join(body) + "</g>")
    return "".join(out)


def fit_height(text, max_w, max_h, gap=GAP, weight=1.25, outline_frac=0.55):
    """Largest glyph height so that the text (with strokes and outline) fits max_w x max_h."""
    h = max_h
    for _ in range(60):
        s = h / 6.0
        pad = (weight * s) * (1 + 2 * outline_frac)
        if measure(text, h, gap=gap) + pad <= max_w and h + pad <= max_h:
            return h
        h *= 0.97
    return h
