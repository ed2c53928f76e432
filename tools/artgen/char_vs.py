"""VS GLOOMTOT, the player: a small, gloomy kid in a teal hoodie with a
microphone, a heavy indigo fringe and sleepy eyes that wake up when he sings."""

from parts import chain, eye, mic, mouth, sweat, tinted, action_lines, music_note
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, path, poly, smooth_closed

W, H = 220, 280

PAL = dict(skin="#ffe0cc", skin_dark="#f2b9a0", hair="#2d1f63", hair_hi="#5b45b5",
           hood="#22c3d6", hood_dark="#158ea6", hood_lite="#8ff0ff", pants="#2b2f6e",
           shoe="#ff3b5c", sole="#ffffff", cheek="#ff9ab0", bag="#b9a4e8", cord="#ffffff")

# pose table: arms are (upper angle, fore angle) in degrees (0 right, 90 down);
# the mic arm is the figure's right arm (screen left, toward the opponent).
POSES = {
    "idle":     dict(mic_arm=(105, -62), free_arm=(80, 95), eyes="half", mouth="flat", look=(-0.5, 0.1)),
    "idle_2":   dict(mic_arm=(108, -58), free_arm=(84, 98), eyes="half", mouth="flat", look=(-0.5, 0.2),
                     dy=4, squash=0.975),
    "left":     dict(mic_arm=(185, 180), free_arm=(60, 20), eyes="open", mouth="sing", look=(-1, 0),
                     lean=-9, dx=-6, mic_ang=180, fx=True),
    "right":    dict(mic_arm=(105, -62), free_arm=(-5, -12), eyes="open", mouth="sing", look=(1, 0),
                     lean=9, dx=6, fx=True),
    "up":       dict(mic_arm=(105, -65), free_arm=(-72, -88), eyes="open", mouth="o", look=(0.2, -1),
                     head_tilt=-6, stretch=1.04, fx=True),
    "down":     dict(mic_arm=(105, -60), free_arm=(95, 85), eyes="open", mouth="sing", look=(0, 1),
                     squash=0.88, head_tilt=5, crouch=True, fx=True),
    "miss":     dict(mic_arm=(150, -95), free_arm=(-130, -70), eyes="squeeze", mouth="wavy", look=(0, 0),
                     tint=0.35, dx=4, lean=5, sweat=True, messy=True),
    "falling":  dict(mic_arm=(-150, -120), free_arm=(-30, -60), eyes="wide", mouth="scream", look=(0, -1),
                     rotate=-24, dy=0, tint=0.3, sweat=True, messy=True, mic_ang=-80, legs_kick=True),
    "defeated": dict(mic_arm=(100, 80), free_arm=(80, 100), eyes="spiral", mouth="wavy", look=(0, 0),
                     tint=0.55, kneel=True, head_tilt=14, messy=True, mic_drop=True),
}


def hair(p, messy):
    # back mass of hair, spiky on top, with a heavy fringe sweeping across the brow
    spikes = [(-54, -6), (-58, -34), (-44, -56), (-48, -74), (-24, -78), (-18, -98), (4, -84), (22, -100),
              (32, -76), (56, -80), (50, -54), (62, -38), (54, -8)]
    if messy:
        spikes = [(x * 1.06, y * 1.05 + (6 if i % 2 else -4)) for i, (x, y) in enumerate(spikes)]
    back = path(smooth_closed(spikes, 0.35), fill=p["hair"], sw=OUT)
    fringe = path("M-52 -20 C-50 -50 -20 -66 10 -62 C36 -60 54 -46 56 -22 C46 -34 36 -38 26 -38 "
                  "C30 -30 30 -24 26 -18 C18 -30 6 -36 -6 -36 C-2 -30 -2 -22 -6 -16 C-16 -30 -30 -34 -38 -32 "
                  "C-44 -28 -48 -24 -52 -20 Z", fill=p["hair"], sw=4.5)
    shine = path("M-30 -50 C-20 -58 -4 -60 8 -58", stroke=p["hair_hi"], sw=5)
    return back, fringe + shine


def head(p, q):
    """Head centred at (0, 0), radius 50."""
    back, front = hair(p, q.get("messy"))
    out = [back]
    out.append(circle(0, 0, 50, p["skin"], sw=OUT))
    # ears
    out.append(ellipse(-50, 6, 8, 11, p["skin"], sw=4))
    out.append(ellipse(50, 6, 8, 11, p["skin"], sw=4))
    out.append(front)
    look = q.get("look", (0, 0))
    k = q.get("eyes", "open")
    lx, rx, ey = -19, 19, 6
    if k == "squeeze":
        out.append(eye(lx, ey, 11, 12, "squeeze_l"))
        out.append(eye(rx, ey, 11, 12, "squeeze_r"))
    else:
        out.append(eye(lx, ey, 11, 13, k, look, iris="#38c9ff", lid=p["skin"]))
        out.append(eye(rx, ey, 11, 13, k, look, iris="#38c9ff", lid=p["skin"]))
    # gloomy eye bags
    out.append(path(f"M{lx - 9} {ey + 17} Q{lx} {ey + 22} {lx + 9} {ey + 17}", stroke=p["bag"], sw=3))
    out.append(path(f"M{rx - 9} {ey + 17} Q{rx} {ey + 22} {rx + 9} {ey + 17}", stroke=p["bag"], sw=3))
    out.append(ellipse(-34, 24, 7, 4, p["cheek"], stroke=None, opacity=0.6))
    out.append(ellipse(34, 24, 7, 4, p["cheek"], stroke=None, opacity=0.6))
    out.append(mouth(q.get("mouth_x", -2), 32, 18, q.get("mouth", "flat")))
    if q.get("sweat"):
        out.append(sweat(46, -22))
    return "".join(out)


