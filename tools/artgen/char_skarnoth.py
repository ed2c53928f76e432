"""Skarnoth, the level-3 invader from space: a tall green alien in spiked
purple armour and a crimson cape, three burning red eyes and a shark grin."""

import math

from parts import chain, eye, mouth, sweat, tinted, action_lines
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, path, poly, smooth_closed

W, H = 260, 340

PAL = dict(skin="#45d77a", skin_dark="#1f9e55", skin_hi="#a6ffbf", armor="#43206e", armor_hi="#7a48c0",
           spike="#d7d0ff", cape="#a3163f", cape_in="#4a0820", core="#6bfff0", eye="#ff2a2a", eye_hi="#ffd0a0",
           claw="#f4f0ff", boot="#2a1245", mouth="#2a0418")

POSES = {
    "idle":   dict(armL=(110, 150), armR=(70, 30), eyes="glare", mouth="grin", look=(-0.6, 0)),
    "idle_2": dict(armL=(112, 155), armR=(68, 25), eyes="glare", mouth="grin", look=(-0.6, 0.2), dy=5, squash=0.975),
    "left":   dict(armL=(186, 192), armR=(80, 40), eyes="open", mouth="roar", look=(-1, 0), lean=-7, dx=12, fx=(-110, -250)),
    "right":  dict(armL=(110, 150), armR=(-4, -4), eyes="open", mouth="roar", look=(1, 0), lean=9, dx=6, fx=(125, -190)),
    "up":     dict(armL=(-120, -100), armR=(-60, -80), eyes="open", mouth="roar", look=(0, -1), head_tilt=-8, stretch=1.03, fx=(0, -318)),
    "down":   dict(armL=(120, 95), armR=(60, 85), eyes="glare", mouth="grit", look=(0, 1), squash=0.88, crouch=True, head_tilt=8),
    "miss":   dict(armL=(150, -150), armR=(-40, -110), eyes="squeeze", mouth="grit", look=(0, 0), tint=0.35, lean=7, sweat=True),
}


def head(p, q):
    """Elongated domed skull centred near (0, 0), with horns and three eyes."""
    out = []
    # curved horns with glowing tips
    for side in (-1, 1):
        out.append(path(f"M{side * 30} -40 C{side * 52} -64 {side * 64} -90 {side * 50} -112", stroke=INK, sw=17))
        out.append(path(f"M{side * 30} -40 C{side * 52} -64 {side * 64} -90 {side * 50} -112", stroke=p["armor_hi"], sw=8))
        out.append(circle(side * 50, -114, 7, p["core"], sw=3.4))
    skull = [(0, -82), (34, -66), (48, -24), (44, 20), (26, 50), (0, 58), (-26, 50), (-44, 20), (-48, -24), (-34, -66)]
    out.append(path(smooth_closed(skull, 0.5), fill=p["skin"], sw=OUT))
    out.append(path("M-22 -62 C-10 -72 10 -72 20 -64", stroke=p["skin_hi"], sw=5))
    # ridges on the dome
    out.append(path("M0 -80 L0 -52", stroke=p["skin_dark"], sw=4))
    out.append(path("M-18 -74 L-12 -54", stroke=p["skin_dark"], sw=3.4))
    out.append(path("M18 -74 L12 -54", stroke=p["skin_dark"], sw=3.4))
    look = q.get("look", (0, 0))
    k = q.get("eyes", "glare")
    ey = -10
    if k == "squeeze":
        out.append(eye(-20, ey, 12, 10, "squeeze_l", scale=1.1))
        out.append(eye(20, ey, 12, 10, "squeeze_r", scale=1.1))
    else:
        for side in (-1, 1):
            cx = side * 20
            # slanted, burning eyes: red almond with a bright slit pupil
            px = look[0] * 4
            py = look[1] * 3
            e = (f"M{cx - 14} {ey + (2 if side < 0 else -6)} Q{cx} {ey - 14} {cx + 14} {ey + (-6 if side < 0 else 2)} "
                 f"Q{cx} {ey + 12} {cx - 14} {ey + (2 if side < 0 else -6)} Z")
            out.append(path(e, fill=p["eye"], sw=3.6))
            out.append(ellipse(cx + px, ey - 1 + py, 3, 7, p["eye_hi"], stroke=None))
            if k == "glare":
                out.append(line([(cx - side * 16, ey - 16), (cx + side * 14, ey - 6)], INK, 6))
        out.append(ellipse(0, -38, 7, 8, p["eye"], sw=3.2))
        out.append(circle(look[0] * 2, -38 + look[1] * 2, 2.6, p["eye_hi"], stroke=None))
    m = q.get("mouth", "grin")
    if m == "roar":
        out.append(mouth(0, 26, 40, "grin", inside=p["mouth"]))
        out.append(ellipse(0, 36, 12, 6, "#ff4f7a", stroke=None))
    else:
        out.append(mouth(0, 26, 40 if m == "grin" else 30, m, inside=p["mouth"]))
    if q.get("sweat"):
        out.append(sweat(44, -44, 1.1))
    return "".join(out)


def claw_hand(x, y, ang, p):
    out = circle(x, y, 13, p["skin"], sw=4)
    for da in (-35, 0, 35):
        a = math.radians(ang + da)
        bx, by = x + 9 * math.cos(a), y + 9 * math.sin(a)
        tx, ty = x + 30 * math.cos(a), y + 30 * math.sin(a)
        n = (-math.sin(a) * 4, math.cos(a) * 4)
        out += poly([(bx + n[0], by + n[1]), (tx, ty), (bx - n[0], by - n[1])], p["claw"], sw=2.6)
    return out


