"""vektor's pictures: half-block pixels at twice the vertical resolution,
ordered dithering and shading ramps, scenes built up from sky to ground."""

import math

from ansi_art import (
    DARK,
    FULL,
    LEFT,
    LIGHT,
    LOWER,
    MEDIUM,
    SPACE,
    UPPER,
    WIDTH,
    Noise,
    Picture,
    Pixels,
    cp437,
)

# ---------------------------------------------------------------- logo

LOGO_FONT = {
    "l": ["##..", "##..", "##..", "##..", "##..", "####", "####"],
    "u": ["##.##", "##.##", "##.##", "##.##", "##.##", "#####", ".###."],
    "c": [".###", "####", "##..", "##..", "##..", "####", ".###"],
    "i": ["##", "##", "##", "##", "##", "##", "##"],
    "d": ["####.", "#####", "##.##", "##.##", "##.##", "#####", "####."],
    "a": [".###.", "#####", "##.##", "#####", "#####", "##.##", "##.##"],
    "w": ["##.##", "##.##", "##.##", "##.##", "#####", "#####", ".#.#."],
    "n": ["#..##", "##.##", "#####", "#####", "##.##", "##.##", "##.##"],
}
# Per font row: (character, foreground, background) of a letter cell.
LOGO_RAMP = [
    (FULL, 15, 0),
    (DARK, 14, 6),
    (FULL, 14, 0),
    (DARK, 12, 6),
    (FULL, 12, 0),
    (DARK, 12, 4),
    (MEDIUM, 13, 5),
]


def logo_width(word):
    return sum(2 * len(LOGO_FONT[letter][0]) + 1 for letter in word) - 1


def draw_logo_word(pic, word, x0, y0):
    """Block letters, two columns a font pixel, with a shadow cast down-right."""
    cells = set()
    x = x0
    for letter in word:
        glyph = LOGO_FONT[letter]
        for gy, line in enumerate(glyph):
            for gx, c in enumerate(line):
                if c == "#":
                    cells.add((x + 2 * gx, y0 + gy))
                    cells.add((x + 2 * gx + 1, y0 + gy))
        x += 2 * len(glyph[0]) + 1
    for cx, cy in sorted(cells):
        for sx, sy in ((cx + 1, cy + 1), (cx + 2, cy + 1)):
            if (sx, sy) not in cells:
                pic.put(sx, sy, LIGHT, 5, 0)
    for cx, cy in cells:
        ch, fg, bg = LOGO_RAMP[cy - y0]
        pic.put(cx, cy, ch, fg, bg)


def sunrise(px, cx, horizon, radius, stripes=True, aspect=1.2):
    """A half sun on the horizon, cut by widening dark bands near its foot."""
    for y in range(int(horizon - radius), horizon):
        for x in range(int(cx - radius * aspect) - 1, int(cx + radius * aspect) + 2):
            dx = (x + 0.5 - cx) / aspect
            dy = y + 0.5 - horizon
            if dx * dx + dy * dy > radius * radius:
                continue
            depth = (horizon - y) / radius  # 1 at the top, 0 at the horizon
            if stripes and depth < 0.5 and (horizon - y) % 4 < (1 if depth > 0.3 else 2):
                continue
            colour = 15 if depth > 0.8 else 14 if depth > 0.45 else 12
            px.set(x, y, colour)


