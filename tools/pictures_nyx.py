"""nyx's pictures: block-shaded logos. Letters are cut from a chunky pixel
font at half-block resolution; whole cells are filled from a shading ramp that
runs down the letter (solid ink, then the dense, medium and light shades over
a darker paper), half cells take half blocks, and a shadow falls behind."""

from ansi_art import DARK, FULL, LIGHT, LOWER, MEDIUM, SPACE, UPPER, WIDTH, Noise, Picture
from block_font import word_pixels, word_width

def block_logo(pic, word, x0, y0, ramp, edge, shadow, shine=None):
    """Draws word with its top-left cell at (x0, y0).

    ramp: five (char, fg, bg) fills, one per text row of the letters;
    edge: the ink colour of half blocks on each row (bright, fg only);
    shadow: (char, fg) cast one cell right and one down;
    shine: optional colour for a diagonal glint across the letters."""
    ink = word_pixels(word)
    cells = {}
    for (x, y) in ink:
        cells.setdefault((x, y // 2), [False, False])[y % 2] = True
    if shadow:
        # the shadow is cut from the same pixels, one pixel right and one down
        shade = {}
        for (x, y) in ink:
            shade.setdefault((x + 1, (y + 1) // 2), [False, False])[(y + 1) % 2] = True
        for (x, row), (top, bottom) in shade.items():
            if (x, row) in cells:
                continue
            px, py = x0 + x, y0 + row
            ch = shadow[0] if top and bottom else UPPER if top else LOWER
            pic.put(px, py, ch, shadow[1], pic.bg_at(px, py))
    for (x, row), (top, bottom) in cells.items():
        px, py = x0 + x, y0 + row
        under = pic.bg_at(px, py)
        if top and bottom:
            ch, fg, bg = ramp[row]
            if shine is not None and (x + 2 * row) % 19 in (0, 1):
                ch, fg, bg = FULL, shine, 0
            pic.put(px, py, ch, fg, bg)
        elif top:
            pic.put(px, py, UPPER, edge[row], under)
        else:
            pic.put(px, py, LOWER, edge[row], under)


def rule(pic, y, x0, x1, colour_left, colour_right, mid=None):
    """A thin line of shades and dashes, brighter toward its middle."""
    for x in range(x0, x1):
        t = abs((x - x0) / max(1, x1 - x0 - 1) * 2 - 1)  # 1 at the ends, 0 in the middle
        ch = [0xC4, 0xC4, 0xFA, 0xF9][min(3, int(t * 4))] if t > 0.5 else 0xC4
        pic.put(x, y, ch, colour_right if t < 0.35 else colour_left, 0)
    if mid:
        pic.text((x0 + x1 - len(mid)) // 2, y, mid, 15, 0)


CHROME = [(FULL, 15, 0), (DARK, 15, 7), (SPACE, 7, 7), (MEDIUM, 8, 7), (FULL, 8, 0)]
CHROME_EDGE = [15, 15, 7, 7, 8]
FIRE = [(FULL, 14, 0), (DARK, 14, 6), (UPPER, 14, 4), (DARK, 12, 4), (MEDIUM, 12, 4)]
FIRE_EDGE = [14, 14, 12, 12, 4]
GLOW = [(FULL, 10, 0), (DARK, 10, 2), (SPACE, 7, 2), (MEDIUM, 10, 2), (DARK, 2, 0)]
GLOW_EDGE = [10, 10, 10, 2, 2]
ICE = [(FULL, 15, 0), (DARK, 11, 7), (DARK, 11, 3), (SPACE, 7, 3), (DARK, 9, 1)]
ICE_EDGE = [15, 11, 11, 3, 9]


def centred_logo(pic, word, y, ramp, edge, shadow, shine=None):
    x0 = (WIDTH - word_width(word)) // 2
    block_logo(pic, word, x0, y, ramp, edge, shadow, shine)
    return x0


def picture_logo_pack():
    """Four logos for four names, each in a different metal."""
    pic = Picture(47)
    pic.centre(0, "\u00b7 \u00b7 \u00b7  n y x   l o g o   p a c k  \u00b7 \u00b7 \u00b7", 8)
    # 1: the magazine, in chrome
    centred_logo(pic, "lucidawn", 2, CHROME, CHROME_EDGE, (FULL, 1))
    rule(pic, 8, 8, 72, 8, 7, " the text-mode e-mag ")
    # 2: the board, in fire, its two words stepped
    block_logo(pic, "amber", 6, 10, FIRE, FIRE_EDGE, (MEDIUM, 8))
    block_logo(pic, "room", 74 - word_width("room"), 15, FIRE, FIRE_EDGE, (MEDIUM, 8))
    pic.text(7, 17, "the", 6)
    pic.text(7, 18, "bulletin board", 6)
    rule(pic, 22, 8, 72, 4, 6, " 24 hours \u00b7 2 nodes \u00b7 14k4 ")
    # 3: the music group, in phosphor green
    centred_logo(pic, "phosphor", 24, GLOW, GLOW_EDGE, (MEDIUM, 8))
    rule(pic, 30, 8, 72, 2, 10, " tracked music since 1993 ")
    # 4: the artist's own, small, in ice, between two bars of shades
    x0 = centred_logo(pic, "nyx", 33, ICE, ICE_EDGE, (MEDIUM, 8))
    for y in range(32, 40):
        k = abs(y - 35.5)
        for x, step in ((x0 - 7, 0), (x0 - 6, 1), (x0 + word_width("nyx") + 5, 1), (x0 + word_width("nyx") + 6, 0)):
            pic.put(x, y, [DARK, MEDIUM, LIGHT, LIGHT][min(3, int(k) + step)], 9 if k < 2 else 1, 0)
    pic.centre(41, "logos for hire: leave mail on the amber room", 7)
    pic.centre(42, "ask for nyx", 8)
    # a strip of every shade this pack is made of
    for x in range(WIDTH):
        band = x * 20 // WIDTH
        ramp = [CHROME, FIRE, GLOW, ICE][band // 5]
        ch, fg, bg = ramp[band % 5]
        pic.put(x, 44, ch, fg, bg)
    pic.text(66, 45, "nyx \u00b7 lcd '95", 8)
    return pic


def shade_bar(pic, x, y0, y1, colours):
    """A vertical bar that fades in and out along its length."""
    for y in range(y0, y1):
        k = min(y - y0, y1 - 1 - y)
        pic.put(x, y, [LIGHT, MEDIUM, DARK, FULL][min(3, k)], colours[min(len(colours) - 1, k)], 0)


BOARD_FACTS = [
    ("sysop", "vektor"),
    ("co-sysop", "nyx"),
    ("nodes", "two: 14k4 and 28k8"),
    ("hours", "all of them, all week"),
    ("files", "ansi, mods, e-mags, demos"),
    ("doors", "tradewars, lord, a chess ladder"),
    ("new users", "welcome. real handles or not"),
]


def picture_amber_room_ad():
    """An advert for the board, the way boards were sold: logo, facts, number."""
    pic = Picture(35)
    # the logo, its two words stepped, over a glow of embers
    embers = Noise(451)
    for y in range(1, 13):
        for x in range(WIDTH):
            t = 1.0 - abs(y - 7) / 6.0
            if embers.next() < 0.3 * t:
                pic.put(x, y, LIGHT, 4 if t < 0.8 else 6, 0)
    block_logo(pic, "amber", 4, 1, FIRE, FIRE_EDGE, (MEDIUM, 8))
    block_logo(pic, "room", 76 - word_width("room"), 7, FIRE, FIRE_EDGE, (MEDIUM, 8))
    pic.text(5, 8, "t h e", 14, 0)
    pic.text(5, 10, "bulletin board", 6, 0)
    pic.text(5, 11, "system", 6, 0)
    # the facts in a box with shaded sides
    x0, x1, y0 = 10, 70, 14
    y1 = y0 + len(BOARD_FACTS) + 3
    for x in range(x0, x1):
        pic.put(x, y0, 0xCD, 6, 0)
        pic.put(x, y1, 0xCD, 6, 0)
    for y in range(y0 + 1, y1):
        pic.put(x0, y, 0xBA, 6, 0)
        pic.put(x1 - 1, y, 0xBA, 6, 0)
    pic.put(x0, y0, 0xC9, 6, 0)
    pic.put(x1 - 1, y0, 0xBB, 6, 0)
    pic.put(x0, y1, 0xC8, 6, 0)
    pic.put(x1 - 1, y1, 0xBC, 6, 0)
    pic.text(x0 + 3, y0, "\u2561 the facts \u255e", 14, 0)
    for k, (name, value) in enumerate(BOARD_FACTS):
        y = y0 + 2 + k
        pic.text(x0 + 4, y, name, 12, 0)
        pic.text(x0 + 4 + len(name), y, " " + "." * (14 - len(name)) + " ", 4, 0)
        pic.text(x0 + 20, y, value, 15 if k < 2 else 7, 0)
    for x, colours in ((x0 - 3, [4, 4, 12, 12]), (x0 - 2, [4, 12, 12, 14]), (x1 + 1, [4, 12, 12, 14]), (x1 + 2, [4, 4, 12, 12])):
        shade_bar(pic, x, y0, y1 + 1, colours)
    # the number, big enough to read from across the room
    number = "555-0199"
    pic.text((WIDTH - 2 * len(number)) // 2, y1 + 3, " ".join(number), 15, 0)
    pic.centre(y1 + 4, "\u2580" * 40, 4)
    pic.centre(y1 + 6, "home of lucidawn  \u00b7  phosphor  \u00b7  nyx logos", 6)
    pic.centre(y1 + 7, "no ratios. no lamers. no sleep.", 8)
    # a strip of embers to close
    for x in range(WIDTH):
        ch, fg, bg = FIRE[(x // 3 + x // 7) % 5]
        pic.put(x, y1 + 9, ch, fg, bg)
    pic.text(67, y1 + 10, "nyx \u00b7 lcd '95", 8, 0)
    return pic
