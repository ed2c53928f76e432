"""Stage art: backdrops, the speaker stack, the light cone and smoke."""

import math
import random

from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, path, poly, rect, regular, star_points, smooth_closed

LANE = dict(left="#2f7bff", down="#2fd66b", up="#b34dff", right="#ff3b52")


def stars_field(rng, w, h, n, maxr=2.6):
    out = []
    for _ in range(n):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.8, maxr)
        out.append(circle(x, y, r, "#ffffff", stroke=None, opacity=round(rng.uniform(0.35, 0.95), 2)))
    return out


# Margin of stage art around the 1600 x 900 picture on every side, so the
# stage still covers the screen at the widest camera positions (level 3's
# opponent, the camera's breath), on 4:3 screens and on screens wider than 2:1
# (where the view grows past 14.3 units across). The picture in the middle
# stays where it was: the sprite is drawn centred on its object.
MAP_MARGIN_X, MAP_MARGIN_Y = 400, 320


def map_1(mx=MAP_MARGIN_X, my=MAP_MARGIN_Y):
    w, h = 1600 + 2 * mx, 900 + 2 * my
    d = Doc(w, h)
    rng = random.Random(11)
    # the sky's gradient over the picture's own wall height, and its colours past it
    sky = d.linear([(0, "#140a33"), (0.6, "#2d1660"), (1, "#4a1f7a")], 0, my, 0, my + 900, user=True)
    d.add(rect(0, 0, w, h, sky, stroke=None))
    # back wall: a grid of LED panels glowing faintly in the lane colours
    cols = list(LANE.values())
    rows_above = (my + 30) // 86 + 1 if my else 0
    cols_left = (mx + 20) // 98 + 1 if mx else 0
    for row in range(-rows_above, 6):
        for col in range(-cols_left, 16 + cols_left):
            x, y = mx + 20 + col * 98, my + 30 + row * 86
            c = cols[(row * 3 + col) % 4]
            d.add(rect(x, y, 88, 76, "#21124a", rx=10, stroke="#0d0622", sw=4))
            d.add(rect(x + 10, y + 10, 68, 56, c, rx=8, stroke=None, opacity=round(0.10 + 0.18 * rng.random(), 2)))
    # a big glowing ring on the wall behind the singers
    d.add(circle(mx + 800, my + 300, 230, "none", stroke="#ff4fa3", sw=26, opacity=0.35))
    d.add(circle(mx + 800, my + 300, 230, "none", stroke="#ffd0f0", sw=6, opacity=0.8))
    # wall base and neon strip
    d.add(rect(0, my + 540, w, 60, "#1a0d3a", stroke=None))
    d.add(rect(0, my + 586, w, 12, "#6bfff0", stroke=None, opacity=0.85))
    d.add(rect(0, my + 580, w, 24, "#6bfff0", stroke=None, opacity=0.25))
    # floor: dark wooden planks in perspective toward the wall, on past the stage lip
    floor = d.linear([(0, "#3a1d4f"), (1, "#1c0f2c")], 0, my + 598, 0, my + 900, user=True)
    d.add(rect(0, my + 598, w, h - my - 598, floor, stroke=None))
    vx, vy = mx + 800, my + 250
    bottom = my + 900
    for i in range(-18, 19):
        xb = mx + 800 + i * 130
        t = (my + 598 - vy) / (bottom - vy)
        xt = vx + (xb - vx) * t
        d.add(line([(xt, my + 598), (xb, bottom)], "#140a22", 4))
    for y in (640, 700, 780, 880):
        d.add(line([(0, my + y), (w, my + y)], "#140a22", 3, cap="butt"))
    # light pools on the floor
    for x, c in ((330, "#ff4fa3"), (800, "#ffe98a"), (1270, "#6bfff0")):
        d.add(ellipse(mx + x, my + 720, 250, 60, c, stroke=None, opacity=0.16))
        d.add(ellipse(mx + x, my + 720, 150, 34, c, stroke=None, opacity=0.18))
    # stage lip, and the dark pit in front of it
    d.add(rect(0, my + 860, w, h - my - 860, "#120822", stroke=None))
    d.add(rect(0, my + 856, w, 8, "#ff4fa3", stroke=None, opacity=0.8))
    return d


