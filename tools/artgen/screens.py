"""Art of the shared UI, title, menu, results and ads screens, and the app icon."""

import math
import random

import battle
import char_dorrak
import char_lirabel
import char_skarnoth
import char_vs
import font
import stage
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, mix, path, poly, rect, regular, star_points

LANE = stage.LANE
DIFF_COL = ["#2fd66b", "#7be34a", "#ffd23f", "#ff9f1c", "#ff3b52", "#b34dff"]


# ---- shared UI ---------------------------------------------------------------

def panel():
    d = Doc(600, 400)
    fill = d.linear([(0, "#2c1d5c"), (1, "#120a2a")])
    d.add(rect(8, 8, 584, 384, fill, rx=40, sw=8))
    d.add(rect(22, 22, 556, 356, "none", rx=30, stroke="#b34dff", sw=3, opacity=0.8))
    d.add(rect(40, 30, 520, 50, "#ffffff", rx=24, stroke=None, opacity=0.06))
    return d


def ui_button():
    d = Doc(300, 90)
    face = d.linear([(0, "#9b6cff"), (1, "#4a23a8")])
    d.add(rect(5, 5, 290, 80, face, rx=32, sw=7))
    d.add(rect(18, 12, 264, 26, "#ffffff", rx=13, stroke=None, opacity=0.22))
    return d


def flame(x, y, s, col="#ff9f1c", core="#ffe14d"):
    outer = (f"M{f(x)} {f(y - 30 * s)} C{f(x + 20 * s)} {f(y - 10 * s)} {f(x + 18 * s)} {f(y + 16 * s)} {f(x)} {f(y + 18 * s)} "
             f"C{f(x - 18 * s)} {f(y + 16 * s)} {f(x - 20 * s)} {f(y - 4 * s)} {f(x - 8 * s)} {f(y - 14 * s)} "
             f"C{f(x - 6 * s)} {f(y - 4 * s)} {f(x - 2 * s)} {f(y - 2 * s)} {f(x)} {f(y - 30 * s)} Z")
    inner = (f"M{f(x)} {f(y - 10 * s)} C{f(x + 10 * s)} {f(y)} {f(x + 9 * s)} {f(y + 12 * s)} {f(x)} {f(y + 12 * s)} "
             f"C{f(x - 9 * s)} {f(y + 12 * s)} {f(x - 9 * s)} {f(y + 2 * s)} {f(x)} {f(y - 10 * s)} Z")
    return path(outer, fill=col, sw=4 * s) + path(inner, fill=core, stroke=None)


def eye_icon(x, y, s):
    d = (f"M{f(x - 46 * s)} {f(y)} Q{f(x)} {f(y - 40 * s)} {f(x + 46 * s)} {f(y)} Q{f(x)} {f(y + 40 * s)} {f(x - 46 * s)} {f(y)} Z")
    return (path(d, fill="#ffffff", sw=5 * s) + circle(x, y, 17 * s, "#b34dff", sw=3 * s) + circle(x, y, 8 * s, INK, stroke=None)
            + circle(x - 5 * s, y - 5 * s, 4 * s, "#ffffff", stroke=None))


def badge_content(n, cy=50, s=1.0, cx=150):
    if n == 6:
        return eye_icon(cx, cy, s)
    out = []
    span = 54 * s
    x0 = cx - span * (n - 1) / 2
    for i in range(n):
        out.append(flame(x0 + i * span, cy + 5 * s, 1.35 * s))
    return "".join(out)


def ui_difficulty(n):
    d = Doc(300, 100)
    d.add(rect(5, 5, 290, 90, "#1f1540", rx=26, sw=6))
    d.add(rect(14, 14, 272, 72, "none", rx=20, stroke=DIFF_COL[n - 1], sw=4))
    d.add(badge_content(n))
    return d


