"""Battle-screen art: targets, notes, rating words, combo digits, countdown
notices, health icons, stars, input buttons, pause, portraits, panels."""

import math

import char_dorrak
import char_lirabel
import char_skarnoth
import char_vs
import font
from parts import tinted
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, mix, path, poly, rect, star_points

LANE = dict(left="#2f7bff", down="#2fd66b", up="#b34dff", right="#ff3b52")
LANE_HI = dict(left="#9cc6ff", down="#a6f7c4", up="#e2b3ff", right="#ffb0ba")
ROT = dict(up=0, right=90, down=180, left=270)

# an arrow pointing up, in a 100 x 100 box centred on (50, 50)
ARROW = [(50, 8), (90, 50), (66, 50), (66, 90), (34, 90), (34, 50), (10, 50)]


def arrow_shape(fill, stroke=INK, sw=7, inner=None, inner_sw=5, scale=1.0):
    pts = [(50 + (x - 50) * scale, 50 + (y - 50) * scale) for x, y in ARROW]
    out = poly(pts, fill, stroke=stroke, sw=sw)
    if inner:
        ipts = [(50 + (x - 50) * scale * 0.72, 46 + (y - 50) * scale * 0.72) for x, y in ARROW]
        out += poly(ipts, "none", stroke=inner, sw=inner_sw, opacity=0.9)
    return out


def rotated(body, lane):
    return g(body, transform=f"rotate({ROT[lane]} 50 50)")


def target_dark(lane):
    d = Doc(100, 100)
    d.add(rotated(arrow_shape("#66617e", sw=7, inner="#9a95b5", inner_sw=4, scale=0.92)
                  + poly([(50 + (x - 50) * 0.5, 52 + (y - 50) * 0.5) for x, y in ARROW], "#45405c", stroke=None), lane))
    return d


def target_lit(lane):
    d = Doc(100, 100)
    glow = d.radial([(0, "#ffffff", 0.9), (0.6, LANE[lane], 0.55), (1, LANE[lane], 0)])
    d.add(circle(50, 50, 50, glow, stroke=None))
    d.add(rotated(arrow_shape(LANE[lane], sw=7, inner="#ffffff", inner_sw=5, scale=0.95), lane))
    return d


def note(lane):
    d = Doc(100, 100)
    shade = d.linear([(0, LANE_HI[lane]), (0.45, LANE[lane]), (1, mix(LANE[lane], "#000000", 0.3))])
    body = arrow_shape(shade, sw=7, scale=0.92)
    body += poly([(50 + (x - 50) * 0.5, 40 + (y - 50) * 0.5) for x, y in ARROW[:3]] + [(50, 40)], "#ffffff",
                 stroke=None, opacity=0.55)
    d.add(rotated(body, lane))
    return d


def lettered(w, h, text, fill_stops, shadow=True, weight=1.45, pad=10, highlight="#ffffff", skew=0):
    d = Doc(w, h)
    fill = d.linear(fill_stops)
    hgt = font.fit_height(text, w - 2 * pad, h - 2 * pad - (8 if shadow else 0), weight=weight)
    d.add(font.word(text, w / 2, h / 2 - (3 if shadow else 0), hgt, fill, weight=weight,
                    shadow=(0, hgt * 0.09) if shadow else None, highlight=highlight, skew=skew))
    return d


def rating(kind):
    if kind == "good":
        return lettered(300, 100, "GOOD", [(0, "#b6ffcf"), (1, "#22c95e")])
    if kind == "great":
        return lettered(300, 100, "GREAT", [(0, "#fff7a8"), (0.5, "#ffd23f"), (1, "#ff8a1f")])
    return lettered(300, 100, "MISS", [(0, "#ffc2cc"), (1, "#b0405e")], highlight=None, skew=-8)


def digit(n):
    return lettered(60, 80, str(n), [(0, "#ffffff"), (1, "#b9c9ff")], weight=1.5, pad=5, highlight=None)


