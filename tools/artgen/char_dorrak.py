"""Velk Dorrak, the level-2 opponent: a big mouse rocker with a red mohawk,
a studded leather jacket and a red flying-V guitar."""

import math

from parts import eye, ik, mouth, sweat, tinted, action_lines
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, path, poly, smooth_open

W, H = 260, 320

PAL = dict(fur="#a393c2", fur_dark="#73649a", belly="#e2d8f0", ear_in="#ff8fb8", nose="#ff5f9e",
           mohawk="#ff3048", mohawk_hi="#ffa04d", jacket="#2c2340", jacket_hi="#5a4a80", stud="#e6e9ff",
           shirt="#ffe14d", jeans="#3d63d6", jeans_dark="#27409a", boot="#231b33", guitar="#ff2e4d",
           guitar_dark="#b8142f", guard="#ffffff", neck="#7a4a2a", tooth="#ffffff", tail="#ff9fc4")

# guitar: neck direction (degrees), body centre; the figure leans; face
POSES = {
    "idle":   dict(neck=-152, gx=14, gy=-112, eyes="half", mouth="smirk", look=(-0.6, 0)),
    "idle_2": dict(neck=-150, gx=14, gy=-108, eyes="half", mouth="smirk", look=(-0.6, 0.2), dy=5, squash=0.97),
    "left":   dict(neck=188, gx=44, gy=-116, eyes="open", mouth="open", look=(-1, 0), lean=-8, dx=-4, fx=(-96, -236)),
    "right":  dict(neck=-160, gx=10, gy=-110, eyes="open", mouth="open", look=(1, 0), lean=10, dx=8, fist=True, fx=(110, -240)),
    "up":     dict(neck=-52, gx=-34, gy=-92, head_back=True, eyes="shut", mouth="scream", look=(0, -1), head_tilt=-10, stretch=1.03, fx=(0, -300)),
    "down":   dict(neck=165, gx=16, gy=-92, eyes="open", mouth="grit", look=(0, 1), squash=0.88, crouch=True, head_tilt=6, fx=(-110, -30)),
    "miss":   dict(neck=-205, gx=22, gy=-100, eyes="spiral", mouth="wavy", look=(0, 0), tint=0.35, lean=6, droop=True, sweat=True),
}


def guitar(p, cx, cy, ang):
    """Flying-V guitar with its body at (cx, cy) and the neck pointing along ang. Returns (svg, fret hand, strum hand)."""
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux

    def P(u, v):
        return (cx + (ux * u + vx * v) * 1.22, cy + (uy * u + vy * v) * 1.22)

    body = [P(8, -10), P(-52, -38), P(-62, -24), P(-20, 0), P(-62, 24), P(-52, 38), P(8, 10)]
    out = poly(body, p["guitar"], sw=OUT)
    out += poly([P(2, -6), P(-30, -20), P(-34, -13), P(-8, 0), P(-34, 13), P(-30, 20), P(2, 6)], p["guard"], sw=2.6)
    out += limb([P(4, 0), P(118, 0)], 8, p["neck"], ow=3.4)
    for k in range(1, 6):
        out += line([P(20 + k * 17, -4), P(20 + k * 17, 4)], "#e8d2a0", 1.6)
    out += poly([P(116, -7), P(140, -11), P(144, 0), P(140, 11), P(116, 7)], p["guitar_dark"], sw=3.4)
    out += line([P(-14, 0), P(118, 0)], "#f0f0ff", 1.2)
    out += circle(*P(-18, -6), 3, "#ffe14d", sw=1.6) + circle(*P(-18, 6), 3, "#ffe14d", sw=1.6)
    return out, P(80, 0), P(-4, 2)