def menu_difficulty(n):
    d = Doc(300, 100)
    c = DIFF_COL[n - 1]
    fill = d.linear([(0, mix(c, "#ffffff", 0.35)), (1, mix(c, "#000000", 0.25))])
    d.add(rect(5, 5, 290, 90, fill, rx=45, sw=6))
    d.add(rect(20, 12, 260, 26, "#ffffff", rx=13, stroke=None, opacity=0.25))
    d.add(badge_content(n))
    return d


def ui_arrow(direction):
    d = Doc(100, 100)
    rotd = dict(up=0, right=90, down=180, left=270)[direction]
    tri = [(50, 14), (88, 74), (12, 74)]
    d.add(g(poly(tri, "#ffffff", sw=7) + poly([(50, 30), (70, 62), (30, 62)], "#e6e0ff", stroke=None),
            transform=f"rotate({rotd} 50 50) translate(0 4)"))
    return d


def white():
    d = Doc(10, 10)
    d.add(rect(0, 0, 10, 10, "#ffffff", stroke=None))
    return d


def tick():
    d = Doc(100, 100)
    d.add(line([(18, 54), (42, 78), (84, 24)], INK, 26))
    d.add(line([(18, 54), (42, 78), (84, 24)], "#2fd66b", 13))
    return d


def slider_knob():
    d = Doc(60, 60)
    fill = d.radial([(0, "#ffffff"), (1, "#c9bfff")], cx=0.4, cy=0.35, r=0.7)
    d.add(circle(30, 30, 25, fill, sw=6))
    d.add(circle(30, 30, 9, "#b34dff", sw=3))
    return d


# ---- title --------------------------------------------------------------------

def title_picture():
    d = stage.map_1(0, 0)  # the picture alone: the title screen shows it whole
    lc = stage.light()
    # light cones from above, toward the hero
    for x, ang in ((480, -22), (1120, 22)):
        beam = d.linear([(0, "#fff6c2", 0.55), (1, "#ffe98a", 0)])
        d.add(g(poly([(-40, 0), (40, 0), (170, 900), (-170, 900)], beam, stroke=None),
                transform=f"translate({x} -40) rotate({ang})"))
    d.add(ellipse(800, 790, 260, 50, "#ffe98a", stroke=None, opacity=0.25))
    # Lirabel under the lights: the title's hero stands beside her, animated
    d.add(g(char_lirabel.figure(dict(char_lirabel.POSES["up"], fx=False)), transform="translate(800 830) scale(2.2)"))
    # crowd silhouettes along the bottom
    rng = random.Random(4)
    for i in range(22):
        x = -20 + i * 78 + rng.uniform(-10, 10)
        hy = 850 + rng.uniform(-12, 12)
        d.add(ellipse(x, hy + 60, 40, 50, "#0b0518", stroke=None))
        d.add(circle(x, hy, 26, "#0b0518", stroke=None))
        if i % 3 == 0:
            d.add(limb([(x + 20, hy + 30), (x + 34, hy - 30), (x + 30, hy - 60)], 12, "#0b0518", ow=0))
            d.add(circle(x + 30, hy - 66, 8, "#ffe14d" if i % 2 else "#6bfff0", stroke=None))
    return d


def logo():
    d = Doc(600, 200)
    gem = d.linear([(0, "#b3fff0"), (0.5, "#6bfff0"), (1, "#2f7bff")])
    hexa = regular(92, 100, 72, 6, rot=-90)
    d.add(poly(hexa, gem, sw=8))
    d.add(poly(regular(92, 100, 44, 6, rot=-90), "none", stroke="#ffffff", sw=4, opacity=0.8))
    d.add(font.word("T", 92, 100, 50, "#ffffff", weight=1.6))
    hgt = font.fit_height("TORVALIX", 410, 120, weight=1.3)
    d.add(font.word("TORVALIX", 385, 96, hgt, d.linear([(0, "#ffffff"), (1, "#b9c9ff")]), weight=1.3,
                    shadow=(0, 6)))
    return d


