"""Lirabel, the level-1 singer on the speaker stack: long hot-pink hair, a
sequinned purple dress and a golden microphone."""

from parts import chain, eye, mic, mouth, sweat, tinted, music_note
from svg import INK, OUT, Doc, circle, ellipse, g, limb, line, path, poly, smooth_closed, star_points

W, H = 200, 280

PAL = dict(skin="#f6c7a1", skin_dark="#e09c7a", hair="#ff4fa3", hair_dark="#c42a7c", hair_hi="#ffb3d9",
           dress="#9b45ff", dress_dark="#6b26c9", dress_hi="#d9a8ff", sash="#ff5fb8", tights="#3a2470",
           boot="#ffffff", boot_dark="#d3c4ff", clip="#ffd23f", lip="#d8245f", cheek="#ff8fa8")

POSES = {
    "idle":   dict(mic_arm=(100, -70), free_arm=(75, 40), eyes="open", mouth="smile", look=(0.6, 0)),
    "idle_2": dict(mic_arm=(103, -66), free_arm=(78, 44), eyes="open", mouth="smile", look=(0.6, 0.15), dy=4, squash=0.975),
    "left":   dict(mic_arm=(182, 178), free_arm=(80, 130), eyes="open", mouth="sing", look=(-1, 0), lean=-9, dx=-5, mic_ang=180, fx=True),
    "right":  dict(mic_arm=(100, -70), free_arm=(-8, -12), eyes="open", mouth="sing", look=(1, 0), lean=9, dx=5, fx=True, arm_front=True),
    "up":     dict(mic_arm=(100, -72), free_arm=(-40, -75), eyes="shut_happy", mouth="o", look=(0, -1), head_tilt=-7, stretch=1.03, fx=True, arm_front=True),
    "down":   dict(mic_arm=(100, -66), free_arm=(100, 92), eyes="open", mouth="sing", look=(0, 1), squash=0.9, crouch=True, head_tilt=6, fx=True),
    "miss":   dict(mic_arm=(120, -150), free_arm=(-110, -150), eyes="squeeze", mouth="frown", look=(0, 0), tint=0.35, lean=-5, sweat=True, arm_front=True),
}


def hair_back(p):
    pts = [(-48, -20), (-40, -58), (0, -70), (42, -56), (52, -14), (58, 40), (62, 100), (44, 124), (30, 96),
           (20, 60), (-20, 60), (-30, 100), (-48, 126), (-64, 96), (-58, 40)]
    return path(smooth_closed(pts, 0.45), fill=p["hair"], sw=OUT)


def head(p, q):
    """Head centred at (0, 0), radius about 44; the long hair hangs below it."""
    out = [hair_back(p)]
    out.append(path("M-34 40 C-30 64 -34 90 -40 110", stroke=p["hair_dark"], sw=4))
    out.append(path("M34 40 C38 64 40 86 46 104", stroke=p["hair_dark"], sw=4))
    out.append(ellipse(0, 4, 42, 45, p["skin"], sw=OUT))
    # bangs: a swept fringe of three rounded locks
    out.append(path("M-44 6 C-50 -40 -16 -58 12 -54 C38 -50 50 -26 46 4 C40 -12 30 -20 20 -22 "
                    "C22 -12 18 -4 12 0 C8 -14 -2 -22 -14 -24 C-18 -12 -26 -2 -32 4 C-34 -4 -38 2 -44 6 Z",
                    fill=p["hair"], sw=4.5))
    out.append(path("M-26 -40 C-14 -48 4 -50 18 -46", stroke=p["hair_hi"], sw=5))
    # star hair clip
    out.append(path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in star_points(32, -30, 13, 5.5)) + " Z",
                    fill=p["clip"], sw=3.4))
    look = q.get("look", (0, 0))
    k = q.get("eyes", "open")
    ey = 8
    if k == "squeeze":
        out.append(eye(-16, ey, 10, 11, "squeeze_l"))
        out.append(eye(17, ey, 10, 11, "squeeze_r"))
    elif k == "shut_happy":
        out.append(eye(-16, ey, 10, 11, "happy"))
        out.append(eye(17, ey, 10, 11, "happy"))
    else:
        out.append(eye(-16, ey, 10, 12, k, look, iris="#ffb02e", lash=False))
        out.append(eye(17, ey, 10, 12, k, look, iris="#ffb02e", lash=True))
        out.append(line([(-26, ey - 8), (-31, ey - 13)], INK, 3))
    out.append(ellipse(-28, 24, 7, 4, p["cheek"], stroke=None, opacity=0.7))
    out.append(ellipse(30, 24, 7, 4, p["cheek"], stroke=None, opacity=0.7))
    out.append(mouth(2, 31, 16, q.get("mouth", "smile"), inside=p["lip"]))
    if q.get("sweat"):
        out.append(sweat(-40, -20))
    return "".join(out)


