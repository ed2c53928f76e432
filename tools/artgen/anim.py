#!/usr/bin/env python3
"""Writes the animation controllers of content/anim/ (format: docs/animation-format.md).

    python3 tools/artgen/anim.py [content-dir]

Offsets are in the animated object's local units, where a sprite's natural
size is its SVG size / 100 (a 220 x 280 px figure is 2.2 x 2.8 units), so the
motions below stay in proportion to the art whatever the object's scale.
"""

import json
import os
import sys


def key(t, dx=0.0, dy=0.0, sx=1.0, sy=1.0, a=1.0):
    return {"t": round(t, 3), "offset": [round(dx, 3), round(dy, 3), 0], "scale": [round(sx, 3), round(sy, 3), 1],
            "alpha": round(a, 3)}


def clip(length, loop, frames=None, fps=None, keys=None):
    c = {"length": length, "loop": loop}
    if fps is not None:
        c["fps"] = fps
    if frames:
        c["frames"] = frames
    if keys:
        c["keys"] = keys
    return c


def bob(length, amp, squash=0.012):
    return [key(0), key(length / 2, 0, amp, 1 + squash, 1 - squash), key(length)]


# ---- singing figures ------------------------------------------------------------

POSE_CODES = [("left", 1), ("right", 2), ("up", 3), ("down", 4), ("miss", 5)]


def pose_clips(prefix):
    """The idle bob and the short punch of each pose for the sprites art/characters/<prefix>_*.svg."""
    s = lambda n: f"art/characters/{prefix}_{n}.svg"
    return {
        "idle": clip(0.8, True, [s("idle"), s("idle_2")], 2.5, bob(0.8, -0.02)),
        "left": clip(0.3, False, [s("left")], 1, [key(0, -0.09, 0, 1.06, 0.94), key(0.12, -0.03, 0, 0.98, 1.03), key(0.3)]),
        "right": clip(0.3, False, [s("right")], 1, [key(0, 0.09, 0, 1.06, 0.94), key(0.12, 0.03, 0, 0.98, 1.03), key(0.3)]),
        "up": clip(0.3, False, [s("up")], 1, [key(0, 0, 0.07, 0.94, 1.08), key(0.12, 0, 0.02, 1.02, 0.98), key(0.3)]),
        "down": clip(0.3, False, [s("down")], 1, [key(0, 0, -0.06, 1.08, 0.9), key(0.12, 0, -0.01, 0.98, 1.02), key(0.3)]),
        "miss": clip(0.35, False, [s("miss")], 1,
                     [key(0, 0.07), key(0.07, -0.06), key(0.14, 0.04), key(0.21, -0.02), key(0.35, 0, 0, 1, 1, 1)]),
    }


def pose_machine(clips, extra_states=()):
    states = [{"name": "idle", "clip": "idle"}] + [{"name": n, "clip": n} for n, _ in POSE_CODES]
    trans = [{"from": "*", "to": n, "when": [["PhuongHuong", "==", v]]} for n, v in POSE_CODES]
    for name, code in extra_states:
        states.append({"name": name, "clip": name})
        trans.append({"from": "*", "to": name, "when": [["PhuongHuong", "==", code]]})
    trans.append({"from": "*", "to": "idle", "when": [["PhuongHuong", "==", 0]]})
    return {"parameters": [{"name": "PhuongHuong", "type": "int", "default": 0}], "clips": clips,
            "states": states, "transitions": trans}


def vs():
    clips = pose_clips("vs")
    # defeat: he topples (not looping), then the beaten pose holds
    clips["falling"] = clip(1.0, False, ["art/characters/vs_falling.svg"], 1,
                            [key(0, 0, 0.12, 0.96, 1.04), key(0.35, 0.05, 0.04, 1.02, 0.98), key(1.0, 0.08, -0.12, 1.04, 0.96)])
    clips["defeated"] = clip(0.5, False, ["art/characters/vs_defeated.svg"], 1,
                             [key(0, 0, 0, 1.06, 0.9), key(0.25, 0, 0, 0.98, 1.03), key(0.5)])
    return pose_machine(clips, extra_states=(("falling", 7), ("defeated", 8)))


def skin(prefix):
    own = {f"{prefix}_{n}": c for n, c in pose_clips(prefix).items()}
    return {"base": "anim/opponent.json", "overrides": {n: f"{prefix}_{n}" for n in pose_clips(prefix)}, "clips": own}


# ---- pop-ups, stars, menus -------------------------------------------------------

def popup():
    return {
        "parameters": [{"name": "Chay", "type": "bool", "default": False}],
        "clips": {
            "off": clip(0.1, False, keys=[key(0, a=0)]),
            # appears with a little overshoot, rises, fades out: the 70 fixed steps of a pop-up slot
            "rise": clip(1.4, False, keys=[key(0, 0, 0, 0.6, 0.6, 1), key(0.1, 0, 0.04, 1.15, 1.15, 1),
                                             key(0.22, 0, 0.08, 1, 1, 1), key(0.9, 0, 0.3, 1, 1, 1),
                                             key(1.4, 0, 0.45, 1, 1, 0)]),
        },
        "states": [{"name": "off", "clip": "off"}, {"name": "rise", "clip": "rise"}],
        "transitions": [{"from": "*", "to": "rise", "when": [["Chay", "true"]]},
                        {"from": "*", "to": "off", "when": [["Chay", "false"]]}],
    }


def bool_pair(param, off_clip, on_clip, off="off", on="on"):
    return {
        "parameters": [{"name": param, "type": "bool", "default": False}],
        "clips": {off: off_clip, on: on_clip},
        "states": [{"name": off, "clip": off}, {"name": on, "clip": on}],
        "transitions": [{"from": "*", "to": on, "when": [[param, "true"]]},
                        {"from": "*", "to": off, "when": [[param, "false"]]}],
    }


