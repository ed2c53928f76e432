"""The two stage ghosts: "Minion" (pale blue, shy smile) and "Minion2"
(lavender, cheeky tongue). Two frames each make a little bob."""

import math

from parts import eye, mouth
from svg import INK, OUT, Doc, circle, ellipse, f, g, limb, line, path

W, H = 160, 200

KINDS = {
    "minion": dict(body="#e9f6ff", shade="#9fd3ff", cheek="#ff9ab0", iris=None, tongue=False, hat=False),
    "minion2": dict(body="#efe0ff", shade="#c3a1ff", cheek="#ff7fb8", iris=None, tongue=True, hat=True),
}


def ghost(k, frame):
    ph = math.pi * frame
    out = []
    # body: dome on top, wavy skirt at the bottom
    n = 5
    base = 150
    wave = []
    for i in range(n + 1):
        x = 52 - i * 104 / n
        y = base + (10 if i % 2 == 0 else -6) * (1 if frame == 0 else -1)
        wave.append((x, y))
    d = "M-56 70 C-56 8 -30 -26 0 -26 C30 -26 56 8 56 70 L56 " + f(base - 10)
    prev = (56, base - 10)
    for x, y in wave:
        mx = (prev[0] + x) / 2
        d += f" Q{f(mx)} {f(y + 8)} {f(x)} {f(y)}"
        prev = (x, y)
    d += " L-56 " + f(base - 10) + " Z"
    sway = 4 if frame else -4
    body = [path(d, fill=k["body"], sw=OUT)]
    body.append(path("M36 0 C50 20 52 60 50 120", stroke=k["shade"], sw=8, opacity=0.8))
    body.append(path("M-34 2 C-26 -12 -12 -18 0 -18", stroke="#ffffff", sw=6))
    # little arms
    ay = 84 if frame == 0 else 76
    body.append(limb([(-50, 70), (-70, ay)], 12, k["body"], ow=4))
    body.append(limb([(50, 70), (70, ay - 6)], 12, k["body"], ow=4))
    # face
    body.append(ellipse(-20, 44, 10, 14, INK, stroke=None))
    body.append(ellipse(20, 44, 10, 14, INK, stroke=None))
    body.append(circle(-23, 39, 4, "#ffffff", stroke=None))
    body.append(circle(17, 39, 4, "#ffffff", stroke=None))
    body.append(ellipse(-34, 64, 8, 5, k["cheek"], stroke=None, opacity=0.7))
    body.append(ellipse(34, 64, 8, 5, k["cheek"], stroke=None, opacity=0.7))
    if k["tongue"]:
        body.append(path("M-12 64 Q0 74 12 64", sw=4))
        body.append(path("M2 68 L12 68 Q12 80 7 80 Q2 80 2 68 Z", fill="#ff5f8a", sw=3))
    else:
        body.append(path("M-10 64 Q0 72 10 64", sw=4))
    if k["hat"]:
        # a tiny party hat, tilted
        body.append(g(path("M-14 -20 L14 -20 L0 -62 Z", fill="#ffd23f", sw=4)
                      + path("M-9 -34 L9 -34", stroke="#ff4fa3", sw=4)
                      + circle(0, -64, 6, "#ff4fa3", sw=3), transform="rotate(14 0 -20)"))
    out.append(g(body, transform=f"rotate({sway} 0 60)"))
    return out


def write(root):
    out = []
    for name, k in KINDS.items():
        for frame, suffix in ((0, ""), (1, "_2")):
            d = Doc(W, H)
            d.add(g(ghost(k, frame), transform=f"translate({W / 2} {62 + (0 if frame == 0 else 5)}) scale(0.75)"))
            out.append(d.save(root, f"art/characters/{name}{suffix}.svg"))
    return out