def logo2():
    d = Doc(800, 300)
    fill = d.linear([(0, "#fff7a8"), (0.45, "#ffd23f"), (1, "#ff4fa3")])
    hgt = font.fit_height("QUOREST", 740, 200, weight=1.45)
    d.add(font.word("QUOREST", 400, 112, hgt, fill, weight=1.45, shadow=(0, 12), highlight="#ffffff", outline=11))
    # four lane arrows under the word
    for i, lane in enumerate(("left", "down", "up", "right")):
        x = 400 + (i - 1.5) * 100
        body = battle.rotated(battle.arrow_shape(LANE[lane], sw=8, scale=0.9), lane)
        d.add(g(body, transform=f"translate({f(x - 40)} 206) scale(0.8)"))
    return d


def leaves(frame):
    d = Doc(1600, 900)
    rng = random.Random(21)
    cols = ["#ff9f1c", "#ff5f2e", "#ffd23f", "#ff4fa3", "#c45cff"]
    # The faces on the title screen (the hero of the title picture, and "NV"),
    # in sheet pixels; the layer drifts 30 px across and 60 px up and down,
    # so no leaf comes nearer a face than its own size allows.
    faces = [(800, 400), (1230, 440)]

    def clear_of_faces(x, y):
        return all(abs(x - fx) > 215 or abs(y - fy) > 250 for fx, fy in faces)

    i = 0
    while i < 26:
        x, y = rng.uniform(40, 1560), rng.uniform(30, 870)
        a = rng.uniform(0, 360) + (40 if frame else 0)
        s = rng.uniform(1.5, 2.6)
        if not (clear_of_faces(x, y) and clear_of_faces(x + 20 * math.sin(i), y + 30)):
            continue
        if frame:
            x += 20 * math.sin(i)
            y += 30
        c = cols[i % len(cols)]
        leaf = (path("M0 -26 C18 -14 18 12 0 26 C-18 12 -18 -14 0 -26 Z", fill=c, sw=4)
                + line([(0, -22), (0, 30)], INK, 3))
        d.add(g(leaf, transform=f"translate({f(x)} {f(y)}) rotate({f(a)}) scale({f(s)} {f(s * (0.8 if frame else 1))})"))
        i += 1
    return d


def hero(frame):
    d = Doc(440, 560)
    q = dict(char_vs.POSES["up"], fx=False, eyes="open", mouth="sing", look=(0.2, -0.6), free_arm=(-30, -80))
    if frame:
        q.update(dy=6, squash=0.98, free_arm=(-36, -88))
    d.add(ellipse(220, 548, 130, 14, "#000000", stroke=None, opacity=0.25))
    d.add(g(char_vs.figure(q), transform="translate(220 552) scale(1.85)"))
    return d


def hand():
    d = Doc(200, 200)
    for r, o in ((40, 0.6), (62, 0.35)):
        d.add(circle(70, 56, r, "none", stroke="#ffffff", sw=6, opacity=o))
    glove = ("M60 60 C60 46 80 46 80 60 L80 110 C84 100 100 100 102 112 C106 104 122 106 122 118 "
             "C128 112 142 116 142 128 L142 158 C142 182 124 196 100 196 L84 196 C66 196 56 184 50 170 "
             "L36 136 C32 124 46 118 54 128 L60 138 Z")
    d.add(path(glove, fill="#ffffff", sw=6))
    d.add(line([(102, 112), (102, 140)], INK, 4))
    d.add(line([(122, 118), (122, 142)], INK, 4))
    d.add(path("M62 176 L136 176", stroke="#c9bfff", sw=5))
    return d


# ---- menu ---------------------------------------------------------------------

