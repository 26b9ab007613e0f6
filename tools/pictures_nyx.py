"""nyx's pictures: block-shaded logos. Letters are cut from a chunky pixel
font at half-block resolution; whole cells are filled from a shading ramp that
runs down the letter (solid ink, then the dense, medium and light shades over
a darker paper), half cells take half blocks, and a shadow falls behind."""

import math

from ansi_art import DARK, FULL, LIGHT, LOWER, MEDIUM, SPACE, UPPER, WIDTH, Noise, Picture
from block_font import word_pixels, word_width

def block_shape(pic, ink, x0, y0, fill, edge, shadow=None):
    """Draws a set of (x, y) ink pixels, two pixel rows a text row, with its
    top-left cell at (x0, y0). Whole cells take fill(x, row), a (char, fg, bg)
    from a shading ramp; half cells a half block in edge(x, row), a bright
    ink. shadow, a (char, fg), is cast one pixel right and one down."""
    cells = {}
    for (x, y) in ink:
        cells.setdefault((x, y // 2), [False, False])[y % 2] = True
    if shadow:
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
        if top and bottom:
            pic.put(px, py, *fill(x, row))
        else:
            pic.put(px, py, UPPER if top else LOWER, edge(x, row), pic.bg_at(px, py))


def block_logo(pic, word, x0, y0, ramp, edge, shadow, cut=None):
    """A word of the block font: ramp gives the five fills of its text rows
    from the top, edge the ink of half blocks on each. cut, if given, recuts
    the letters' pixels into another letterform first."""
    ink = word_pixels(word)
    if cut:
        ink = cut(ink)
    block_shape(pic, ink, x0, y0, lambda x, row: ramp[row], lambda x, row: edge[row], shadow)
    return max(x for x, _ in ink) + 1


# Letterforms cut from the one block font, so that no two logos of a pack
# share a face: the upright block as drawn, a forward slant, hollow tubes,
# and a wide face with a stencil's breaks.
def italic(ink):
    """Slanted forward: each pixel row shifts right by a third of its height
    above the baseline."""
    return {(x + (9 - y) // 3, y) for (x, y) in ink}


def hollow(ink):
    """Only the walls of each stroke: the pixels that touch the paper."""
    return {(x, y) for (x, y) in ink
            if any((x + dx, y + dy) not in ink for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def stencil(ink):
    """Twice as wide, with the breaks a stencil leaves across the middle of
    every stroke."""
    wide = {(2 * x + d, y) for (x, y) in ink for d in (0, 1)}
    return {(x, y) for (x, y) in wide if y not in (4, 5) or x % 6 > 1}


def cut_width(word, cut=None):
    ink = word_pixels(word)
    return max(x for x, _ in (cut(ink) if cut else ink)) + 1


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


def centred_logo(pic, word, y, ramp, edge, shadow, cut=None):
    x0 = (WIDTH - cut_width(word, cut)) // 2
    block_logo(pic, word, x0, y, ramp, edge, shadow, cut)
    return x0


def picture_logo_pack():
    """Four logos for four names, each in a different metal."""
    pic = Picture(48)
    pic.centre(0, "\u00b7 \u00b7 \u00b7  n y x   l o g o   p a c k  \u00b7 \u00b7 \u00b7", 8)
    # 1: the magazine, in chrome
    centred_logo(pic, "lucidawn", 2, CHROME, CHROME_EDGE, (FULL, 1))
    rule(pic, 8, 8, 72, 8, 7, " the text-mode e-mag ")
    # 2: the board, in fire, its two words stepped clear of each other
    block_logo(pic, "amber", 6, 10, FIRE, FIRE_EDGE, (MEDIUM, 8), italic)
    block_logo(pic, "room", 74 - cut_width("room", italic), 16, FIRE, FIRE_EDGE, (MEDIUM, 8), italic)
    pic.text(7, 18, "the", 6)
    pic.text(7, 19, "bulletin board", 6)
    rule(pic, 23, 8, 72, 4, 6, " 24 hours \u00b7 2 nodes \u00b7 14k4 + 28k8 ")
    # 3: the music group, in phosphor green
    centred_logo(pic, "phosphor", 25, GLOW, GLOW_EDGE, (MEDIUM, 8), hollow)
    rule(pic, 31, 8, 72, 2, 10, " tracked music since 1993 ")
    # 4: the artist's own, small, in ice, between two bars of shades
    x0 = centred_logo(pic, "nyx", 34, ICE, ICE_EDGE, (MEDIUM, 8), stencil)
    right = x0 + cut_width("nyx", stencil)
    for y in range(33, 41):
        k = abs(y - 36.5)
        for x, step in ((x0 - 7, 0), (x0 - 6, 1), (right + 5, 1), (right + 6, 0)):
            pic.put(x, y, [DARK, MEDIUM, LIGHT, LIGHT][min(3, int(k) + step)], 9 if k < 2 else 1, 0)
    pic.centre(42, "logos for hire: leave mail on the amber room", 7)
    pic.centre(43, "ask for nyx", 8)
    # a strip of every shade this pack is made of
    for x in range(WIDTH):
        band = x * 20 // WIDTH
        ramp = [CHROME, FIRE, GLOW, ICE][band // 5]
        ch, fg, bg = ramp[band % 5]
        pic.put(x, 45, ch, fg, bg)
    pic.text(66, 46, "nyx \u00b7 lcd '95", 8)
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
    ("doors", "starhaul, dragonmoor, chess"),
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
    block_logo(pic, "amber", 4, 1, FIRE, FIRE_EDGE, (MEDIUM, 8), italic)
    block_logo(pic, "room", 76 - cut_width("room", italic), 7, FIRE, FIRE_EDGE, (MEDIUM, 8), italic)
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
    pic.centre(y1 + 6, "lucidawn distro  \u00b7  phosphor  \u00b7  nyx logos", 6)
    pic.centre(y1 + 7, "no ratios. no lamers. no sleep.", 8)
    # a strip of embers to close
    for x in range(WIDTH):
        ch, fg, bg = FIRE[(x // 3 + x // 7) % 5]
        pic.put(x, y1 + 9, ch, fg, bg)
    pic.text(67, y1 + 10, "nyx \u00b7 lcd '95", 8, 0)
    return pic


# Bone: white to grey to dark grey in hard bands, the way a block artist
# shades by hand rather than by dither.
BONE = [(FULL, 15, 0), (DARK, 15, 7), (SPACE, 7, 7), (DARK, 7, 0), (MEDIUM, 7, 0), (DARK, 8, 0), (MEDIUM, 8, 0)]
BONE_EDGE = [15, 15, 7, 7, 7, 8, 8]


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def skull_pixels():
    """The skull as pixels (one column wide, half a row tall) and its holes."""
    bone, holes = set(), set()
    for y in range(0, 60):
        for x in range(0, 50):
            cranium = inside_ellipse(x, y, 25, 20, 19, 19)
            inset = max(0, (y - 34) // 2)  # the cheeks narrow toward the jaw
            cheeks = 8 + inset <= x < 42 - inset and 24 <= y < 44
            jaw = 13 <= x < 37 and 44 <= y < 53 and not (y > 50 and (x < 15 or x > 34))
            if cranium or cheeks or jaw:
                bone.add((x, y))
    for cx in (15, 35):  # eye sockets
        holes |= {(x, y) for (x, y) in bone if inside_ellipse(x, y, cx, 31, 7, 6.5)}
    for y in range(37, 44):  # the nose, an upside-down heart
        half = (44 - y) // 2
        holes |= {(x, y) for x in range(25 - half, 25 + half + 1) if not (y == 37 and x == 25)}
    for x in range(12, 39):  # the line between the rows of teeth, and the gaps
        holes.add((x, 48))
        if (x - 12) % 4 == 0:
            holes |= {(x, y) for y in range(45, 52)}
    crack = [(31, 3), (32, 4), (32, 5), (33, 6), (33, 7), (32, 8), (33, 9), (34, 10), (34, 11), (35, 12), (34, 13)]
    holes |= set(crack)
    return bone - holes, holes


def picture_lurker():
    """A skull for the board's door: lurkers welcome, lamers not."""
    pic = Picture(36)
    bone, holes = skull_pixels()
    x0, y0 = 15, 2
    # a red glow behind the head, in rings of shade
    for y in range(0, 33):
        for x in range(WIDTH):
            d = math.hypot((x - 40) / 2.2, y - 16)
            if d < 13:
                pic.put(x, y, MEDIUM if d < 9 else LIGHT, 4, 0)

    def band(x, row):
        y = 2 * row
        # lit from the upper left; darker next to every hole
        light = math.hypot(x - 14, y - 8) / 9.0
        if y >= 44:
            return 2 if x < 25 else 3  # teeth stay light between their gaps
        near_hole = any((x + dx, y + dy) in holes for dx in (-1, 0, 1) for dy in (-1, 0, 1, 2))
        return min(len(BONE) - 1, int(light) + (1 if near_hole else 0))

    for (x, y) in holes:  # the holes are dark right through
        pic.put(x0 + x, y0 + y // 2, SPACE, 7, 0)
    block_shape(pic, bone, x0, y0, lambda x, row: BONE[band(x, row)], lambda x, row: BONE_EDGE[band(x, row)], (MEDIUM, 8))
    # the eyes glow
    for cx in (15, 35):
        for dx in (-1, 0, 1):
            pic.put(x0 + cx + dx, y0 + 15, 0xDC if dx else 0xDB, 12 if dx else 14, 0)
        pic.put(x0 + cx, y0 + 16, 0xDF, 4, 0)
    pic.centre(30, "l u r k e r s   w e l c o m e", 7, 0)
    pic.centre(31, "\u2500" * 12 + "  lamers are not  " + "\u2500" * 12, 4, 0)
    pic.text(2, 34, "for the door of the amber room", 8, 0)
    pic.text(67, 34, "nyx \u00b7 lcd '95", 8, 0)
    return pic