def notice(word):
    stops = {"READY": [(0, "#fff7a8"), (1, "#ffb01f")], "SET": [(0, "#ffc2a0"), (1, "#ff5f2e")],
             "GO!": [(0, "#b3fff0"), (1, "#2fd66b")]}[word]
    return lettered(500, 200, word, stops, weight=1.5, pad=22)


def icon_head(module, q, scale, ty=0, ring="#6bfff0"):
    d = Doc(150, 150)
    p = tinted(module.PAL, q.get("tint", 0))
    d.add(g(module.head(p, q), transform=f"translate(75 {f(80 + ty)}) scale({f(scale)})"))
    return d


def icons():
    out = {}
    out["icon_vs"] = icon_head(char_vs, dict(eyes="half", mouth="smirk", look=(-0.6, 0)), 0.85, ty=22)
    out["icon_vs_losing"] = icon_head(char_vs, dict(eyes="squeeze", mouth="wavy", tint=0.3, sweat=True, messy=True), 0.85, ty=22)
    out["icon_lirabel"] = icon_head(char_lirabel, dict(eyes="open", mouth="smile", look=(0.6, 0)), 0.92, ty=-8)
    out["icon_lirabel_winning"] = icon_head(char_lirabel, dict(eyes="shut_happy", mouth="sing"), 0.92, ty=-8)
    out["icon_dorrak"] = icon_head(char_dorrak, dict(eyes="half", mouth="smirk", look=(0.6, 0)), 0.74, ty=6)
    out["icon_dorrak_winning"] = icon_head(char_dorrak, dict(eyes="shut", mouth="open"), 0.74, ty=6)
    out["icon_skarnoth"] = icon_head(char_skarnoth, dict(eyes="glare", mouth="grin", look=(0.6, 0)), 0.66, ty=24)
    out["icon_skarnoth_winning"] = icon_head(char_skarnoth, dict(eyes="open", mouth="roar", look=(0, -0.5)), 0.66, ty=24)
    return out


def star(lit, w=100, h=100):
    d = Doc(w, h)
    if lit:
        fill = d.linear([(0, "#fff7a8"), (0.5, "#ffd23f"), (1, "#ff9f1c")])
        d.add(poly(star_points(w / 2, h / 2 + 3, 44, 20), fill, sw=6))
        d.add(poly(star_points(w / 2 - 4, h / 2, 20, 9), "#ffffff", stroke=None, opacity=0.45))
    else:
        d.add(poly(star_points(w / 2, h / 2 + 3, 44, 20), "#55507a", sw=6))
        d.add(poly(star_points(w / 2, h / 2 + 3, 28, 13), "#3d3858", stroke=None))
    return d


def button(lane):
    d = Doc(100, 100)
    face = d.linear([(0, "#5a4a8a"), (1, "#2c2150")])
    d.add(rect(5, 5, 90, 90, face, rx=20, sw=6))
    d.add(rect(12, 11, 76, 30, "#ffffff", rx=14, stroke=None, opacity=0.12))
    d.add(g(rotated(arrow_shape("#ffffff", sw=6, scale=0.62), lane), transform="translate(0 1)"))
    return d


def button_pad():
    # white art: the game tints it with the lane colour
    d = Doc(100, 190)
    d.add(rect(5, 5, 90, 180, "#ffffff", rx=24, stroke="#d6d6e0", sw=6))
    d.add(rect(16, 16, 68, 60, "#ffffff", rx=16, stroke="#ececf4", sw=4))
    d.add(line([(30, 160), (70, 160)], "#e0e0ea", 6))
    return d


def pause():
    d = Doc(100, 100)
    d.add(circle(50, 50, 44, "#2c2150", sw=6))
    d.add(circle(50, 50, 36, "none", stroke="#6bfff0", sw=3, opacity=0.7))
    d.add(rect(33, 30, 12, 40, "#ffffff", rx=4, sw=4))
    d.add(rect(55, 30, 12, 40, "#ffffff", rx=4, sw=4))
    return d


