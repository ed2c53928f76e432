#!/usr/bin/env python3
"""Writes every SVG of the game's art into content/art/.

    python3 tools/artgen/gen.py [content-dir]

The SVGs are committed; run this after changing the drawing code and look at
the result with tools/svgpreview.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import battle  # noqa: E402
import char_dorrak  # noqa: E402
import char_lirabel  # noqa: E402
import char_minion  # noqa: E402
import char_skarnoth  # noqa: E402
import char_vs  # noqa: E402
import screens  # noqa: E402
import stage  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "content"))
    written = []
    for module in (char_vs, char_lirabel, char_dorrak, char_skarnoth, char_minion, stage, battle, screens):
        written += module.write(root)
    print(f"wrote {len(written)} SVGs under {root}/art")


if __name__ == "__main__":
    main()