def figure(q):
    p = tinted(PAL, q.get("tint", 0))
    squash = q.get("squash", 1.0) * q.get("stretch", 1.0)
    out = []
    hip_y = -84
    if q.get("crouch"):
        legs = [limb([(-12, hip_y), (-30, -50), (-22, -18)], 14, p["tights"]),
                limb([(12, hip_y), (30, -50), (22, -18)], 14, p["tights"])]
        boots = [(-22, -18), (22, -18)]
    else:
        legs = [limb([(-11, hip_y), (-15, -18)], 14, p["tights"]), limb([(11, hip_y), (15, -18)], 14, p["tights"])]
        boots = [(-15, -18), (15, -18)]
    out += legs
    for bx, by in boots:
        side = -1 if bx < 0 else 1
        out.append(path(f"M{bx - 10} {by - 26} L{bx + 10} {by - 26} L{bx + 10} {by + 6} L{bx + 10 + side * 8} {by + 8} "
                        f"Q{bx + 12 + side * 10} {by + 16} {bx} {by + 16} L{bx - 11} {by + 16} Z",
                        fill=p["boot"], sw=4))
        out.append(line([(bx - 9, by - 18), (bx + 9, by - 18)], p["boot_dark"], 4))
    up = []
    sh_y = hip_y - 60
    free_arm = chain((24, sh_y + 6), [(q["free_arm"][0], 28), (q["free_arm"][1], 26)])
    mic_arm = chain((-24, sh_y + 6), [(q["mic_arm"][0], 28), (q["mic_arm"][1], 26)])
    tilt = q.get("head_tilt", 0)
    up.append(g(hair_back(p), transform=f"translate(0 {sh_y - 40}) rotate({tilt})"))
    # flared sequinned dress
    up.append(path(f"M-22 {sh_y - 2} C-26 {sh_y + 20} -22 {sh_y + 34} -20 {hip_y - 14} L-44 {hip_y + 18} "
                   f"Q0 {hip_y + 30} 44 {hip_y + 18} L20 {hip_y - 14} C22 {sh_y + 34} 26 {sh_y + 20} 22 {sh_y - 2} "
                   f"C12 {sh_y - 8} -12 {sh_y - 8} -22 {sh_y - 2} Z", fill=p["dress"], sw=OUT))
    up.append(path(f"M-22 {hip_y - 16} Q0 {hip_y - 8} 22 {hip_y - 16}", stroke=p["sash"], sw=8))
    up.append(path(f"M-30 {hip_y + 6} Q-24 {hip_y - 4} -18 {hip_y - 10}", stroke=p["dress_hi"], sw=3))
    for sx, sy in ((-8, sh_y + 14), (10, sh_y + 26), (-12, hip_y + 6), (14, hip_y + 10), (0, sh_y + 36)):
        up.append(path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in star_points(sx, sy, 4.5, 1.8, 4, -90)) + " Z",
                       fill=p["dress_hi"], stroke=None))
    arm = limb(free_arm, 11, p["skin"], ow=4) + circle(free_arm[-1][0], free_arm[-1][1], 7.5, p["skin"], sw=3.6)
    if not q.get("arm_front"):
        up.append(arm)
    up.append(g(head(p, q).replace(hair_back(p), "", 1), transform=f"translate(0 {sh_y - 40}) rotate({tilt})"))
    if q.get("arm_front"):
        up.append(arm)
    up.append(limb(mic_arm, 11, p["skin"], ow=4))
    up.append(mic(mic_arm[-1], q.get("mic_ang", -72), s=0.9, body="#c99a1a", ring="#ff5fb8"))
    up.append(circle(mic_arm[-1][0], mic_arm[-1][1], 7.5, p["skin"], sw=3.6))
    if q.get("fx") and not q.get("tint"):
        up.append(music_note(-58 if q.get("lean", 0) >= 0 else 50, sh_y - 80, 1.0, "#7df9ff"))
    out.append(g(up, transform=f"rotate({q.get('lean', 0)} 0 {hip_y})"))
    return g(out, transform=f"translate({q.get('dx', 0)} {q.get('dy', 0)}) scale(1 {squash})")


def build(name):
    d = Doc(W, H)
    d.add(g(figure(POSES[name]), transform=f"translate({W / 2} {H - 8}) scale(0.92)"))
    return d


def write(root):
    return [build(n).save(root, f"art/characters/lirabel_{n}.svg") for n in POSES]