def truss(x0, x1, y, hgt):
    out = [line([(x0, y), (x1, y)], INK, 14), line([(x0, y + hgt), (x1, y + hgt)], INK, 14),
           line([(x0, y), (x1, y)], "#9a96b8", 6), line([(x0, y + hgt), (x1, y + hgt)], "#9a96b8", 6)]
    x = x0
    k = 0
    while x < x1:
        nx = min(x1, x + hgt)
        pts = [(x, y), (nx, y + hgt)] if k % 2 == 0 else [(x, y + hgt), (nx, y)]
        out.append(line(pts, INK, 9))
        out.append(line(pts, "#77739a", 3.5))
        x = nx
        k += 1
    return out


def can_light(x, y, color, ang=0):
    body = (rect(-20, 0, 40, 44, "#3b3656", rx=6, sw=4) + ellipse(0, 46, 22, 8, color, sw=4)
            + line([(0, -16), (0, 0)], INK, 6))
    return g(body, transform=f"translate({f(x)} {f(y)}) rotate({f(ang)})")


def map_1top():
    w, h = 1600, 500
    d = Doc(w, h)
    bg = d.linear([(0, "#0b0620"), (1, "#2a1458")])
    d.add(rect(0, 0, w, h, bg, stroke=None))
    rng = random.Random(5)
    d.add(stars_field(rng, w, 220, 70, 2.2))
    # rigging trusses
    d.add(truss(-20, w + 20, 40, 46))
    d.add(truss(-20, w + 20, 250, 40))
    # pennant banners in lane colours hanging between trusses
    cols = list(LANE.values()) + ["#ffd23f"]
    for i in range(24):
        x = 10 + i * 68
        c = cols[i % len(cols)]
        d.add(poly([(x, 296), (x + 56, 296), (x + 28, 360)], c, sw=4))
    d.add(path("M-10 296 Q800 316 1610 296", stroke=INK, sw=5))
    # two hanging banners
    for x, c in ((260, "#ff4fa3"), (1240, "#6bfff0")):
        d.add(rect(x, 86, 120, 170, c, sw=OUT))
        d.add(poly([(x, 256), (x + 60, 226), (x + 120, 256)], "#2a1458", stroke=None))
        d.add(path(f"M{x} 256 L{x + 60} 226 L{x + 120} 256", sw=OUT))
        d.add(poly(star_points(x + 60, 150, 38, 16), "#ffffff", sw=4))
    # can lights on the lower truss
    for i, c in enumerate(("#ffe98a", "#ff4fa3", "#6bfff0", "#ffe98a", "#b34dff", "#ff4fa3", "#6bfff0")):
        x = 130 + i * 225
        d.add(can_light(x, 300, c, ang=(-18 if i % 2 else 18)))
    # a faint haze across the bottom so the upper backdrop blends into the wall
    haze = d.linear([(0, "#2a1458", 0), (1, "#2d1660", 1)])
    d.add(rect(0, 380, w, 120, haze, stroke=None))
    return d


# Sky and skyline past each side of level 3's upper backdrop, so it spans
# every view of the level's camera (its pan reaches x -6.78, its rests -2.5,
# on screens up to the widest view).
TOP2_MARGIN_X = 450


