#!/usr/bin/env python3
"""Draws the issue's ANSI pictures into issue/src/pictures/*.ans:

    tools/draw_pictures.py [--out issue/src/pictures]

Each picture is a function in its artist's module (pictures_ARTIST.py) that
paints a Picture grid (ansi_art.py); the encoder turns the grid into CP437
ANSI with CR LF row ends.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures_mirage  # noqa: E402
import pictures_nyx  # noqa: E402
import pictures_quill  # noqa: E402
import pictures_vektor  # noqa: E402
from ansi_art import encode  # noqa: E402

PICTURES = {
    "logo.ans": pictures_vektor.picture_logo,
    "first_light.ans": pictures_vektor.picture_first_light,
    "lamp.ans": pictures_vektor.picture_lamp,
    "terminal.ans": pictures_vektor.picture_terminal,
    "deep.ans": pictures_vektor.picture_deep,
    "floppy.ans": pictures_vektor.picture_floppy,
    "logo_pack.ans": pictures_nyx.picture_logo_pack,
    "amber_room.ans": pictures_nyx.picture_amber_room_ad,
    "lurker.ans": pictures_nyx.picture_lurker,
    "read_slow.ans": pictures_quill.picture_read_slow,
    "first_snow.ans": pictures_quill.picture_first_snow,
    "quill_sig.ans": pictures_quill.picture_sig,
    "sysop.ans": pictures_mirage.picture_sysop,
    "night_shift.ans": pictures_mirage.picture_night_shift,
    "ginger.ans": pictures_mirage.picture_cat,
}


def build_pictures():
    return {name: encode(draw()) for name, draw in PICTURES.items()}


def main(argv=None):
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Draw the issue's ANSI pictures.")
    parser.add_argument("--out", default=os.path.join(top, "issue", "src", "pictures"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, data in build_pictures().items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
