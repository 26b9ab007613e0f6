"""quill's pictures: letters only. Plain ASCII strokes and the words
themselves, two or three quiet colours, no blocks and no shading."""

import math

from ansi_art import WIDTH, Picture
from block_font import FONT, LETTER_GAP, word_pixels, word_width

PROSE = (
    "every letter on this screen is a cell and every cell is a choice. the old "
    "printers set their words one piece of lead at a time, backwards, and read "
    "them upside down in the composing stick before a single sheet was pulled. "
    "we have it easy: eighty columns, twenty-five rows, a blinking cursor that "
    "never runs out of ink. so why does a good line still take all night? "
    "because the eye reads the shape before it reads the word, and the shape is "
    "made of the gaps as much as the marks. leave room. let a paragraph breathe. "
    "a screen full of text is a wall; a screen with air in it is a page. "
)


def prose_cells(rows):
    """The prose run into rows of 80 columns, hyphenless, broken anywhere:
    a texture, not a text to be read line by line."""
    text = PROSE * (rows * WIDTH // len(PROSE) + 1)
    return [text[r * WIDTH:(r + 1) * WIDTH] for r in range(rows)]


def picture_read_slow():
    """Two big words cut out of a page of small ones."""
    rows = 37
    pic = Picture(rows)
    page = prose_cells(26)
    words = [("read", 3), ("slow", 15)]
    ink = set()
    for word, top in words:
        left = (WIDTH - 2 * word_width(word)) // 2
        for (x, y) in word_pixels(word):
            ink |= {(left + 2 * x, top + y), (left + 2 * x + 1, top + y)}
    for y, line in enumerate(page):
        for x, ch in enumerate(line):
            if (x, y) in ink:
                # the letters: the same text, lit and set on blue
                pic.text(x, y, ch, 0, 7)
            else:
                fade = 8 if 1 <= y <= 24 else 0
                if fade:
                    pic.text(x, y, ch, fade, 0)
    # a gap falls to the lower right of every letter, as a shadow of paper
    for (x, y) in ink:
        for sx, sy in ((x + 1, y + 1), (x + 2, y + 1)):
            if (sx, sy) not in ink and sy < 26:
                pic.text(sx, sy, " ", 7, 0)
    pic.centre(27, "r e a d   s l o w", 15)
    pic.centre(29, "a page of eighty columns set in itself: the big words are made", 7)
    pic.centre(30, "of the small ones, lit. nothing here but the letters a to z, the", 7)
    pic.centre(31, "stops, commas, colons, a semicolon, a dash, a question mark and air.", 7)
    pic.text(4, 34, "-- type piece, lucidawn #1", 8)
    pic.text(58, 34, "quill / " + "ascii", 8)
    pic.text(58, 35, "      for the people", 8)
    return pic


def banner_word(pic, word, x0, y0, ramp):
    """Big letters the old way of line printers: every pixel of a letter is
    two copies of the letter itself; ramp colours the rows from the top."""
    x = x0
    for c in word:
        glyph = FONT[c]
        for gy, line in enumerate(glyph):
            for gx, p in enumerate(line):
                if p == "#":
                    pic.text(x + 2 * gx, y0 + gy, c + c, ramp[gy * len(ramp) // len(glyph)])
        x += 2 * (len(glyph[0]) + LETTER_GAP)


# The letters of the card, set by hand in the plain strokes of a line
# printer's capitals' lower-case cousins; the i keeps its dot.
SIG_LETTERS = {
    "q": ["       ", "  __ _ ", " / _` |", "| (_| |", " \\__, |", "    |_|"],
    "u": ["       ", " _   _ ", "| | | |", "| |_| |", " \\__,_|", "       "],
    "i": [" _ ", "(_)", "| |", "| |", "|_|", "   "],
    "l": [" _ ", "| |", "| |", "| |", "|_|", "   "],
}
FEATHER = [
    "                  ,",
    "                ,'|",
    "              ,' /",
    "            ,'  /",
    "          ,'   /",
    "        ,'  ,'/",
    "      ,' ,'  /",
    "    ,',-'  ,'",
    "   /,'  ,-'",
    "  //,--'",
    " //",
    "'",
]


def picture_sig():
    """A calling card: small on purpose, and every stroke placed."""
    pic = Picture(20)
    # the card
    for x in range(4, 74):
        pic.put(x, 1, ord("_"), 8)
        pic.put(x, 17, ord("_"), 8)
    for y in range(2, 18):
        pic.put(3, y, ord("|"), 8)
        pic.put(74, y, ord("|"), 8)
    x = 8
    for c in "quill":
        for k, line in enumerate(SIG_LETTERS[c]):
            for i, ch in enumerate(line):
                if ch != " ":
                    pic.put(x + i, 3 + k, ord(ch), 15 if k < 3 else 7)
        x += len(SIG_LETTERS[c][0]) + 1
    pic.text(8, 10, "ascii for the people", 7)
    pic.text(8, 12, "member of lucidawn  .  typesetter", 8)
    pic.text(8, 13, "no blocks, ever", 8)
    pic.text(8, 15, "mail me on the amber room, or leave", 8)
    pic.text(8, 16, "a note at the lamp room: kettle passes them on", 8)
    for k, line in enumerate(FEATHER):
        for i, ch in enumerate(line):
            if ch != " ":
                pic.put(52 + i, 2 + k, ord(ch), 14 if k < 5 else 6)
    pic.text(58, 15, "- set by hand -", 8)
    pic.text(66, 18, "q. '95", 8)
    return pic


# Plain ASCII by density, from bare paper to the darkest mark.
DENSITY = " .,:;-=+*#%@"


def density(value):
    k = int(round(max(0.0, min(1.0, value)) * (len(DENSITY) - 1)))
    return DENSITY[k]


def ridge(x, peaks):
    """Height of a mountain range at column x: the highest of its peaks,
    each a tent with slopes that wander a little."""
    h = 0.0
    for px, top, spread in peaks:
        d = abs(x - px) / spread
        wobble = 0.04 * math.sin(x * 1.7 + px) + 0.03 * math.sin(x * 0.53 + top)
        h = max(h, top * (1 - d) + wobble if d < 1 else 0.0)
    return h


def picture_first_snow():
    """A lake under mountains, the night after the first snow: ASCII only."""
    rows = 38
    pic = Picture(rows)
    horizon = 22
    peaks = [(8, 0.55, 22), (24, 0.8, 18), (44, 1.0, 20), (60, 0.7, 16), (74, 0.6, 18)]
    far = [(16, 0.45, 20), (36, 0.55, 16), (52, 0.5, 22), (70, 0.42, 14)]
    moon_x, moon_y = 64, 3
    height_px = 17  # rows of sky a range may rise into

    def land_row(x, range_peaks):
        return horizon - ridge(x, range_peaks) * height_px

    for y in range(horizon):
        for x in range(WIDTH):
            near, back = land_row(x, peaks), land_row(x, far)
            if y >= near:
                # the near range, lit by the moon on the right: snow on the
                # heights, bare rock below it, darker toward the shore
                slope = land_row(x + 1, peaks) - land_row(x - 1, peaks)
                lit = slope > 0.15
                snow = y - near < 2.5 + 1.5 * math.sin(x * 0.9)
                if snow:
                    pic.text(x, y, "#" if lit else "+" if slope > -0.3 else ":", 15 if lit else 7)
                else:
                    deep = (y - near) / max(1.0, horizon - near)
                    pic.text(x, y, ":" if lit and deep < 0.5 else "." if (x + y) % 2 else ",", 7 if lit else 8)
            elif y >= back:
                pic.text(x, y, "." if (x * 3 + y) % 4 else ":", 1)
            else:
                d = math.hypot((x - moon_x) / 2.0, y - moon_y)
                if d < 1.6:
                    pic.text(x, y, "@" if d < 1.0 else "O", 15)
                elif d < 3.2 and (x + y) % 2 == 0:
                    pic.text(x, y, ".", 7)
                elif (x * 17 + y * 31) % 53 == 0 and x + y > 0:
                    pic.text(x, y, "." if (x + y) % 3 else "*", 7 if (x + y) % 2 else 15)
    # the shore, with pines
    for x in range(WIDTH):
        pic.text(x, horizon, "_" if x % 9 else ".", 8)
    for tx, th in ((3, 6), (6, 4), (10, 7), (13, 5), (31, 3), (33, 5), (68, 6), (71, 8), (75, 5), (78, 3)):
        for k in range(th):
            y = horizon - 1 - k
            half = (th - k) // 3
            for x in range(tx - half, tx + half + 1):
                ch = "^" if k == th - 1 else "/" if x < tx else "\\" if x > tx else "|" if k < 1 else "^"
                pic.text(x, y, ch, 2 if k > 0 else 6)
    # the lake: everything above, upside down, in strokes that ripple
    for k in range(1, rows - horizon - 4):
        y = horizon + k
        src = horizon - k
        for x in range(WIDTH):
            shift = int(1.5 * math.sin(k * 0.9 + x * 0.15))
            ch, fg, _ = pic.cells[max(0, src)][max(0, min(WIDTH - 1, x + shift))]
            if src < 0 or ch == 32:
                if (x * 7 + k * 13) % 23 == 0:
                    pic.text(x, y, "~", 1)
                continue
            bright = fg in (15, 7)
            if (x + 2 * k) % 4 < 2 - (k < 4):
                continue  # gaps between the strokes
            pic.text(x, y, "=" if bright and k < 4 else "-" if bright else "~", {15: 7, 7: 8}.get(fg, 1))
    # the moon's road on the water
    for k in range(1, rows - horizon - 4):
        for x in range(moon_x - 1 - k // 3, moon_x + 2 + k // 3):
            if (x + k) % 3 == 0:
                pic.text(x, horizon + k, "=" if k < 5 else "-", 15 if k < 4 else 7)
    pic.text(4, rows - 2, "first snow", 15)
    pic.text(15, rows - 2, "-- nothing here but the letters on your keyboard.", 8)
    pic.text(68, rows - 1, "quill '95", 8)
    return pic