def figure(q):
    p = tinted(PAL, q.get("tint", 0))
    squash = q.get("squash", 1.0) * q.get("stretch", 1.0)
    crouch = q.get("crouch")
    hip_y = -104 if not crouch else -96
    sh_y = hip_y - 84
    out = []
    lean = q.get("lean", 0)
    # cape behind everything, flaring to the floor
    out.append(g(path(f"M-40 {sh_y} C-80 {sh_y + 60} -100 -60 -110 -6 Q-60 -20 -30 -4 Q0 -16 30 -4 Q60 -20 110 -6 "
                      f"C100 -60 80 {sh_y + 60} 40 {sh_y} Z", fill=p["cape"], sw=OUT)
                 + path(f"M-30 {sh_y + 20} C-50 {sh_y + 80} -60 -60 -64 -16", stroke=p["cape_in"], sw=4)
                 + path(f"M30 {sh_y + 20} C50 {sh_y + 80} 60 -60 64 -16", stroke=p["cape_in"], sw=4),
                 transform=f"rotate({lean * 0.5} 0 {sh_y})"))
    # legs: armoured, bent backwards like a predator's
    if crouch:
        legs = [[(-20, hip_y), (-52, -56), (-40, -30), (-46, -8)], [(20, hip_y), (52, -56), (40, -30), (46, -8)]]
    else:
        legs = [[(-20, hip_y), (-30, -62), (-22, -34), (-30, -8)], [(20, hip_y), (30, -62), (22, -34), (30, -8)]]
    for lg in legs:
        out.append(limb(lg, 22, p["armor"]))
        out.append(circle(lg[1][0], lg[1][1], 11, p["armor_hi"], sw=4))
        fx, fy = lg[-1]
        side = -1 if fx < 0 else 1
        out.append(path(f"M{fx - 16} {fy - 8} L{fx + 16} {fy - 8} L{fx + 16 + side * 14} {fy + 6} L{fx - 16 - side * 4} {fy + 6} Z",
                        fill=p["boot"], sw=4))
        for k in (-1, 0, 1):
            cx = fx + side * 10 + k * 9
            out.append(poly([(cx - 4, fy + 4), (cx + 4, fy + 4), (cx + side * 5, fy + 12)], p["claw"], sw=2))
    up = []
    # torso armour with a glowing core
    up.append(path(f"M-44 {sh_y} L44 {sh_y} C50 {sh_y + 40} 34 {hip_y - 10} 24 {hip_y + 8} L-24 {hip_y + 8} "
                   f"C-34 {hip_y - 10} -50 {sh_y + 40} -44 {sh_y} Z", fill=p["armor"], sw=OUT))
    up.append(path(f"M-30 {sh_y + 16} L0 {sh_y + 44} L30 {sh_y + 16}", stroke=p["armor_hi"], sw=5))
    up.append(path(f"M-20 {hip_y - 16} L20 {hip_y - 16} M-16 {hip_y - 4} L16 {hip_y - 4}", stroke=p["armor_hi"], sw=4))
    up.append(circle(0, sh_y + 30, 12, p["core"], sw=4))
    up.append(circle(-3, sh_y + 27, 4, "#ffffff", stroke=None))
    # arms
    arms = []
    for side, key in ((-1, "armL"), (1, "armR")):
        a1, a2 = q[key]
        ch = chain((side * 46, sh_y + 10), [(a1, 40), (a2, 38)])
        arm = limb(ch, 18, p["skin"]) + claw_hand(ch[-1][0], ch[-1][1], a2, p)
        arms.append(arm)
    raised = q["armL"][0] < 0 or q["armR"][0] < 0
    if not raised:
        up += arms
    # spiked shoulder pads
    for side in (-1, 1):
        sx = side * 46
        up.append(poly([(sx - side * 6, sh_y - 20), (sx + side * 30, sh_y - 44), (sx + side * 22, sh_y - 12),
                        (sx + side * 40, sh_y - 14), (sx + side * 22, sh_y + 8), (sx + side * 30, sh_y + 26),
                        (sx - side * 10, sh_y + 14)], p["spike"], sw=4))
        up.append(ellipse(sx, sh_y, 26, 20, p["armor_hi"], sw=OUT))
    tilt = q.get("head_tilt", 0)
    up.append(g(head(p, q), transform=f"translate(0 {sh_y - 50}) rotate({tilt})"))
    if raised:
        up += arms
    if q.get("fx") and not q.get("tint"):
        fx = q["fx"]
        up.append(action_lines(fx[0], fx[1], math.degrees(math.atan2(fx[1] - (sh_y - 50), fx[0])), 3, 18, 1.1, "#6bfff0"))
    out.append(g(up, transform=f"rotate({lean} 0 {hip_y})"))
    return g(out, transform=f"translate({q.get('dx', 0)} {q.get('dy', 0)}) scale(1 {squash})")


def build(name):
    d = Doc(W, H)
    d.add(g(figure(POSES[name]), transform=f"translate({W / 2} {H - 10}) scale(0.86)"))
    return d


def write(root):
    return [build(n).save(root, f"art/characters/skarnoth_{n}.svg") for n in POSES]