def menu_background():
    d = Doc(1600, 900)
    bg = d.radial([(0, "#5a2a9c"), (0.6, "#2a1458"), (1, "#0e0622")], cx=0.5, cy=0.45, r=0.75)
    d.add(rect(0, 0, 1600, 900, bg, stroke=None))
    for i in range(16):
        a = math.radians(-90 + i * 22.5)
        p1 = (800 + 1500 * math.cos(a - 0.12), 400 + 1500 * math.sin(a - 0.12))
        p2 = (800 + 1500 * math.cos(a + 0.12), 400 + 1500 * math.sin(a + 0.12))
        d.add(poly([(800, 400), p1, p2], "#ffffff", stroke=None, opacity=0.05))
    rng = random.Random(8)
    for i in range(40):
        x, y, s = rng.uniform(0, 1600), rng.uniform(0, 900), rng.uniform(4, 12)
        d.add(poly(star_points(x, y, s, s * 0.35, 4), "#ffffff", stroke=None, opacity=round(rng.uniform(0.3, 0.8), 2)))
    # notes floating in the lane colours
    for i, lane in enumerate(("left", "down", "up", "right") * 2):
        x, y = 120 + i * 190, 120 + (i % 3) * 260
        body = battle.rotated(battle.arrow_shape(LANE[lane], sw=7, scale=0.9), lane)
        d.add(g(body, transform=f"translate({x} {y}) scale(0.9)", opacity=0.35))
    return d


def curtain():
    d = Doc(1600, 900)
    fill = d.linear([(0, "#c4163f"), (0.5, "#ff3b52"), (1, "#8a0c2c")], x1=0, y1=0, x2=1, y2=0)
    d.add(rect(0, 0, 1600, 880, "#8a0c2c", stroke=None))
    for i in range(16):
        x = i * 100
        d.add(path(f"M{x} 0 L{x + 100} 0 L{x + 100} 860 Q{x + 50} 900 {x} 860 Z", fill=fill, stroke="#4a0820", sw=3))
    # valance with gold fringe
    d.add(rect(0, 0, 1600, 110, "#a3163f", stroke=INK, sw=6))
    for i in range(20):
        x = i * 80
        d.add(path(f"M{x} 110 Q{x + 40} 170 {x + 80} 110", fill="#a3163f", sw=5))
    d.add(rect(0, 96, 1600, 14, "#ffd23f", stroke=INK, sw=3))
    return d


def title_word():
    return battle.lettered(400, 150, "PLAY", [(0, "#ffffff"), (0.5, "#6bfff0"), (1, "#2f7bff")], weight=1.5, pad=16)


def stars_row(w, h, n, r):
    d = Doc(w, h)
    lit = d.linear([(0, "#fff7a8"), (0.5, "#ffd23f"), (1, "#ff9f1c")])
    step = w / 3
    for i in range(3):
        cx = step * (i + 0.5)
        cy = h / 2 + (0 if i == 1 else r * 0.12)
        rr = r * (1.12 if i == 1 else 0.95)
        if i < n:
            d.add(poly(star_points(cx, cy, rr, rr * 0.46), lit, sw=max(4, r * 0.12)))
            d.add(poly(star_points(cx - rr * 0.1, cy - rr * 0.08, rr * 0.45, rr * 0.2), "#ffffff", stroke=None, opacity=0.45))
        else:
            d.add(poly(star_points(cx, cy, rr, rr * 0.46), "#3a3652", sw=max(4, r * 0.12)))
    return d


def padlock():
    d = Doc(120, 140)
    d.add(path("M32 64 L32 42 A28 28 0 0 1 88 42 L88 64", stroke=INK, sw=20))
    d.add(path("M32 64 L32 42 A28 28 0 0 1 88 42 L88 64", stroke="#c9c6dd", sw=10))
    body = d.linear([(0, "#ffe14d"), (1, "#ff9f1c")])
    d.add(rect(14, 60, 92, 72, body, rx=14, sw=6))
    d.add(circle(60, 90, 10, INK, stroke=None))
    d.add(rect(56, 92, 8, 22, INK, rx=3, stroke=None))
    return d