def map_2top(mx=TOP2_MARGIN_X):
    w, h = 1600 + 2 * mx, 700
    d = Doc(w, h)
    sky = d.linear([(0, "#03020c"), (0.55, "#0e0a2e"), (1, "#1f0f40")])
    d.add(rect(0, 0, w, h, sky, stroke=None))
    rng = random.Random(9)
    d.add(stars_field(rng, w, h * 0.8, 220 * w // 1600, 2.8))
    pic = []  # the picture in the middle, drawn at its own place
    # a green nebula glow
    neb = d.radial([(0, "#3fe07a", 0.35), (1, "#3fe07a", 0)])
    pic.append(ellipse(1150, 200, 420, 200, neb, stroke=None))
    # a ringed planet
    pic.append(circle(300, 190, 120, "#7a48c0", sw=OUT))
    pic.append(path("M210 150 Q300 110 380 140 Q330 170 230 190 Z", fill="#9a6ce0", stroke=None))
    pic.append(ellipse(300, 200, 200, 40, "none", stroke=INK, sw=18, transform="rotate(-14 300 200)"))
    pic.append(ellipse(300, 200, 200, 40, "none", stroke="#ff9f1c", sw=8, transform="rotate(-14 300 200)"))
    pic.append(path("M180 172 A 120 120 0 0 1 420 172", stroke="#7a48c0", sw=10, transform="rotate(-14 300 200)", opacity=0))
    # the invaders' base: a saucer-shaped mothership over a towered skyline
    pic.append(ellipse(1100, 170, 260, 56, "#4a4a66", sw=OUT))
    pic.append(ellipse(1100, 150, 130, 60, "#6bfff0", sw=OUT, opacity=0.9))
    pic.append(ellipse(1100, 188, 250, 20, "#2a2a40", stroke=None))
    for i in range(9):
        x = 880 + i * 55
        pic.append(circle(x, 186, 8, "#3fe07a" if i % 2 else "#ff2a2a", sw=3))
    beam = d.linear([(0, "#3fe07a", 0.55), (1, "#3fe07a", 0)])
    pic.append(poly([(1060, 210), (1140, 210), (1230, 520), (970, 520)], beam, stroke=None))
    d.add(g(pic, transform=f"translate({mx} 0)"))
    # alien towers along the bottom, filling the width
    base_y = 700
    x = -20
    k = 0
    while x < w + 20:
        tw = 60 + (k * 37) % 70
        th = 120 + (k * 53) % 160
        d.add(path(f"M{x} {base_y} L{x} {base_y - th} Q{x + tw / 2} {base_y - th - 50} {x + tw} {base_y - th} L{x + tw} {base_y} Z",
                   fill="#2a1652", stroke="#0a0418", sw=4))
        for j in range(3):
            d.add(rect(x + tw / 2 - 6, base_y - th + 20 + j * 34, 12, 14, "#3fe07a" if (k + j) % 3 else "#ff2a2a",
                       stroke=None, opacity=0.85))
        x += tw + 6
        k += 1
    return d


def speakers():
    w, h = 420, 300
    d = Doc(w, h)

    def cab(x, y, cw, ch):
        out = [rect(x, y, cw, ch, "#2a2440", rx=12, sw=OUT), rect(x + 10, y + 10, cw - 20, ch - 20, "#1c1830", rx=8, sw=3)]
        r = min(cw, ch) * 0.3
        out.append(circle(x + cw / 2, y + ch / 2, r, "#3d3660", sw=4))
        out.append(circle(x + cw / 2, y + ch / 2, r * 0.6, "#121020", sw=3))
        out.append(circle(x + cw / 2, y + ch / 2, r * 0.22, "#6bfff0", sw=2.6))
        for cx, cy in ((x + 18, y + 18), (x + cw - 18, y + 18), (x + 18, y + ch - 18), (x + cw - 18, y + ch - 18)):
            out.append(circle(cx, cy, 4, "#9a96b8", sw=1.6))
        return out
    d.add(cab(8, 150, 200, 142), cab(212, 150, 200, 142))
    d.add(cab(70, 14, 280, 140))
    d.add(rect(94, 128, 232, 10, "#ff4fa3", stroke=None, opacity=0.9))
    return d


def light():
    w, h = 300, 700
    d = Doc(w, h)
    beam = d.linear([(0, "#fff6c2", 0.75), (0.5, "#ffe98a", 0.3), (1, "#ffe98a", 0)])
    d.add(poly([(120, 0), (180, 0), (300, 700), (0, 700)], beam, stroke=None))
    core = d.linear([(0, "#ffffff", 0.7), (1, "#ffffff", 0)])
    d.add(poly([(138, 0), (162, 0), (210, 500), (90, 500)], core, stroke=None))
    return d


def smoke(frame):
    w, h = 900, 300
    d = Doc(w, h)
    rng = random.Random(3)
    puffs = []
    for i in range(26):
        x = rng.uniform(40, 860)
        y = rng.uniform(120, 260)
        r = rng.uniform(40, 90)
        puffs.append((x, y, r))
    shift = 0 if frame == 0 else 38
    fog = d.radial([(0, "#e6dcff", 0.55), (0.7, "#b9a8e6", 0.35), (1, "#b9a8e6", 0)])
    for i, (x, y, r) in enumerate(puffs):
        dx = shift if i % 2 == 0 else -shift * 0.6
        dy = (-10 if frame else 0) * (1 if i % 3 else -1)
        x2 = max(r, min(w - r, x + dx))
        d.add(circle(x2, y + dy, r, fog, stroke=None))
    return d


def write(root):
    out = [map_1().save(root, "art/stage/map_1.svg"), map_1top().save(root, "art/stage/map_1top.svg"),
           map_2top().save(root, "art/stage/map_2top.svg"), speakers().save(root, "art/stage/speakers.svg"),
           light().save(root, "art/stage/light.svg"), smoke(0).save(root, "art/stage/smoke.svg"),
           smoke(1).save(root, "art/stage/smoke_2.svg")]
    return out