def head(p, q):
    """Head centred at (0, 0): big round ears, snout, whiskers, mohawk."""
    droop = q.get("droop")
    out = []
    for side in (-1, 1):
        ex, ey = (side * 58, -34) if not droop else (side * 66, -4)
        out.append(circle(ex, ey, 34, p["fur"], sw=OUT))
        out.append(circle(ex, ey + 2, 21, p["ear_in"], sw=3.4))
    # mohawk: a crest of flame-shaped spikes
    crest = [(-18, -40), (-26, -74), (-8, -62), (-6, -96), (8, -70), (20, -98), (22, -64), (38, -80), (26, -38)]
    if droop:
        crest = [(x * 1.1 + 6, y * 0.8 - 4) for x, y in crest]
    out.append(path(smooth_open(crest, 0.2) + " Z", fill=p["mohawk"], sw=4.5))
    out.append(path("M-6 -50 L-4 -80 L6 -58 L18 -84", stroke=p["mohawk_hi"], sw=4))
    out.append(ellipse(0, 0, 50, 46, p["fur"], sw=OUT))
    # snout and nose
    out.append(ellipse(0, 24, 30, 20, p["belly"], sw=4))
    out.append(ellipse(0, 12, 11, 8, p["nose"], sw=3.6))
    out.append(circle(-3, 10, 3, "#ffffff", stroke=None))
    for side in (-1, 1):
        for k in (-1, 0, 1):
            out.append(line([(side * 22, 20 + k * 5), (side * 54, 14 + k * 11)], INK, 2.4))
    look = q.get("look", (0, 0))
    k = q.get("eyes", "open")
    if k == "shut":
        out.append(eye(-20, -10, 10, 11, "squeeze_l", scale=1.1))
        out.append(eye(20, -10, 10, 11, "squeeze_r", scale=1.1))
    else:
        out.append(eye(-20, -10, 11, 12, "glare" if k == "half" else k, look, iris="#ff9f1c", lid=p["fur"]))
        out.append(eye(20, -10, 11, 12, "glare" if k == "half" else k, look, iris="#ff9f1c", lid=p["fur"]))
    # heavy brows
    if k in ("open", "half"):
        out.append(line([(-34, -28), (-10, -24)], INK, 6))
        out.append(line([(34, -28), (10, -24)], INK, 6))
    m = q.get("mouth", "smirk")
    out.append(mouth(0, 34, 22, m, inside="#4a0f2a"))
    if m in ("smirk", "wavy", "grit"):
        # buck teeth under the nose
        out.append(path("M-7 28 L7 28 L7 38 L-7 38 Z", fill=p["tooth"], sw=2.6) + line([(0, 28), (0, 38)], INK, 1.8))
    if q.get("sweat"):
        out.append(sweat(44, -30, 1.1))
    return "".join(out)