def pop_keys():
    return [key(0, 0, 0, 0.4, 0.4), key(0.12, 0, 0, 1.25, 1.25), key(0.24, 0, 0, 0.95, 0.95), key(0.32)]


def star():
    return bool_pair("ok", clip(0.1, False, ["art/battle/star_dim.svg"], 1),
                     clip(0.32, False, ["art/battle/star.svg"], 1, pop_keys()), off="dim", on="lit")


def leaves():
    fall = [key(0, 0, 0.6, a=0), key(0.6, 0.1, 0.45), key(2.0, 0.3, 0.0), key(3.4, 0.1, -0.45), key(4.0, 0, -0.6, a=0)]
    return bool_pair("OK", clip(0.1, False, ["art/title/leaf.svg"], 1, [key(0, a=0)]),
                     clip(4.0, True, ["art/title/leaf.svg", "art/title/leaf_2.svg"], 3, fall))


def hero():
    return bool_pair("OKe", clip(0.1, False, ["art/title/hero.svg"], 1, [key(0, a=0)]),
                     clip(1.0, True, ["art/title/hero.svg", "art/title/hero_2.svg"], 2, bob(1.0, 0.04, 0.015)))


def int_states(param, entries, default=0):
    """entries: (state, clip, [conditions]) in transition order; the first state is the entry."""
    return {
        "parameters": [{"name": param, "type": "int", "default": default}],
        "clips": {name: c for name, c, _ in entries},
        "states": [{"name": name, "clip": name} for name, _, _ in entries],
        "transitions": [{"from": "*", "to": name, "when": [w]} for name, _, conds in entries for w in conds],
    }


def preview():
    def show(name):
        return clip(1.2, True, [f"art/menu/preview_{name}.svg"], 1, bob(1.2, 0.05, 0.015))
    return int_states("SoTT", [("lirabel", show("lirabel"), [["SoTT", "==", 0]]),
                               ("dorrak", show("dorrak"), [["SoTT", "==", 1]]),
                               ("skarnoth", show("skarnoth"), [["SoTT", "==", 2]])])


def result_stars():
    def stars(n):
        return clip(0.32, False, [f"art/results/stars_{n}.svg"], 1, pop_keys())
    none = clip(0.1, False, ["art/results/stars_1.svg"], 1, [key(0, a=0)])
    return int_states("Status", [("none", none, [["Status", "<", 1], ["Status", ">", 3]]),
                                 ("one", stars(1), [["Status", "==", 1]]),
                                 ("two", stars(2), [["Status", "==", 2]]),
                                 ("three", stars(3), [["Status", "==", 3]])])


def minion(name, phase):
    f1, f2 = f"art/characters/{name}.svg", f"art/characters/{name}_2.svg"
    gentle = clip(2.4, True, [f1, f2], 1.25,
                  [key(0, 0, 0), key(0.6, 0.05 * phase, 0.12), key(1.2, 0, 0.16), key(1.8, -0.05 * phase, 0.06), key(2.4, 0, 0)])
    wild = clip(0.8, True, [f1, f2], 5,
                [key(0, 0, 0), key(0.2, 0.12 * phase, 0.22, 1.04, 0.96), key(0.4, 0, 0.3), key(0.6, -0.12 * phase, 0.1, 0.96, 1.04),
                 key(0.8, 0, 0)])
    return int_states("Levell", [("float", gentle, [["Levell", "<", 3]]), ("agitated", wild, [["Levell", ">", 2]])],
                      default=1)


def smoke():
    off = clip(0.1, False, ["art/stage/smoke.svg"], 1, [key(0, a=0)])
    drift = clip(6.0, True, ["art/stage/smoke.svg", "art/stage/smoke_2.svg"], 1,
                 [key(0, -0.25, 0, a=0.75), key(3.0, 0.25, 0.08, 1.04, 1.04, 0.9), key(6.0, -0.25, 0, a=0.75)])
    return int_states("Status_Smoke", [("off", off, [["Status_Smoke", "==", 0]]),
                                       ("drift", drift, [["Status_Smoke", "!=", 0]])])


def controllers():
    return {
        "vs.json": vs(),
        "lirabel.json": pose_machine(pose_clips("lirabel")),
        "opponent.json": pose_machine(pose_clips("dorrak")),
        "dorrak_skin.json": skin("dorrak"),
        "skarnoth_skin.json": skin("skarnoth"),
        "popup.json": popup(),
        "star.json": star(),
        "leaves.json": leaves(),
        "hero.json": hero(),
        "preview.json": preview(),
        "result_stars.json": result_stars(),
        "minion.json": minion("minion", 1),
        "minion2.json": minion("minion2", -1),
        "smoke.json": smoke(),
    }


def compact(obj, ind=0):
    """JSON with short values kept on one line, so a key or a condition reads at a glance."""
    flat = json.dumps(obj)
    if len(flat) + ind <= 110 or not isinstance(obj, (dict, list)):
        return flat
    pad = "  " * (ind + 1)
    if isinstance(obj, dict):
        items = [f"{pad}{json.dumps(k)}: {compact(v, ind + 1)}" for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * ind + "}"
    items = [pad + compact(v, ind + 1) for v in obj]
    return "[\n" + ",\n".join(items) + "\n" + "  " * ind + "]"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "content"))
    out = os.path.join(root, "anim")
    os.makedirs(out, exist_ok=True)
    for name, data in controllers().items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as fh:
            fh.write(compact(data) + "\n")
    print(f"wrote {len(controllers())} controllers under {out}")


if __name__ == "__main__":
    main()