def marker():
    d = Doc(700, 120)
    glow = d.linear([(0, "#6bfff0", 0), (0.2, "#6bfff0", 0.45), (0.8, "#6bfff0", 0.45), (1, "#6bfff0", 0)], x1=0, y1=0, x2=1, y2=0)
    d.add(rect(10, 14, 680, 92, glow, rx=46, stroke=None))
    d.add(rect(10, 14, 680, 92, "none", rx=46, stroke="#ffffff", sw=5, opacity=0.9))
    d.add(poly([(24, 40), (56, 60), (24, 80)], "#ffe14d", sw=5))
    d.add(poly([(676, 40), (644, 60), (676, 80)], "#ffe14d", sw=5))
    return d


def start_button():
    d = Doc(320, 120)
    face = d.linear([(0, "#7dff9e"), (1, "#169e4a")])
    d.add(rect(6, 6, 308, 108, face, rx=40, sw=8))
    d.add(rect(22, 16, 276, 32, "#ffffff", rx=16, stroke=None, opacity=0.25))
    d.add(font.word("START", 160, 62, 50, "#ffffff", weight=1.45))
    return d


def preview(module, pose, scale, feet):
    d = Doc(300, 360)
    glow = d.radial([(0, "#ffffff", 0.35), (1, "#ffffff", 0)])
    d.add(ellipse(150, 200, 150, 170, glow, stroke=None))
    d.add(ellipse(150, feet - 4, 100, 16, "#000000", stroke=None, opacity=0.3))
    d.add(g(module.figure(dict(module.POSES[pose])), transform=f"translate(150 {feet}) scale({scale})"))
    return d


# ---- results and ads ------------------------------------------------------------

def results_background():
    d = Doc(1600, 900)
    bg = d.linear([(0, "#1a0f3d"), (1, "#4a1f7a")])
    d.add(rect(0, 0, 1600, 900, bg, stroke=None))
    for i in range(12):
        a = math.radians(-90 + i * 30)
        p1 = (800 + 1400 * math.cos(a - 0.14), 330 + 1400 * math.sin(a - 0.14))
        p2 = (800 + 1400 * math.cos(a + 0.14), 330 + 1400 * math.sin(a + 0.14))
        d.add(poly([(800, 330), p1, p2], "#ffd23f", stroke=None, opacity=0.07))
    rng = random.Random(30)
    cols = list(LANE.values()) + ["#ffd23f"]
    for i in range(70):
        x, y = rng.uniform(0, 1600), rng.uniform(0, 900)
        d.add(rect(x, y, 14, 24, cols[i % 5], stroke=None, opacity=0.55, transform=f"rotate({rng.randint(0, 180)} {f(x)} {f(y)})"))
    d.add(rect(0, 760, 1600, 140, "#120822", stroke=None, opacity=0.7))
    return d


def banner():
    d = Doc(640, 100)
    bg = d.linear([(0, "#2c1d5c"), (1, "#b34dff")], x1=0, y1=0, x2=1, y2=0)
    d.add(rect(3, 3, 634, 94, bg, rx=16, sw=6))
    d.add(font.word("QUOREST", 170, 50, 40, "#ffd23f", weight=1.4))
    d.add(rect(430, 20, 190, 60, "#2fd66b", rx=30, sw=5))
    d.add(font.word("PLAY", 525, 50, 28, "#ffffff", weight=1.4))
    return d