def figure(q):
    p = tinted(PAL, q.get("tint", 0))
    squash = q.get("squash", 1.0) * q.get("stretch", 1.0)
    out = []
    kneel = q.get("kneel")
    crouch = q.get("crouch")
    hip_y = -68
    # legs and shoes
    if kneel:
        legs = [limb([(-14, -44), (-22, -14), (4, -10)], 19, p["pants"]),
                limb([(14, -44), (24, -14), (46, -10)], 19, p["pants"])]
        shoes = [ellipse(6, -9, 13, 9, p["shoe"], sw=4), ellipse(48, -9, 13, 9, p["shoe"], sw=4)]
        hip_y = -44
    elif q.get("legs_kick"):
        legs = [limb([(-14, hip_y), (-30, -40), (-44, -30)], 19, p["pants"]),
                limb([(14, hip_y), (30, -46), (52, -52)], 19, p["pants"])]
        shoes = [ellipse(-50, -28, 16, 10, p["shoe"], sw=4), ellipse(58, -54, 16, 10, p["shoe"], sw=4)]
    elif crouch:
        legs = [limb([(-16, hip_y), (-34, -38), (-26, -12)], 19, p["pants"]),
                limb([(16, hip_y), (34, -38), (26, -12)], 19, p["pants"])]
        shoes = [ellipse(-30, -10, 19, 10, p["shoe"], sw=4), ellipse(30, -10, 19, 10, p["shoe"], sw=4)]
    else:
        legs = [limb([(-15, hip_y), (-19, -14)], 19, p["pants"]), limb([(15, hip_y), (19, -14)], 19, p["pants"])]
        shoes = [ellipse(-24, -10, 19, 10, p["shoe"], sw=4), ellipse(24, -10, 19, 10, p["shoe"], sw=4)]
    out += legs
    out += shoes
    soles = []
    # upper body: torso, hood, head, arms; rotated about the hips by lean
    up = []
    sh_y = hip_y - 62
    # hood behind the head
    up.append(ellipse(0, sh_y - 4, 44, 20, p["hood_dark"], sw=OUT))
    # arms behind? the free arm is drawn behind the torso when it hangs, in front when raised
    mic_arm = chain((-30, sh_y + 6), [(q["mic_arm"][0], 30), (q["mic_arm"][1], 28)])
    free_arm = chain((30, sh_y + 6), [(q["free_arm"][0], 30), (q["free_arm"][1], 28)])
    # torso: hoodie
    torso = (f"M-30 {sh_y} C-38 {sh_y + 20} -42 {hip_y - 10} -40 {hip_y + 4} L40 {hip_y + 4} "
             f"C42 {hip_y - 10} 38 {sh_y + 20} 30 {sh_y} C20 {sh_y - 8} -20 {sh_y - 8} -30 {sh_y} Z")
    up.append(path(torso, fill=p["hood"], sw=OUT))
    up.append(path(f"M-40 {hip_y - 6} L40 {hip_y - 6} L40 {hip_y + 4} L-40 {hip_y + 4} Z", fill=p["hood_dark"], sw=4))
    # kangaroo pocket
    up.append(path(f"M-20 {hip_y - 8} L-14 {hip_y - 28} L14 {hip_y - 28} L20 {hip_y - 8}", fill=p["hood_dark"], sw=3.6))
    # drawstrings
    up.append(line([(-9, sh_y + 2), (-11, sh_y + 26)], INK, 6))
    up.append(line([(-9, sh_y + 2), (-11, sh_y + 26)], p["cord"], 2.5))
    up.append(line([(9, sh_y + 2), (11, sh_y + 24)], INK, 6))
    up.append(line([(9, sh_y + 2), (11, sh_y + 24)], p["cord"], 2.5))
    up.append(path(f"M-26 {sh_y + 10} Q-30 {sh_y + 30} -28 {sh_y + 44}", stroke=p["hood_lite"], sw=4, opacity=0.7))
    # the free arm, then the head, then the mic arm in front of the chin
    up.append(limb(free_arm, 15, p["hood"]))
    up.append(circle(free_arm[-1][0], free_arm[-1][1], 9.5, p["skin"], sw=4))
    tilt = q.get("head_tilt", 0)
    up.append(g(head(p, q), transform=f"translate(0 {sh_y - 48}) rotate({tilt})"))
    up.append(limb(mic_arm, 15, p["hood"]))
    if not q.get("mic_drop"):
        up.append(mic(mic_arm[-1], q.get("mic_ang", -68)))
    up.append(circle(mic_arm[-1][0], mic_arm[-1][1], 9.5, p["skin"], sw=4))
    if q.get("fx") and not q.get("tint"):
        up.append(music_note(62 if q.get("lean", 0) <= 0 else -70, sh_y - 92, 1.1, "#ffe14d"))
    out.append(g(up, transform=f"rotate({q.get('lean', 0)} 0 {hip_y})"))
    if q.get("mic_drop"):
        out.append(g(mic((-62, -10), 190), transform=""))
    body = g(out, transform=f"translate({q.get('dx', 0)} {q.get('dy', 0)}) scale(1 {squash})")
    if q.get("rotate"):
        body = g(body, transform=f"translate(14 0) rotate({q['rotate']} 0 0) scale(0.9)")
    return body


def build(name):
    q = POSES[name]
    d = Doc(W, H)
    d.add(g(figure(q), transform=f"translate({W / 2} {H - 6}) scale(0.9)"))
    return d


def write(root):
    out = []
    for name in POSES:
        out.append(build(name).save(root, f"art/characters/vs_{name}.svg"))
    return out
