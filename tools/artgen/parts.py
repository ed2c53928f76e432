"""Shared drawing parts of the characters: faces, arm chains, palettes."""

import math

from svg import INK, OUT, circle, ellipse, f, g, line, limb, mix, path, poly

GLOOM = "#6a7aa8"   # the colour a missing or beaten character fades toward


def tinted(pal, k):
    """The palette faded toward a cold grey-blue by k (0..1): the 'miss' look."""
    if not k:
        return dict(pal)
    return {n: (mix(c, GLOOM, k) if isinstance(c, str) and c.startswith("#") else c) for n, c in pal.items()}


def chain(start, segs):
    """Joint positions of an arm or leg: start, then (angle in degrees, length) per segment."""
    out = [start]
    x, y = start
    for ang, ln in segs:
        x += ln * math.cos(math.radians(ang))
        y += ln * math.sin(math.radians(ang))
        out.append((x, y))
    return out


def eye(cx, cy, rx, ry, kind, look=(0, 0), iris=None, lid=None, lash=False, scale=1.0):
    """One eye. kind: open, half, wide, shut, squeeze_l, squeeze_r, x, spiral, glare, happy."""
    s = scale
    px, py = look[0] * rx * 0.38, look[1] * ry * 0.38
    out = []
    if kind in ("open", "half", "wide", "glare"):
        wr, hr = (rx * 1.12, ry * 1.12) if kind == "wide" else (rx, ry)
        out.append(ellipse(cx, cy, wr, hr, "#ffffff", sw=3.2 * s))
        pr = (rx * 0.42 if kind == "wide" else rx * 0.62)
        if iris:
            out.append(circle(cx + px, cy + py, pr, iris, stroke=None))
            out.append(circle(cx + px, cy + py, pr * 0.55, INK, stroke=None))
        else:
            out.append(circle(cx + px, cy + py, pr, INK, stroke=None))
        out.append(circle(cx + px - pr * 0.35, cy + py - pr * 0.4, pr * 0.32, "#ffffff", stroke=None))
        if kind == "half" and lid:
            # upper lid closes over the top half of the eye
            out.append(path(f"M{f(cx - wr - 1)} {f(cy - 1)} Q{f(cx)} {f(cy - hr * 0.35)} {f(cx + wr + 1)} {f(cy - 1)} "
                            f"L{f(cx + wr + 1)} {f(cy - hr - 2)} L{f(cx - wr - 1)} {f(cy - hr - 2)} Z", fill=lid, stroke=None))
            out.append(path(f"M{f(cx - wr)} {f(cy - 1)} Q{f(cx)} {f(cy - hr * 0.35)} {f(cx + wr)} {f(cy - 1)}", sw=3.4 * s))
            out.append(ellipse(cx, cy, wr, hr, "none", sw=3.2 * s))
        if kind == "glare" and lid:
            out.append(poly([(cx - wr - 2, cy - hr - 3), (cx + wr + 2, cy - hr - 3), (cx + wr + 2, cy - hr * 0.1),
                             (cx - wr - 2, cy - hr * 0.75)], lid, stroke=None))
            out.append(line([(cx - wr - 1, cy - hr * 0.75), (cx + wr + 1, cy - hr * 0.1)], INK, 3.6 * s))
        if lash:
            out.append(line([(cx + rx * 0.7, cy - ry * 0.75), (cx + rx * 1.25, cy - ry * 1.15)], INK, 3 * s))
            out.append(line([(cx + rx * 0.95, cy - ry * 0.35), (cx + rx * 1.5, cy - ry * 0.55)], INK, 3 * s))
    elif kind == "shut":
        out.append(path(f"M{f(cx - rx)} {f(cy)} Q{f(cx)} {f(cy + ry * 0.8)} {f(cx + rx)} {f(cy)}", sw=4 * s))
    elif kind == "happy":
        out.append(path(f"M{f(cx - rx)} {f(cy + ry * 0.3)} Q{f(cx)} {f(cy - ry * 0.9)} {f(cx + rx)} {f(cy + ry * 0.3)}", sw=4 * s))
    elif kind in ("squeeze_l", "squeeze_r"):
        d = 1 if kind == "squeeze_l" else -1
        out.append(line([(cx - d * rx, cy - ry * 0.6), (cx + d * rx * 0.6, cy), (cx - d * rx, cy + ry * 0.6)], INK, 4.2 * s))
    elif kind == "x":
        out.append(line([(cx - rx * 0.8, cy - ry * 0.7), (cx + rx * 0.8, cy + ry * 0.7)], INK, 4.4 * s))
        out.append(line([(cx + rx * 0.8, cy - ry * 0.7), (cx - rx * 0.8, cy + ry * 0.7)], INK, 4.4 * s))
    elif kind == "spiral":
        out.append(ellipse(cx, cy, rx, ry, "#ffffff", sw=3 * s))
        pts = []
        for i in range(40):
            a = i * 0.5
            r = (i / 40) * rx * 0.9
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * ry / rx))
        out.append(line(pts, INK, 2.4 * s))
    return "".join(out)