def figure(q):
    p = tinted(PAL, q.get("tint", 0))
    squash = q.get("squash", 1.0) * q.get("stretch", 1.0)
    crouch = q.get("crouch")
    hip_y = -92 if not crouch else -84
    out = []
    # tail curling behind, to the left
    out.append(path(f"M-30 {hip_y + 10} C-90 {hip_y + 40} -110 {hip_y - 40} -80 {hip_y - 70} C-66 {hip_y - 86} -50 {hip_y - 80} -56 {hip_y - 64}",
                    stroke=INK, sw=14))
    out.append(path(f"M-30 {hip_y + 10} C-90 {hip_y + 40} -110 {hip_y - 40} -80 {hip_y - 70} C-66 {hip_y - 86} -50 {hip_y - 80} -56 {hip_y - 64}",
                    stroke=p["tail"], sw=6))
    # legs: ripped jeans and boots
    if crouch:
        legs = [[(-22, hip_y), (-48, -52), (-40, -18)], [(22, hip_y), (48, -52), (40, -18)]]
    else:
        legs = [[(-22, hip_y), (-28, -20)], [(22, hip_y), (28, -20)]]
    for lg in legs:
        out.append(limb(lg, 30, p["jeans"]))
        kx, ky = lg[len(lg) // 2] if len(lg) > 2 else ((lg[0][0] + lg[1][0]) / 2, (lg[0][1] + lg[1][1]) / 2)
        out.append(path(f"M{kx - 9} {ky - 3} L{kx - 3} {ky + 3} L{kx + 3} {ky - 2} L{kx + 9} {ky + 4}", stroke=p["belly"], sw=3))
    for lg in legs:
        bx, by = lg[-1]
        side = -1 if bx < 0 else 1
        out.append(path(f"M{bx - 18} {by - 10} L{bx + 18} {by - 10} L{bx + 18 + side * 10} {by + 6} Q{bx + side * 30} {by + 20} {bx} {by + 20} "
                        f"L{bx - 22} {by + 20} Q{bx - 26} {by + 4} {bx - 18} {by - 10} Z", fill=p["boot"], sw=4))
        out.append(line([(bx - 20, by + 16), (bx + 20 + side * 8, by + 16)], "#8a7fb0", 3))
    up = []
    sh_y = hip_y - 78
    # torso: jacket over a yellow tee with a lightning bolt, round belly
    up.append(path(f"M-46 {sh_y} C-62 {sh_y + 30} -60 {hip_y - 6} -48 {hip_y + 10} L48 {hip_y + 10} C60 {hip_y - 6} 62 {sh_y + 30} 46 {sh_y} "
                   f"C30 {sh_y - 10} -30 {sh_y - 10} -46 {sh_y} Z", fill=p["jacket"], sw=OUT))
    up.append(path(f"M-22 {sh_y - 4} L22 {sh_y - 4} L28 {hip_y + 8} L-28 {hip_y + 8} Z", fill=p["shirt"], sw=4))
    up.append(poly([(4, sh_y + 10), (-10, sh_y + 38), (2, sh_y + 38), (-6, sh_y + 62), (14, sh_y + 30), (2, sh_y + 30), (10, sh_y + 10)],
                   "#ff6a2e", sw=3))
    up.append(path(f"M-22 {sh_y - 4} L-30 {sh_y + 40} L-24 {hip_y + 8}", stroke=p["jacket_hi"], sw=4))
    up.append(path(f"M22 {sh_y - 4} L30 {sh_y + 40} L24 {hip_y + 8}", stroke=p["jacket_hi"], sw=4))
    for side in (-1, 1):
        for k in range(3):
            up.append(circle(side * (32 + k * 6), sh_y + 4 + k * 2, 3.6, p["stud"], sw=2))
    ga = q["neck"]
    gsvg, fret, strum = guitar(p, q["gx"], q["gy"] - hip_y + hip_y, ga)
    # arms: fret arm from the left shoulder, strum arm from the right
    ls, rs = (-44, sh_y + 10), (44, sh_y + 10)
    le = ik(ls, fret, 42, 42, bend=-1 if ga < -120 or ga > 120 else 1)
    tilt = q.get("head_tilt", 0)
    head_svg = g(head(p, q), transform=f"translate(0 {sh_y - 40}) rotate({tilt})")
    if q.get("head_back"):
        up.append(head_svg)
    up.append(gsvg)
    up.append(limb([ls, le, fret], 18, p["fur"]))
    up.append(limb([ls, (ls[0] + (le[0] - ls[0]) * 0.55, ls[1] + (le[1] - ls[1]) * 0.55)], 26, p["jacket"]))
    up.append(circle(*fret, 12, p["fur"], sw=4))
    if q.get("fist"):
        hand = (100, sh_y - 40)
        re = ik(rs, hand, 40, 40, bend=1)
    else:
        hand = strum
        re = ik(rs, hand, 40, 40, bend=1)
    up.append(limb([rs, re, hand], 18, p["fur"]))
    up.append(limb([rs, (rs[0] + (re[0] - rs[0]) * 0.55, rs[1] + (re[1] - rs[1]) * 0.55)], 26, p["jacket"]))
    up.append(circle(*hand, 13, p["fur"], sw=4))
    if q.get("fist"):
        up.append(line([(hand[0] - 6, hand[1] - 4), (hand[0] + 6, hand[1] - 4)], INK, 2.4))
    if not q.get("head_back"):
        up.append(head_svg)
    if q.get("fx") and not q.get("tint"):
        fx = q["fx"]
        up.append(action_lines(fx[0], fx[1], math.degrees(math.atan2(fx[1] - (sh_y - 40), fx[0])), 3, 18, 1.1, "#ffe14d"))
    out.append(g(up, transform=f"rotate({q.get('lean', 0)} 0 {hip_y})"))
    return g(out, transform=f"translate({q.get('dx', 0)} {q.get('dy', 0)}) scale(1 {squash})")


def build(name):
    d = Doc(W, H)
    d.add(g(figure(POSES[name]), transform=f"translate({W / 2 + 8} {H - 10}) scale(0.86)"))
    return d


def write(root):
    return [build(n).save(root, f"art/characters/dorrak_{n}.svg") for n in POSES]