def portrait(module, q, scale, ty, bg):
    d = Doc(300, 300)
    back = d.radial([(0, bg[0]), (1, bg[1])])
    d.add(rect(6, 6, 288, 288, back, rx=30, sw=8))
    p = tinted(module.PAL, 0)
    # shoulders
    d.add(path("M30 300 C40 240 90 224 150 224 C210 224 260 240 270 300 Z", fill=bg[2], sw=OUT))
    d.add(g(module.head(p, q), transform=f"translate(150 {ty}) scale({scale})"))
    d.add(rect(6, 6, 288, 288, "none", rx=30, sw=8))
    return d


def speech_panel():
    d = Doc(1000, 260)
    fill = d.linear([(0, "#2c1d5c"), (1, "#160d33")])
    d.add(rect(8, 8, 984, 244, fill, rx=36, sw=8))
    d.add(rect(22, 22, 956, 216, "none", rx=26, stroke="#6bfff0", sw=3, opacity=0.7))
    d.add(rect(40, 30, 920, 40, "#ffffff", rx=20, stroke=None, opacity=0.06))
    return d


def retry():
    d = Doc(400, 150)
    face = d.linear([(0, "#ff6f8f"), (1, "#c4163f")])
    d.add(rect(6, 6, 388, 138, face, rx=40, sw=8))
    d.add(rect(22, 16, 356, 40, "#ffffff", rx=20, stroke=None, opacity=0.18))
    # circular arrow icon
    d.add(path("M96 52 A 26 26 0 1 0 106 84", stroke=INK, sw=16))
    d.add(path("M96 52 A 26 26 0 1 0 106 84", stroke="#ffffff", sw=8))
    d.add(poly([(86, 36), (110, 52), (86, 66)], "#ffffff", sw=4))
    d.add(font.word("RETRY", 250, 75, 44, "#ffffff", weight=1.4))
    return d


def health_frame():
    d = Doc(800, 60)
    d.add(rect(6, 6, 788, 48, "none", rx=24, stroke=INK, sw=12))
    d.add(rect(6, 6, 788, 48, "none", rx=24, stroke="#ffffff", sw=4))
    d.add(rect(14, 12, 772, 10, "#ffffff", rx=5, stroke=None, opacity=0.2))
    return d


def write(root):
    out = []
    for lane in LANE:
        out.append(target_dark(lane).save(root, f"art/battle/target_{lane}_dark.svg"))
        out.append(target_lit(lane).save(root, f"art/battle/target_{lane}_lit.svg"))
        out.append(note(lane).save(root, f"art/battle/note_{lane}.svg"))
        out.append(button(lane).save(root, f"art/battle/button_{lane}.svg"))
    for k in ("good", "great", "miss"):
        out.append(rating(k).save(root, f"art/battle/rating_{k}.svg"))
    for n in range(10):
        out.append(digit(n).save(root, f"art/battle/digit_{n}.svg"))
    for word, name in (("READY", "ready"), ("SET", "set"), ("GO!", "go")):
        out.append(notice(word).save(root, f"art/battle/notice_{name}.svg"))
    for name, d in icons().items():
        out.append(d.save(root, f"art/battle/{name}.svg"))
    out.append(star(True).save(root, "art/battle/star.svg"))
    out.append(star(False).save(root, "art/battle/star_dim.svg"))
    out.append(button_pad().save(root, "art/battle/button_pad.svg"))
    out.append(pause().save(root, "art/battle/pause.svg"))
    out.append(portrait(char_skarnoth, dict(eyes="glare", mouth="grin", look=(-0.6, 0)), 1.2, 176,
                        ("#3a1f6b", "#12071f", "#43206e")).save(root, "art/battle/portrait_skarnoth.svg"))
    out.append(portrait(char_vs, dict(eyes="half", mouth="flat", look=(0.6, 0)), 1.5, 150,
                        ("#1f6f8a", "#0b1a33", "#22c3d6")).save(root, "art/battle/portrait_vs.svg"))
    out.append(speech_panel().save(root, "art/battle/speech_panel.svg"))
    out.append(retry().save(root, "art/battle/retry.svg"))
    out.append(health_frame().save(root, "art/battle/health_frame.svg"))
    return out