def card(kind):
    d = Doc(1280, 720)
    bg = d.radial([(0, "#5a2a9c"), (1, "#0e0622")], cx=0.5, cy=0.4, r=0.8)
    d.add(rect(0, 0, 1280, 720, bg, stroke=None))
    if kind == 1:
        d.add(g(char_vs.figure(dict(char_vs.POSES["left"], fx=False)), transform="translate(930 650) scale(1.9)"))
        d.add(g(char_dorrak.figure(dict(char_dorrak.POSES["right"], fx=None)), transform="translate(330 650) scale(1.4)"))
        fill = d.linear([(0, "#fff7a8"), (0.5, "#ffd23f"), (1, "#ff4fa3")])
        d.add(font.word("QUOREST", 640, 110, 110, fill, weight=1.45, shadow=(0, 10), outline=10))
        d.add(rect(500, 590, 280, 90, "#2fd66b", rx=45, sw=7))
        d.add(font.word("PLAY", 640, 635, 44, "#ffffff", weight=1.4))
    else:
        d.add(g(char_skarnoth.figure(dict(char_skarnoth.POSES["up"], fx=None)), transform="translate(640 690) scale(1.5)"))
        d.add(font.word("VESPERLINE", 640, 100, 90, "#ffffff", weight=1.4, shadow=(0, 8)))
        d.add(font.word("TORVALIX", 640, 640, 46, "#6bfff0", weight=1.3))
    return d


def app_icon():
    d = Doc(256, 256)
    bg = d.linear([(0, "#b34dff"), (1, "#2c1d5c")])
    d.add(rect(6, 6, 244, 244, bg, rx=52, sw=8))
    body = battle.rotated(battle.arrow_shape("#ffd23f", sw=8, scale=0.9), "up")
    d.add(g(body, transform="translate(150 24) scale(0.9)"))
    p = char_vs.PAL
    d.add(g(char_vs.head(p, dict(eyes="open", mouth="sing", look=(0.6, -0.4))), transform="translate(98 150) scale(1.25)"))
    return d


def write(root):
    out = [panel().save(root, "art/ui/panel.svg"), ui_button().save(root, "art/ui/button.svg"),
           white().save(root, "art/ui/white.svg"), tick().save(root, "art/ui/tick.svg"),
           slider_knob().save(root, "art/ui/slider_knob.svg")]
    for n in range(1, 7):
        out.append(ui_difficulty(n).save(root, f"art/ui/difficulty_{n}.svg"))
        out.append(menu_difficulty(n).save(root, f"art/menu/difficulty_{n}.svg"))
    for dname in ("left", "right", "up", "down"):
        out.append(ui_arrow(dname).save(root, f"art/ui/arrow_{dname}.svg"))
    out += [title_picture().save(root, "art/title/title_picture.svg"), logo().save(root, "art/title/logo.svg"),
            logo2().save(root, "art/title/logo2.svg"), leaves(0).save(root, "art/title/leaf.svg"),
            leaves(1).save(root, "art/title/leaf_2.svg"), hero(0).save(root, "art/title/hero.svg"),
            hero(1).save(root, "art/title/hero_2.svg"), hand().save(root, "art/title/hand.svg")]
    out += [menu_background().save(root, "art/menu/background.svg"), curtain().save(root, "art/menu/curtain.svg"),
            title_word().save(root, "art/menu/title_word.svg"), stars_row(300, 100, 0, 40).save(root, "art/menu/no_star.svg"),
            padlock().save(root, "art/menu/padlock.svg"), marker().save(root, "art/menu/marker.svg"),
            start_button().save(root, "art/menu/start.svg"),
            preview(char_lirabel, "idle", 1.1, 346).save(root, "art/menu/preview_lirabel.svg"),
            preview(char_dorrak, "idle", 1.0, 350).save(root, "art/menu/preview_dorrak.svg"),
            preview(char_skarnoth, "idle", 0.95, 350).save(root, "art/menu/preview_skarnoth.svg")]
    for n in (1, 2, 3):
        out.append(stars_row(300, 100, n, 40).save(root, f"art/menu/stars_{n}.svg"))
        out.append(stars_row(600, 220, n, 86).save(root, f"art/results/stars_{n}.svg"))
    out += [results_background().save(root, "art/results/background.svg"), banner().save(root, "art/ads/banner.svg"),
            card(1).save(root, "art/ads/card_1.svg"), card(2).save(root, "art/ads/card_2.svg"),
            app_icon().save(root, "art/icon.svg")]
    return out