def mouth(cx, cy, w, kind, inside="#5a1030", tongue="#ff6f91", teeth=False, s=1.0):
    """Mouth shapes: smile, smirk, o, open, sing, frown, wavy, grit, grin, flat, scream."""
    h = w * 0.5
    if kind == "smile":
        return path(f"M{f(cx - w / 2)} {f(cy - 2)} Q{f(cx)} {f(cy + h * 0.9)} {f(cx + w / 2)} {f(cy - 2)}", sw=4 * s)
    if kind == "smirk":
        return path(f"M{f(cx - w / 2)} {f(cy + 2)} Q{f(cx + w * 0.1)} {f(cy + h * 0.5)} {f(cx + w / 2)} {f(cy - h * 0.4)}", sw=4 * s)
    if kind == "flat":
        return line([(cx - w / 2, cy), (cx + w / 2, cy + 1)], INK, 4 * s)
    if kind == "frown":
        return path(f"M{f(cx - w / 2)} {f(cy + h * 0.4)} Q{f(cx)} {f(cy - h * 0.6)} {f(cx + w / 2)} {f(cy + h * 0.4)}", sw=4 * s)
    if kind == "wavy":
        pts = [(cx - w / 2 + i * w / 6, cy + (3 if i % 2 else -3) * s) for i in range(7)]
        return line(pts, INK, 3.6 * s)
    if kind in ("o", "scream"):
        rx, ry = (w * 0.3, w * 0.38) if kind == "o" else (w * 0.42, w * 0.6)
        return (ellipse(cx, cy + ry * 0.3, rx, ry, inside, sw=3.6 * s)
                + ellipse(cx, cy + ry * 0.85, rx * 0.6, ry * 0.35, tongue, stroke=None))
    if kind in ("open", "sing"):
        # D-shaped open mouth: flat top, round bottom
        d = (f"M{f(cx - w / 2)} {f(cy - h * 0.25)} L{f(cx + w / 2)} {f(cy - h * 0.25)} "
             f"Q{f(cx + w / 2)} {f(cy + h * 1.3)} {f(cx)} {f(cy + h * 1.3)} Q{f(cx - w / 2)} {f(cy + h * 1.3)} {f(cx - w / 2)} {f(cy - h * 0.25)} Z")
        out = path(d, fill=inside, sw=3.6 * s)
        out += ellipse(cx + w * 0.05, cy + h * 0.85, w * 0.25, h * 0.3, tongue, stroke=None)
        if teeth:
            out += path(f"M{f(cx - w * 0.42)} {f(cy - h * 0.22)} L{f(cx + w * 0.42)} {f(cy - h * 0.22)} L{f(cx + w * 0.38)} {f(cy + h * 0.12)} L{f(cx - w * 0.38)} {f(cy + h * 0.12)} Z",
                        fill="#ffffff", stroke=None)
        return out + path(d, sw=3.6 * s)
    if kind == "grit":
        out = path(f"M{f(cx - w / 2)} {f(cy - h * 0.35)} L{f(cx + w / 2)} {f(cy - h * 0.35)} L{f(cx + w * 0.42)} {f(cy + h * 0.4)} L{f(cx - w * 0.42)} {f(cy + h * 0.4)} Z",
                   fill="#ffffff", sw=3.6 * s)
        out += line([(cx - w * 0.47, cy), (cx + w * 0.47, cy)], INK, 2.4 * s)
        for i in (-1, 0, 1):
            out += line([(cx + i * w * 0.2, cy - h * 0.35), (cx + i * w * 0.2, cy + h * 0.4)], INK, 2.2 * s)
        return out
    if kind == "grin":
        d = (f"M{f(cx - w / 2)} {f(cy - h * 0.3)} Q{f(cx)} {f(cy - h * 0.05)} {f(cx + w / 2)} {f(cy - h * 0.3)} "
             f"Q{f(cx + w * 0.35)} {f(cy + h * 0.95)} {f(cx)} {f(cy + h * 0.95)} Q{f(cx - w * 0.35)} {f(cy + h * 0.95)} {f(cx - w / 2)} {f(cy - h * 0.3)} Z")
        out = path(d, fill=inside, sw=3.6 * s)
        # a row of sharp teeth along the top edge
        n = 6
        for i in range(n):
            x0 = cx - w * 0.42 + i * w * 0.84 / n
            x1 = x0 + w * 0.84 / n
            top = cy - h * 0.22 + abs((x0 + x1) / 2 - cx) / w * h * -0.4
            out += poly([(x0, top), (x1, top), ((x0 + x1) / 2, top + h * 0.35)], "#ffffff", sw=1.6 * s)
        return out + path(d, sw=3.6 * s)
    raise ValueError(kind)