def picture_logo():
    pic = Picture(25)
    # a night-to-dawn sky behind everything
    for y in range(25):
        for x in range(WIDTH):
            if y < 12:
                pic.put(x, y, SPACE, 7, 0)
            elif y < 16:
                pic.shade(x, y, 0, 1, (y - 11) + ((x + y) % 2 if y == 13 else 0))
            elif y < 19:
                pic.shade(x, y, 1, 5, 1 + (y - 16))
    stars = Noise(7)
    for _ in range(40):
        x, y = stars.below(WIDTH), stars.below(13)
        pic.put(x, y, [0xFA, 0xF9, ord("+"), ord("*")][stars.below(4)], [8, 7, 15, 3][stars.below(4)])
    px = Pixels(25)
    sunrise(px, 40, 39, 16, aspect=1.1)
    px.draw_into(pic)
    # the sea under the horizon, with the sun's reflection breaking into waves
    for y in range(20, 25):
        for x in range(WIDTH):
            pic.shade(x, y, 1, 9, 1 if (x * 3 + y * 7) % 11 < 2 else 0)
        half = 8 + 2 * (y - 20)
        for x in range(40 - half, 40 + half):
            if (x + y) % 3:
                pic.put(x, y, [0xC4, 0xCD, 0xF0][(x * y) % 3], 14 if (x + y) % 5 else 12, 1)
    for x in range(WIDTH):
        if pic.cells[19][x][0] == SPACE or pic.cells[19][x][2] != 0:
            pic.put(x, 19, LOWER, 1, pic.cells[19][x][2])
    draw_logo_word(pic, "lucidawn", (WIDTH - logo_width("lucidawn")) // 2, 2)
    pic.centre(0, "-= the text-mode e-magazine =-", 8)
    pic.centre(10, "issue one  \u00b7  volume one  \u00b7  1995", 7)
    pic.text(71, 24, "vektor", 9, 1)
    return pic


# ---------------------------------------------------------------- strata

# Edges laid out by hand on squared paper: each line is one edge, how far it
# sits below (+) or above (-) its ruled row, in quarter rows, every four
# columns across the screen. A band's steps and its boundary each take their
# own line, so no shade ends on a straight row.
EDGES = [
    "0 1 2 3 3 2 1 0 -1 -2 -2 -1 0 2 4 5 4 2 0 -1 -1",
    "2 2 1 0 -1 -1 0 1 3 4 4 3 1 0 -2 -3 -2 0 1 2 2",
    "-1 0 2 3 2 0 -2 -3 -2 0 1 1 0 -1 0 2 4 4 3 1 0",
    "3 4 3 1 0 0 1 2 1 -1 -3 -4 -3 -1 1 2 1 0 -1 0 1",
    "0 -2 -3 -2 0 2 3 3 2 1 1 2 3 2 0 -2 -2 -1 1 3 4",
    "1 1 0 -1 -1 0 2 4 5 4 2 0 -1 -2 -1 0 0 1 2 1 0",
    "-2 -1 1 2 2 1 -1 -2 -1 1 3 4 3 1 -1 -2 -3 -2 0 1 2",
]


def edge_offset(k, x):
    """Rows the k-th hand-laid edge sits off its line at column x."""
    points = [int(v) for v in EDGES[k % len(EDGES)].split()]
    pos = x / 4.0
    i = min(int(pos), len(points) - 2)
    frac = pos - i
    return (points[i] * (1 - frac) + points[i + 1] * frac) / 4.0


def strata(pic, y0, bands, rising=True, first_edge=0):
    """Bands of shading one under another, each a five-step ramp between its
    paper and its ink (toward the ink going down when rising, away from it
    otherwise). Every step and every boundary follows its own hand-laid edge,
    scaled down in thin bands so that steps keep their order."""
    starts, y = [], 0
    for rows, _, _ in bands:
        starts.append(y)
        y += rows
    edge = first_edge
    plan = []
    for i, (rows, dark, bright) in enumerate(bands):
        scale = min(1.0, rows / 12.0)
        plan.append((starts[i], rows, dark, bright, scale, edge))
        edge += 5
    for row in range(y):
        for x in range(WIDTH):
            band = plan[0]
            for p in plan[1:]:
                if row >= p[0] + p[4] * edge_offset(p[5], x):
                    band = p
            start, rows, dark, bright, scale, edge = band
            steps = sum(1 for j in range(1, 5)
                        if row >= start + rows * j / 5.0 + scale * edge_offset(edge + j, x))
            level = steps if rising else 4 - steps
            if dark == bright:
                level = 0
            pic.shade(x, y0 + row, dark, bright, level)
    return y0 + y


# ---------------------------------------------------------------- a lamp left on

# Sprites at half-block resolution, one letter a pixel: "." leaves what is
# under it, the rest are colours (k b g c r m n w for 0-7, K B G C R M Y W
# for 8-15).
PIXEL_COLOURS = {c: i for i, c in enumerate("kbgcrmnwKBGCRMYW")}

LAMP_HEAD = [
    "......KKKK......",
    "....KKwwwwKK....",
    "...KwwwwwwwwK...",
    "..KwwWWwwwwwwK..",
    ".KwwWWwwwwwwwwK.",
    "KKKKKKKKKKKKKKKK",
    "...YYYWWWWYYY...",
    ".....YYYYYY.....",
]
LAMP_BASE = [
    "....KKKKKKKKKK....",
    "..KwwWWwwwwwwwwK..",
    "KKwwwwwwwwwwwwwwKK",
    "KKKKKKKKKKKKKKKKKK",
]
MODEM = [
    "KKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KwwwwwwwwwwwwwwwwwwwwwwwwK",
    "KwwwwwwwwwwwwwwwwwwwwwwwwK",
    "kkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kkRkGkGkkkRkkGkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkk",
]
MUG_PIXELS = [
    ".WWWWWWW...",
    ".wwwwwwwKK.",
    ".wwwwwwwK.K",
    ".wwwwwwwK.K",
    ".wwwwwwwKK.",
    "..wwwwww...",
]
# The pool of light, edge by edge: for each row under the shade, the columns
# where the light starts and stops, laid out by hand so the cone is a little
# uneven, as light through a dented shade is.
CONE = [
    (8, 27, 35), (9, 26, 37), (10, 24, 38), (11, 23, 40), (12, 21, 41),
    (13, 20, 43), (14, 18, 45), (15, 17, 46), (16, 15, 48),
]
POOL = [(17, 12, 52), (18, 9, 56), (19, 11, 54), (20, 15, 49)]
# The arm, joint to joint, in pixels.
ARM = [(13, 31), (11, 22), (10, 12), (16, 7), (24, 6), (29, 9)]


def sprite_pixels(px, x0, y0, rows):
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c != ".":
                px.set(x0 + dx, y0 + dy, PIXEL_COLOURS[c])


def arm_pixels(px, joints, colour, lit):
    for (xa, ya), (xb, yb) in zip(joints, joints[1:]):
        steps = max(abs(xb - xa), abs(yb - ya))
        for i in range(steps + 1):
            x = round(xa + (xb - xa) * i / steps)
            y = round(ya + (yb - ya) * i / steps)
            px.set(x, y, lit)
            px.set(x + 1, y, colour)
    for x, y in joints[1:-1]:
        px.set(x, y, 15)


def picture_lamp():
    """The lamp on kettle's desk, the one the board is named after."""
    pic = Picture(25)
    # the wall, dark, and a window with the night in it
    for y in range(25):
        for x in range(WIDTH):
            pic.put(x, y, SPACE, 7, 0)
    for y in range(2, 12):
        for x in range(58, 76):
            frame = x in (58, 75) or y in (2, 11) or x == 66 or y == 6
            if frame:
                pic.put(x, y, FULL, 8, 0)
            else:
                pic.put(x, y, SPACE, 7, 1)
    for x, y, ch, fg in ((61, 4, 0xFA, 15), (64, 8, ord("."), 7), (69, 3, ord("*"), 15), (72, 9, 0xF9, 7),
                         (70, 8, 0xFA, 11), (60, 9, ord("."), 7), (73, 4, ord("."), 7)):
        pic.put(x, y, ch, fg, 1)
    pic.put(71, 4, ord(")"), 15, 1)
    # the cone: brightest on its axis, brown at its rim
    for row, left, right in CONE:
        mid = (left + right) / 2.0
        for x in range(left, right + 1):
            d = abs(x - mid) / ((right - left) / 2.0)
            if d > 0.85:
                pic.put(x, row, LIGHT, 6, 0)
            elif d > 0.45:
                pic.put(x, row, LIGHT, 14, 0)
            else:
                pic.put(x, row, MEDIUM, 14, 0)
    # the desk, and the pool of light on it
    for y in range(17, 25):
        for x in range(WIDTH):
            pic.put(x, y, SPACE, 7, 6 if y < 21 else 0)
            if y == 21:
                pic.put(x, y, UPPER, 8, 0)
            elif y > 21:
                pic.put(x, y, LIGHT, 6, 0) if (x + y) % 5 == 0 else None
    for row, left, right in POOL:
        mid = (left + right) / 2.0
        for x in range(left, right + 1):
            d = abs(x - mid) / ((right - left) / 2.0)
            pic.put(x, row, [DARK, MEDIUM, LIGHT][min(2, int(d * 3))], 14, 6)
    px = Pixels(25)
    arm_pixels(px, ARM, 8, 7)
    sprite_pixels(px, 21, 8, LAMP_HEAD)
    sprite_pixels(px, 2, 31, LAMP_BASE)
    sprite_pixels(px, 30, 28, MODEM)
    sprite_pixels(px, 60, 29, MUG_PIXELS)
    px.draw_into(pic)
    pic.text(2, 23, "a lamp left on", 15, 0)
    pic.text(17, 23, "- the lamp room, node 1, any hour you like", 8, 0)
    pic.text(66, 24, "vektor '95", 7, 0)
    return pic


# ---------------------------------------------------------------- first light (tall)

SKY_BANDS = [  # (rows, dark, bright): each band ramps from dark to bright
    (34, 0, 0),
    (18, 0, 1),
    (14, 1, 5),
    (12, 5, 4),
    (10, 4, 12),
    (8, 4, 14),
]


CLOUDS = [
    [
        "......mmmmmmmm.....mmmm......",
        "..mmmmmMMMMMMmmmmmmmMMmmmm...",
        "mmmMMMMMMMMMMMMMMMMMMMMMMMMmm",
        "...MMMMWWMMMMMMMMMWWMMMM.....",
    ],
    [
        ".........rrrrr...............",
        "....rrrrrrRRRrrrrrrrr.....rrrr...",
        "rrrrRRRRRRRRRRRRRRRRRRRRRRRRRRrr",
        "..rRRRRYYRRRRRRRRRRRRRYYRRRRr...",
    ],
    [
        "....rrrrrrr.........",
        "rrrrRRRRRRRrrrrrrrrrr..",
        ".rRRRRRRRRRRRRRRRRRRRRr",
    ],
    [
        "......rrrrrr......",
        "..rrrrRRRRRRrrrr..",
        "rrRRRRYYYYYYRRRRrr",
        "..RRYYYYYYYYYYRR..",
    ],
]


def picture_first_light():
    height = 160
    pic = Picture(height)
    noise = Noise(1995)
    horizon_row = strata(pic, 0, SKY_BANDS)
    # stars thinning out as the sky brightens
    for _ in range(220):
        sy = int((noise.next() ** 1.8) * 70)
        sx = noise.below(WIDTH)
        if pic.cells[sy][sx][0] == SPACE:
            pic.put(sx, sy, [0xFA, 0xF9, ord("."), ord("+"), ord("*"), 0xF8][noise.below(6)],
                    [15, 7, 8, 11, 7, 14][noise.below(6)])
    # a thin moon, high and to the right
    px = Pixels(height)
    px.disc(62, 14, 7, 15, aspect=1.0)
    px.disc(65, 12, 7, None, aspect=1.0)
    for yy in range(px.h):
        for xx in range(WIDTH):
            if px.get(xx, yy) == 15 and px.get(xx - 1, yy) is None:
                px.set(xx, yy, 7)
    px.draw_into(pic)
    pic.text(55, 12, "waning crescent", 8)
    # long clouds lit from below as the light arrives, each drawn pixel by
    # pixel: a dark back, a bright belly, ragged ends
    clouds = Pixels(height)
    for (cx, cy), shape in zip(((10, 120), (44, 132), (4, 148), (52, 158)), CLOUDS):
        sprite_pixels(clouds, cx, cy, shape)
    clouds.draw_into(pic)
    px = Pixels(height)
    sunrise(px, 40, 2 * horizon_row, 18)
    px.draw_into(pic)
    # the sea, with the sun's road in broken dashes widening toward us
    sea_rows = 46
    for k in range(sea_rows):
        yy = horizon_row + k
        depth = k / float(sea_rows)
        for x in range(WIDTH):
            level = 1 if noise.next() < 0.25 - depth * 0.15 else 0
            pic.shade(x, yy, 1, 9 if depth < 0.5 else 3, level)
            if noise.next() < 0.05:
                pic.put(x, yy, ord("~"), 9 if depth < 0.5 else 11, 1)
        half = 3 + int(k * 0.55)
        for x in range(40 - half, 40 + half):
            if noise.next() < 0.55 - depth * 0.3:
                pic.put(x, yy, [0xC4, 0xCD, 0xF0, 0xFA][noise.below(4)],
                        [14, 14, 12, 15][noise.below(4)] if depth < 0.6 else [12, 14, 6][noise.below(3)], 1)
    for x in range(WIDTH):
        pic.put(x, horizon_row, 0xC4 if abs(x - 40) > 19 else 0xCD, 12 if abs(x - 40) > 19 else 14, 1)
    # the beach, with a palm leaning into the frame
    beach = horizon_row + sea_rows
    for k in range(height - beach):
        yy = beach + k
        for x in range(WIDTH):
            wave = int(2 * math.sin(x / 7.0))
            if k == 0 and (x // 2) % 3 == 0:
                pic.put(x, yy, ord("~"), 15, 1)
            elif k + wave < 3:
                pic.shade(x, yy, 1, 6, 2 + (k + wave) // 2)
            else:
                pic.shade(x, yy, 6, 14, 1 if noise.next() < 0.2 else 0)
    trunk = [(16 + int(6 * math.sin(i / 14.0)), 118 + i) for i in range(0, beach - 118 + 8)]
    for x, yy in trunk:
        pic.put(x, yy, DARK, 6, pic.bg_at(x, yy))
        pic.put(x + 1, yy, MEDIUM if yy % 3 else 0xCD, 6, 4)
    top_x, top_y = trunk[0]
    # fronds at half-block resolution: a bright rib drooping under its own
    # weight, dark leaflets hanging from it
    fronds = Pixels(height)
    for angle, length in ((175, 30), (200, 24), (230, 16), (260, 10), (300, 12), (330, 22), (355, 30), (15, 26)):
        a = math.radians(angle)
        for i in range(length):
            t = i / float(length)
            fx = top_x + 0.5 + math.cos(a) * i
            fy = 2 * top_y + math.sin(a) * i * 0.8 + 14 * t * t
            for drop in range(1, 2 + int(3 * math.sin(t * math.pi))):
                fronds.set(int(fx), int(fy) + drop, 2)
            fronds.set(int(fx), int(fy), 10)
    for dx, dy in ((0, 1), (1, 2), (-1, 2), (1, 0)):
        fronds.set(top_x + dx, 2 * top_y + dy, 6)
    fronds.draw_into(pic)
    pic.text(50, height - 3, "first light", 15, 6)
    pic.text(62, height - 3, "\u00b7 vektor '95", 0, 6)
    return pic


# ---------------------------------------------------------------- the deep (tall)


def fish(pic, x, y, facing_right, colour, size):
    bodies = {1: ("><>", "<><"), 2: ("><(((\u00ba>", "<\u00ba)))><"), 3: ("><((((\u00b0>", "<\u00b0))))><")}
    right, left = bodies[size]
    pic.text(x, y, right if facing_right else left, colour, pic.bg_at(x, y))


def picture_deep():
    height = 180
    pic = Picture(height)
    noise = Noise(33)
    # above the surface: a strip of sky and the swell
    for y in range(6):
        for x in range(WIDTH):
            pic.shade(x, y, 1, 3, min(3, y))
    for x in range(WIDTH):
        crest = int(1.5 + 1.5 * math.sin(x / 4.0))
        for y in range(6, 9):
            if y - 6 >= crest:
                pic.put(x, y, SPACE, 7, 3)
            else:
                pic.put(x, y, LOWER, 11, 1 if y == 6 else 3)
    # the water column: cyan to blue to black, dithered with shading
    floor = strata(pic, 9, [(30, 3, 11), (40, 1, 3), (50, 0, 1), (40, 0, 0)], rising=False, first_edge=3)
    # shafts of light slanting down from the surface
    for sx in (8, 30, 55, 70):
        for k in range(60):
            x = sx + k // 3
            yy = 9 + k
            if pic.inside(x, yy) and noise.next() < 0.7:
                pic.put(x, yy, [LIGHT, MEDIUM][k < 25], 11 if k < 30 else 3, pic.bg_at(x, yy))
    # depth marks down the left edge
    for metres in range(10, 200, 10):
        yy = 9 + metres
        if yy < floor:
            pic.text(0, yy, f"\u2500 {metres}m", 8 if metres > 60 else 7, pic.bg_at(0, yy))
    # schools of fish near the light, lone ones deeper down
    for n in range(8):
        fish(pic, 20 + 4 * (n % 4) + n, 22 + 2 * (n // 4) + (n % 2), True, 14, 1)
    fish(pic, 52, 30, False, 12, 2)
    fish(pic, 60, 45, False, 14, 3)
    fish(pic, 12, 58, True, 13, 2)
    fish(pic, 44, 75, True, 10, 2)
    fish(pic, 66, 96, False, 9, 3)
    # a jellyfish drifting in the blue
    jelly = [".-^^^^-.", "(  \u00b0  \u00b0 )", " `-..-' ", "  ) ( (", " ( ) ) )", "  ( (  ", "   ) )"]
    pic.sprite(46, 62, jelly[:3], lambda ch: 13)  # the water shows through
    pic.sprite(46, 65, jelly[3:], lambda ch: 5)
    # bubbles rising from the floor
    for _ in range(60):
        bx = 30 + noise.below(8) + int(3 * math.sin(noise.next() * 6))
        by = 20 + noise.below(floor - 30)
        pic.put(bx, by, [ord("o"), 0xF8, 0xF9][noise.below(3)], 11 if by < 60 else 3, pic.bg_at(bx, by))
    # a whale passing overhead of the dark, grey on the blue, pale underneath
    whale = Pixels(height)
    for y in range(196, 232):
        for x in range(14, 62):
            t = (x - 14) / 48.0  # 0 at the tail, 1 at the snout
            if t < 0.8:
                half = 1.5 + 8 * math.sqrt(t / 0.8)
            else:
                half = 9.5 * math.sqrt(max(0.0, 1 - ((t - 0.8) / 0.2) ** 2))
            dy = y + 0.5 - 214
            if -half <= dy <= half * 0.75:
                whale.set(x, y, 7 if dy > half * 0.3 else 8)
    for k in range(8):  # the flukes, swept back from the tail stock
        for x in range(9 - k // 2, 16 - k // 2):
            whale.set(x, 212 - k, 8)
            whale.set(x, 215 + k, 8)
    for x in range(12, 16):  # and the stock between them
        whale.set(x, 213, 8)
        whale.set(x, 214, 8)
    whale.set(55, 211, 0)
    whale.draw_into(pic)
    # the light the dark makes for itself
    for _ in range(70):
        sx, sy = noise.below(WIDTH), 128 + noise.below(floor - 132)
        if pic.cells[sy][sx][0] == SPACE and pic.cells[sy][sx][2] == 0:
            pic.put(sx, sy, [0xF9, 0xFA, 0xFA, ord("*")][noise.below(4)], [11, 13, 10, 3][noise.below(4)], 0)
    # the dark zone: an anglerfish with its lure
    angler = [
        "        \u00f7\u00b7",
        "       /  *",
        "   ,--/---.__",
        " <(  o    ^^^>",
        "   `--.__.'",
    ]
    pic.sprite(54, 150, angler, lambda ch: 14 if ch == ord("*") else 8, 0)
    pic.text(48, 158, "it sees you.", 8, 0)
    # kelp swaying up from the floor
    for kx, tall in ((6, 40), (14, 28), (22, 46), (70, 36), (76, 24)):
        for k in range(tall):
            yy = floor - 1 - k
            x = kx + int(round(1.5 * math.sin(k / 4.0 + kx)))
            pic.put(x, yy, [ord("("), ord(")")][(k // 2) % 2], 2 if k > tall // 2 else 10, pic.bg_at(x, yy))
            if k % 5 == 2:
                pic.put(x + 1, yy, ord("~"), 2, pic.bg_at(x + 1, yy))
    # the sea floor, sand and stones, with a chest somebody lost
    for k in range(height - floor):
        yy = floor + k
        for x in range(WIDTH):
            ripple = int(1.2 * math.sin(x / 5.0 + 1))
            if k + ripple < 1:
                pic.put(x, yy, LOWER, 6, 0)
            else:
                pic.shade(x, yy, 0 if k < 4 else 6, 6 if k < 4 else 14, 1 + (noise.next() < 0.3))
    chest = [
        " _______________",
        "|\\\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\\",
        "| |   (o)     |",
        "| |  $  $ *   |",
        " \\|____________|",
    ]
    pic.sprite(36, floor - 5, chest, lambda ch: 14 if ch in b"$*o" else 6, 0)
    pic.text(56, height - 2, "the deep \u00b7 vektor", 8, 6)
    return pic


# ---------------------------------------------------------------- the terminal


BOARD_TITLE = "  THE LAMP ROOM  \u00b7  node 2  "
BBS_SCREEN = [
    ("ATDT 555-0143", 7),
    ("CONNECT 14400/ARQ/V42BIS", 15),
    ("", 7),
    ("\u2554" + "\u2550" * len(BOARD_TITLE) + "\u2557", 3),
    ("\u2551" + BOARD_TITLE + "\u2551", 11),
    ("\u255a" + "\u2550" * len(BOARD_TITLE) + "\u255d", 3),
    ("sysop kettle  \u00b7  co-sysop static", 8),
    ("art \u00b7 mods \u00b7 e-mags \u00b7 lucidawn hq", 2),
    ("", 7),
    ("your handle: _", 10),
]

# The keyboard, drawn key by key: each row of caps with its offset from the
# left edge of the case, so the rows stagger as on a real board.
KEY_ROWS = [
    (1, "` 1 2 3 4 5 6 7 8 9 0 - = <"),
    (2, "> Q W E R T Y U I O P [ ]"),
    (3, "= A S D F G H J K L ; ' \u2518"),
    (4, "^ Z X C V B N M , . / ^"),
]
MUG = [" ( (", "  ) )", ".___.", "|   |]", "|___|"]


def draw_keyboard(pic, x0, y0):
    """A keyboard seen from above and a little in front: a dark case rim,
    four staggered rows of light caps with shadowed gaps, a space bar, and
    the front edge of the case catching the light."""
    width = 58
    for x in range(x0, x0 + width):
        pic.put(x, y0, LOWER, 8, 6)
        pic.put(x, y0 + 6, UPPER, 8, 6)
    for k, (indent, keys) in enumerate(KEY_ROWS):
        y = y0 + 1 + k
        for x in range(x0, x0 + width):
            pic.put(x, y, SPACE, 7, 0)
        x = x0 + indent
        for label in keys.split(" "):
            pic.put(x, y, SPACE, 7, 7)
            pic.text(x + 1, y, label, 0, 7)
            pic.put(x + 2, y, 0xDD, 7, 0)  # right half dark: the gap's shadow
            x += 4
    y = y0 + 5
    for x in range(x0, x0 + width):
        pic.put(x, y, SPACE, 7, 0)
    for x in range(x0 + 14, x0 + 42):
        pic.put(x, y, SPACE, 7, 7)
    pic.put(x0 + 42, y, 0xDD, 7, 0)


def picture_terminal():
    pic = Picture(40)
    # the wall and the desk
    for y in range(40):
        for x in range(WIDTH):
            if y < 31:
                pic.shade(x, y, 0, 1, 1 if (x + 2 * y) % 7 == 0 else 0)
            else:
                pic.shade(x, y, 6, 14 if y == 31 else 6, 2 if y == 31 else (1 if (x * 5 + y) % 9 < 2 else 4))
    # casing of the monitor, lit from the upper left
    x0, y0, x1, y1 = 14, 2, 66, 27
    for y in range(y0, y1):
        for x in range(x0, x1):
            edge = x in (x0, x1 - 1) or y in (y0, y1 - 1)
            lit = x < (x0 + x1) // 2 and y < (y0 + y1) // 2
            pic.put(x, y, FULL if not edge else DARK, 7 if not edge else (15 if lit else 8), 7 if edge else 0)
    # the glass
    sx0, sy0, sx1, sy1 = 18, 4, 62, 21
    for y in range(sy0, sy1):
        for x in range(sx0, sx1):
            corner = (x in (sx0, sx1 - 1)) and (y in (sy0, sy1 - 1))
            pic.put(x, y, SPACE if not corner else FULL, 8 if corner else 7, 0)
    for k, (line, colour) in enumerate(BBS_SCREEN):
        indent = 0 if k < 2 else 2
        pic.text(sx0 + 2 + indent, sy0 + 2 + k, line, colour, 0)
    pic.put(sx0 + 4 + len("your handle: "), sy0 + 11, FULL, 10, 0)
    pic.put(sx1 - 3, sy0 + 1, LIGHT, 8, 0)
    pic.put(sx1 - 2, sy0 + 1, LIGHT, 7, 0)
    # the bezel below the glass: badge, power light
    pic.text(20, 23, "KORVEN 1428", 8, 7)
    pic.put(61, 23, 0xFE, 10, 7)
    pic.text(55, 23, "power", 8, 7)
    # the stand
    for y in range(27, 31):
        for x in range(34 - (y - 27) * 2, 46 + (y - 27) * 2):
            pic.put(x, y, FULL if y < 30 else UPPER, 8 if y < 30 else 8, 0 if y < 30 else 6)
    draw_keyboard(pic, 6, 32)
    pic.sprite(68, 32, MUG[:2], lambda ch: 7)
    pic.sprite(68, 34, MUG[2:], lambda ch: 15)
    pic.text(64, 39, "vektor '95", 0, 6)
    return pic


# ---------------------------------------------------------------- floppy


def picture_floppy():
    pic = Picture(32)
    for y in range(32):
        for x in range(WIDTH):
            pic.shade(x, y, 0, 5, 1 if (x * 7 + y * 13) % 23 == 0 else 0)
    x0, y0, x1, y1 = 20, 2, 60, 30
    for y in range(y0, y1):
        for x in range(x0, x1):
            if x == x1 - 1 and y == y0:
                continue  # the cut corner
            shade = DARK if x == x0 or y == y0 else FULL
            pic.put(x, y, shade, 1 if shade == FULL else 9, 0 if shade == FULL else 1)
    # drop shadow
    for y in range(y0 + 1, y1 + 1):
        pic.put(x1, y, LIGHT, 8, 0)
    for x in range(x0 + 1, x1 + 1):
        pic.put(x, y1, UPPER, 8, 0)
    # the metal shutter with its window
    for y in range(y0, y0 + 10):
        for x in range(28, 52):
            pic.put(x, y, MEDIUM if (x + y) % 2 else DARK, 7, 0 if x < 30 else 7)
    for y in range(y0 + 1, y0 + 8):
        for x in range(41, 46):
            pic.put(x, y, SPACE, 7, 0)
    pic.put(29, y0 + 3, FULL, 8)
    # the label, with handwriting
    for y in range(y0 + 12, y1 - 1):
        for x in range(x0 + 3, x1 - 3):
            pic.put(x, y, SPACE, 7, 7)
    for y in range(y0 + 13, y1 - 1, 2):
        for x in range(x0 + 5, x1 - 4):
            pic.put(x, y, 0xC4, 1, 7)
    for (x, y, text, colour) in (
        (x0 + 5, y0 + 13, "lucidawn #1", 4),
        (x0 + 5, y0 + 15, "art + music + words", 0),
        (x0 + 5, y0 + 17, "vol.1  \u00b7  1.44M", 0),
        (x0 + 5, y0 + 21, "DO NOT FORMAT!!", 4),
        (x0 + 21, y0 + 23, "- v.", 5),
    ):
        for i, ch in enumerate(cp437(text)):
            pic.put(x + i, y, ch, colour, 7)
    # write-protect hole and the hub's notch
    pic.put(x0 + 2, y1 - 3, FULL, 0, 0)
    pic.put(x0 + 2, y1 - 2, FULL, 0, 0)
    pic.put(x1 - 3, y0 + 1, SPACE, 7, 0)
    pic.centre(31, "save the scene", 13, 0)
    return pic