def sweat(x, y, s=1.0):
    d = f"M{f(x)} {f(y - 12 * s)} Q{f(x + 8 * s)} {f(y + 2 * s)} {f(x)} {f(y + 4 * s)} Q{f(x - 8 * s)} {f(y + 2 * s)} {f(x)} {f(y - 12 * s)} Z"
    return path(d, fill="#8fe6ff", sw=2.6 * s) + circle(x - 1.8 * s, y - 1 * s, 1.8 * s, "#ffffff", stroke=None)


def music_note(x, y, s, color):
    return (ellipse(x, y, 7 * s, 5.2 * s, color, sw=2.6 * s, transform=f"rotate(-20 {f(x)} {f(y)})")
            + line([(x + 6 * s, y - 2 * s), (x + 6 * s, y - 24 * s), (x + 15 * s, y - 18 * s)], INK, 3.2 * s)
            + line([(x + 6 * s, y - 2 * s), (x + 6 * s, y - 24 * s), (x + 15 * s, y - 18 * s)], color, 1.2 * s))


def action_lines(x, y, ang, n, length, s=1.0, color="#ffffff"):
    """Short speed strokes around a point, fanned about an angle (for poses)."""
    out = []
    for i in range(n):
        a = math.radians(ang + (i - (n - 1) / 2) * 18)
        r0 = 6 * s
        out.append(line([(x + r0 * math.cos(a), y + r0 * math.sin(a)),
                         (x + (r0 + length) * math.cos(a), y + (r0 + length) * math.sin(a))], INK, 6 * s))
        out.append(line([(x + r0 * math.cos(a), y + r0 * math.sin(a)),
                         (x + (r0 + length) * math.cos(a), y + (r0 + length) * math.sin(a))], color, 2.6 * s))
    return "".join(out)


def mic(hand, ang, s=1.0, body="#3a3550", ring="#ff3b5c"):
    """A hand microphone: handle from the hand along ang, mesh head at the end."""
    a = math.radians(ang)
    hx, hy = hand
    tip = (hx + 26 * s * math.cos(a), hy + 26 * s * math.sin(a))
    back = (hx - 10 * s * math.cos(a), hy - 10 * s * math.sin(a))
    out = limb([back, tip], 9 * s, body, ow=3 * s)
    out += circle(tip[0], tip[1], 10 * s, "#8d8aa6", sw=3.4 * s)
    out += circle(tip[0] - 3 * s, tip[1] - 3 * s, 3.2 * s, "#d9d6ea", stroke=None)
    mid = (hx + 14 * s * math.cos(a), hy + 14 * s * math.sin(a))
    out += circle(mid[0], mid[1], 4.6 * s, ring, sw=2 * s)
    return out


def ik(shoulder, hand, l1, l2, bend=1):
    """Elbow of a two-segment arm reaching from shoulder to hand (bend: +1 or -1 picks the side)."""
    sx, sy = shoulder
    hx, hy = hand
    dx, dy = hx - sx, hy - sy
    d = max(1e-6, math.hypot(dx, dy))
    d2 = min(d, l1 + l2 - 0.01)
    a = (l1 * l1 - l2 * l2 + d2 * d2) / (2 * d2)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    ux, uy = dx / d, dy / d
    mx, my = sx + ux * a, sy + uy * a
    return (mx - uy * h * bend, my + ux * h * bend)
