"""mirage's pictures: shading characters only. Forms are modelled as height
fields, lit, and every cell picks its step from long ramps of space, light,
medium, dark and full block over two colours, so that light falls off the
way it does on a screen at three in the morning."""

import math

from ansi_art import BAYER4, DARK, FULL, LIGHT, MEDIUM, SPACE, WIDTH, Noise, Picture

# A ramp from black up to white through blue and cyan: (char, fg, bg) steps.
GLOW = [
    (SPACE, 7, 0), (LIGHT, 1, 0), (MEDIUM, 1, 0), (DARK, 1, 0), (SPACE, 7, 1),
    (LIGHT, 3, 1), (MEDIUM, 3, 1), (DARK, 3, 1), (SPACE, 7, 3),
    (LIGHT, 11, 3), (MEDIUM, 11, 3), (DARK, 11, 3), (FULL, 11, 0),
    (DARK, 15, 3), (FULL, 15, 0),
]
# The same for the warm light of a desk lamp: black, red, brown, yellow.
WARM = [
    (SPACE, 7, 0), (LIGHT, 4, 0), (MEDIUM, 4, 0), (DARK, 4, 0), (SPACE, 7, 4),
    (LIGHT, 6, 4), (MEDIUM, 6, 4), (DARK, 6, 4), (SPACE, 7, 6),
    (LIGHT, 14, 6), (MEDIUM, 14, 6), (DARK, 14, 6), (FULL, 14, 0),
    (DARK, 15, 6), (FULL, 15, 0),
]
GREY = [
    (SPACE, 7, 0), (LIGHT, 8, 0), (MEDIUM, 8, 0), (DARK, 8, 0), (FULL, 8, 0),
    (MEDIUM, 7, 0), (DARK, 7, 0), (SPACE, 7, 7), (DARK, 15, 7), (FULL, 15, 0),
]


def ramp_cell(pic, x, y, ramp, value, dither=True):
    """value 0..1 along the ramp, with an ordered dither between steps."""
    steps = len(ramp) - 1
    v = value * steps
    if dither:
        v += (BAYER4[y % 4][x % 4] + 0.5) / 16.0 - 0.5
    k = max(0, min(steps, int(round(v))))
    ch, fg, bg = ramp[k]
    pic.put(x, y, ch, fg, bg)


def smax(a, b, k=8.0):
    """A smooth union of two heights, so that forms flow into each other."""
    if a is None:
        return b
    if b is None:
        return a
    m = max(a, b)
    return m + math.log(math.exp(k * (a - m)) + math.exp(k * (b - m))) / k


def ellipsoid(wx, wy, c):
    (ax, ay, az), (rx, ry, rz) = c
    t = 1.0 - ((wx - ax) / rx) ** 2 - ((wy - ay) / ry) ** 2
    return az + rz * math.sqrt(t) if t > 0 else None


def normalise(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


# ---------------------------------------------------------------- the sysop, 3 a.m.

# The sysop in profile, facing the screen on the left: for every row of the
# figure, the column where the face (or neck, or shoulder) begins and the
# column where the back of the head ends. Laid out by hand, brow, nose, lips
# and chin, the way a silhouette is cut with scissors.
PROFILE = {
    3: (47, 55), 4: (44, 58), 5: (42, 60), 6: (41, 61), 7: (40, 62),
    8: (40, 62), 9: (39, 63), 10: (40, 63), 11: (39, 63), 12: (37, 62),
    13: (36, 62), 14: (38, 61), 15: (39, 60), 16: (40, 60), 17: (39, 59),
    18: (41, 58), 19: (40, 57), 20: (42, 56), 21: (46, 55), 22: (47, 55),
    23: (47, 56), 24: (45, 60), 25: (40, 65), 26: (36, 69), 27: (34, 72),
    28: (32, 74), 29: (31, 76),
}
# Where the hair ends on each row, counted from the face's edge: nothing
# over the brow and below, a fringe over the forehead.
HAIR_FROM_EDGE = {3: 0, 4: 1, 5: 3, 6: 6, 7: 9, 8: 12}
EYE = (42, 10)
CUP = (51, 10, 55, 14)  # the headphone cup over the ear: columns and rows


def picture_sysop():
    rows = 31
    pic = Picture(rows)
    # the room: black, with the screen's light spilling to the right
    for y in range(rows):
        for x in range(WIDTH):
            spill = 29 <= x <= 34 and 6 + (x - 29) <= y <= 19 - (x - 29) // 2
            pic.put(x, y, LIGHT if spill else SPACE, 3 if x < 31 else 1, 0)
    # the monitor, seen from its side: case, then the glass facing us at an angle
    for y in range(4, 21):
        for x in range(3, 29):
            case = x in (3, 28) or y in (4, 20)
            if case:
                pic.put(x, y, DARK, 8, 0)
            elif x < 6:
                pic.put(x, y, MEDIUM, 8, 0)
            else:
                text_row = (y - 6) % 2 == 0 and y < 18 and 8 <= x < 8 + (11 + (y * 7) % 13)
                pic.put(x, y, MEDIUM if text_row else SPACE, 11, 3)
    for x in range(10, 22):
        pic.put(x, 21, FULL, 8, 0)
        pic.put(x, 22, DARK, 8, 0)
    for x in range(0, 32):
        pic.put(x, 23, DARK, 6, 0)
        pic.put(x, 24, MEDIUM, 4, 0)
    # the figure: lit from the screen on its face edge, from the lamp behind
    # on the back of its head, dark in between
    for y, (left, right) in PROFILE.items():
        hair = HAIR_FROM_EDGE.get(y, 99 if y < 3 else -1)
        for x in range(left, right + 1):
            d = x - left
            body = y >= 24
            if y <= 8 and d >= hair:
                ch, fg, bg = (MEDIUM, 8, 0) if d < hair + 4 else (LIGHT, 8, 0)
            elif y <= 16 and x >= right - 4 and not body:
                ch, fg, bg = (LIGHT, 1, 0)
            elif d == 0:
                ch, fg, bg = (FULL, 11, 0) if not body else (DARK, 3, 1)
            elif d == 1:
                ch, fg, bg = (DARK, 11, 3) if not body else (MEDIUM, 3, 1)
            elif d <= 3:
                ch, fg, bg = (MEDIUM, 3, 1) if not body else (LIGHT, 3, 1)
            elif d <= 6:
                ch, fg, bg = (LIGHT, 1, 0) if not body else (MEDIUM, 1, 0)
            else:
                ch, fg, bg = (SPACE, 7, 0) if not body else (LIGHT, 1, 0)
            if x == right and not body and 4 <= y <= 20:
                ch, fg, bg = (MEDIUM, 6, 0) if y % 3 else (LIGHT, 14, 6)
            pic.put(x, y, ch, fg, bg)
    # the eye, and the shadow the brow throws over it
    ex, ey = EYE
    pic.put(ex - 1, ey, SPACE, 7, 0)
    pic.put(ex, ey, MEDIUM, 15, 0)
    pic.put(ex + 1, ey, LIGHT, 3, 0)
    pic.put(ex - 2, ey - 1, FULL, 11, 0)
    pic.put(ex - 1, ey - 1, DARK, 11, 3)
    # the line of the lips
    pic.put(39, 16, LIGHT, 3, 0)
    # headphones: a band over the crown down to a cup on the ear
    x0, y0, x1, y1 = CUP
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x == x0
            pic.put(x, y, DARK if edge else MEDIUM, 7 if edge else 8, 0)
    for y, x in ((9, 52), (8, 52), (7, 52), (6, 52), (5, 53), (4, 53), (3, 53), (2, 52), (2, 51), (2, 54)):
        pic.put(x, y, FULL if y > 2 else DARK, 8, 0)
    pic.put(51, 3, DARK, 7, 0)
    pic.text(50, 1, "3 a.m., node 1 still ringing", 8, 0)
    pic.text(66, 30, "mirage \u00b7 '95", 8, 0)
    return pic


# ---------------------------------------------------------------- night shift (tall)

# Night sky over a city: black at the top, the city's own glow below.
DUSK = [
    (SPACE, 7, 0), (LIGHT, 1, 0), (MEDIUM, 1, 0), (DARK, 1, 0), (SPACE, 7, 1),
    (LIGHT, 5, 1), (MEDIUM, 5, 1), (DARK, 5, 1), (SPACE, 7, 5),
]
# Windows: lit rooms in lamp light, television blue, or dark.
LAMP = [(DARK, 14, 6), (MEDIUM, 14, 6), (FULL, 14, 0), (DARK, 6, 4)]
SCREEN = [(MEDIUM, 11, 3), (DARK, 11, 3), (LIGHT, 11, 3)]
DARK_WINDOW = [(LIGHT, 8, 0), (SPACE, 7, 0), (LIGHT, 1, 0)]


def sky(pic, top, bottom):
    for y in range(top, bottom):
        t = (y - top) / float(bottom - top)
        for x in range(WIDTH):
            ramp_cell(pic, x, y, DUSK, 0.8 * t ** 1.6)


def facade(pic, noise, x0, x1, top, bottom, lit_share, pattern):
    """A wall of windows. pattern: (window width, pier width, window rows,
    spandrel rows). The wall is lit a little from the left."""
    ww, pw, wr, sr = pattern
    for y in range(top, bottom):
        for x in range(x0, x1):
            side = (x - x0) / float(max(1, x1 - x0 - 1))
            pic.put(x, y, DARK if side < 0.5 else MEDIUM, 8, 0)
    for fy in range(top + 1, bottom - 1, wr + sr):
        mood = noise.next()  # whole floors go home early, or stay late
        share = 0.0 if mood < 0.2 else lit_share * 2.2 if mood > 0.9 else lit_share
        for fx in range(x0 + pw, x1 - ww, ww + pw):
            r = noise.next()
            if r < share * 0.8:
                cell = LAMP[noise.below(len(LAMP))]
            elif r < share:
                cell = SCREEN[noise.below(len(SCREEN))]
            else:
                cell = DARK_WINDOW[noise.below(len(DARK_WINDOW))]
            for y in range(fy, min(fy + wr, bottom - 1)):
                for x in range(fx, fx + ww):
                    pic.put(x, y, *cell)


def lit_room(pic, x0, x1, y0, y1, paper, lines):
    """A whole floor seen through one long window, with people in it."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            pic.put(x, y, SPACE, 7, paper)
    for dx, dy, text, fg in lines:
        pic.text(x0 + dx, y0 + dy, text, fg, paper)


def picture_night_shift():
    height = 330
    pic = Picture(height)
    noise = Noise(1231)
    street = 284
    sky(pic, 0, street)
    for _ in range(150):  # stars, fewer as the glow rises
        y = int(noise.next() ** 2 * 120)
        x = noise.below(WIDTH)
        star = [0xFA, 0xFA, 0xF9, ord("."), ord("+")][noise.below(5)]
        pic.put(x, y, star, [7, 8, 15, 7][noise.below(4)], pic.bg_at(x, y))
    # the moon, lit from the right
    for y in range(6, 16):
        for x in range(58, 76):
            dx, dy = (x + 0.5 - 67) / 9.0, (y + 0.5 - 11) / 5.0
            d = dx * dx + dy * dy
            if d <= 1:
                light = 0.35 + 0.65 * max(0.0, dx * 0.6 + math.sqrt(1 - d) * 0.8)
                crater = (x * 7 + y * 3) % 11 == 0
                ramp_cell(pic, x, y, GREY, light * (0.8 if crater else 1.0), dither=False)
    # the tower: spire, crown in setbacks, then the long shaft
    for y in range(10, 44):
        pic.put(40, y, 0xB3, 7 if y < 30 else 8, pic.bg_at(40, y))
    pic.put(40, 9, ord("*"), 12, pic.bg_at(40, 9))
    for x, y in ((39, 9), (41, 9), (40, 8), (40, 10)):
        pic.put(x, y, LIGHT, 4, pic.bg_at(x, y))
    pic.put(40, 9, ord("*"), 12, 0)
    for y in range(44, 52):  # the crown, floodlit from its setbacks
        half = 3 + (y - 44)
        for x in range(40 - half, 40 + half + 1):
            glow = 0.35 + 0.4 * (y - 44) / 8.0
            ramp_cell(pic, x, y, WARM, glow if x <= 40 else glow * 0.6)
    crowns = [(52, 62, 31, 49), (62, 72, 28, 52)]
    for y0, y1, x0, x1 in crowns:
        facade(pic, noise, x0, x1, y0, y1, 0.5, (1, 2, 1, 1))
        for x in range(x0, x1):  # floodlights along each setback
            pic.put(x, y0, 0xDF, 14 if x % 3 else 15, 0)
    facade(pic, noise, 26, 54, 72, street, 0.2, (2, 1, 1, 1))
    for y in range(72, street):  # the moon catches the tower's left edge
        pic.put(26, y, DARK, 7, 8 - 8)
    for ledge in (72, 132, 192, 252):  # a ledge every thirty floors
        for x in range(25, 55):
            pic.put(x, ledge, 0xDF, 7, pic.bg_at(x, ledge))
        pic.text(50, ledge + 1, "%d" % ((street - ledge) // 2), 8, 0)
    # the right-hand building, lower, with a sign on its roof
    facade(pic, noise, 58, 80, 118, street, 0.16, (3, 2, 2, 1))
    for x in range(57, 80):
        pic.put(x, 117, 0xDC, 7, pic.bg_at(x, 117))
    sign = "PHOSPHOR LIVE"
    for i in range(len(sign) + 4):
        for y in (108, 112):
            pic.put(60 + i, y, 0xCD, 5, 0)
    for y in range(109, 112):
        pic.put(60, y, 0xBA, 5, 0)
        pic.put(60 + len(sign) + 3, y, 0xBA, 5, 0)
        for x in range(61, 60 + len(sign) + 3):
            pic.put(x, y, SPACE, 7, 0)
    pic.text(62, 110, sign, 13, 0)
    for x in (63, 71):
        for y in range(113, 117):
            pic.put(x, y, 0xB3, 8, pic.bg_at(x, y))
    # the left-hand building, lower still, a water tank on its roof
    facade(pic, noise, 0, 22, 176, street, 0.2, (2, 2, 1, 2))
    for x in range(0, 23):
        pic.put(x, 175, 0xDC, 7, pic.bg_at(x, 175))
    for y in range(164, 172):
        for x in range(6, 16):
            pic.put(x, y, [DARK, MEDIUM][x > 11], 6, 0)
    for x in range(5, 17):
        pic.put(x, 163, 0xDC, 6, pic.bg_at(x, 163))
    for x in (7, 14):
        for y in range(172, 175):
            pic.put(x, y, 0xB3, 8, pic.bg_at(x, y))
    # floors of the tower where somebody is still up
    lit_room(pic, 27, 53, 88, 91, 5, [
        (2, 0, "*  o   o/  \\o   o  +", 14),
        (2, 1, "  /|\\ /|   |\\ /|\\", 0),
        (2, 2, "  / \\ / \\  / \\ / \\  *", 0),
    ])
    pic.text(8, 89, "the party on 98 \u2500\u2500\u2524", 13, 0)
    lit_room(pic, 27, 53, 150, 153, 3, [
        (3, 0, "\u250c\u2500\u2500\u2510  o", 11),
        (3, 1, "\u2502>_\u2502 /|", 15),
        (3, 2, "\u2514\u2500\u2500\u2518 _/\\_   node 1", 0),
    ])
    pic.text(8, 151, "the sysop on 67 \u2500\u2500\u2524", 11, 0)
    lit_room(pic, 27, 53, 213, 216, 6, [
        (2, 0, " /\\_/\\", 0),
        (2, 1, "( -.- ) zz    a cat", 0),
        (2, 2, " > ^ <        on 35", 0),
    ])
    # a window cleaner's cradle, out too late
    for y in range(98, 126):
        pic.put(30, y, 0xB3, 7, pic.bg_at(30, y))
        pic.put(41, y, 0xB3, 7, pic.bg_at(41, y))
    pic.text(29, 126, "\u2552\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2555", 7, 0)
    pic.text(29, 127, "\u2502  o/       \u2502", 7, 0)
    pic.text(29, 128, "\u2558\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u255b", 7, 0)
    # street level: shop fronts and their signs
    for y in range(street - 8, street):
        for x in range(WIDTH):
            pic.put(x, y, DARK, 8, 0)
    lit_room(pic, 2, 20, street - 6, street - 1, 4, [(2, 1, "open  24h", 12), (2, 3, "~ coffee ~", 14)])
    lit_room(pic, 30, 50, street - 6, street, 6, [(4, 1, "L O B B Y", 14), (9, 3, "\u2551", 0), (10, 3, "\u2551", 0)])
    lit_room(pic, 60, 78, street - 6, street - 1, 3, [(2, 1, "E A T", 15), (2, 3, "diner", 11)])
    # the pavement and the road, a lamp post and a taxi
    for x in range(WIDTH):
        pic.put(x, street, 0xDF, 7, 8 - 8)
        if x % 8 < 4:
            pic.put(x, street + 5, 0xC4, 14, 0)
    for x in range(WIDTH):  # the road: tarmac with a little grain
        for y in range(street + 1, street + 9):
            if noise.next() < 0.15:
                pic.put(x, y, LIGHT, 8, 0)
    for y in range(street - 9, street):  # a street lamp between the shops
        pic.put(25, y, 0xB3, 7, pic.bg_at(25, y))
    pic.text(24, street - 10, "\u2584\u2588\u2584", 14, 0)
    for k in range(1, 9):
        for x in range(25 - k // 2 - 1, 25 + k // 2 + 2):
            if x != 25 and pic.cells[street - 10 + k][x][0] == DARK:
                pic.put(x, street - 10 + k, LIGHT if k > 3 else MEDIUM, 14, 0)
    taxi = [
        "     \u2584\u2588\u2588\u2588\u2588\u2588\u2588\u2584",
        "  \u2584\u2588\u2588\u2590 TAXI \u258c\u2588\u2588\u2584",
        " \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588",
        "  \u2580(@)\u2580\u2580\u2580\u2580\u2580\u2580\u2580(@)\u2580",
    ]
    for k, line in enumerate(taxi):
        for i, ch in enumerate(line):
            if ch != " ":
                pic.text(46 + i, street + 3 + k, ch, 0 if ch in "TAXI" else 8 if ch in "(@)" else 14, 6 if ch in "TAXI " else 0)
    pic.put(46, street + 5, 0xDB, 12, 0)
    pic.put(63, street + 5, 0xDB, 15, 0)
    # under the street: pipes, the last train, the rock
    ground = street + 9
    for y in range(ground, height):
        for x in range(WIDTH):
            grain = noise.next()
            pic.put(x, y, LIGHT if grain < 0.6 else MEDIUM if grain < 0.9 else DARK, 6, 0)
    for y, colour in ((ground + 2, 7), (ground + 4, 8)):
        for x in range(WIDTH):
            pic.put(x, y, 0xCD, colour, 0)
    tunnel = ground + 8
    for y in range(tunnel, tunnel + 9):
        for x in range(2, 78):
            pic.put(x, y, SPACE, 7, 0)
    for x in range(2, 78):
        pic.put(x, tunnel, 0xDC, 8, 0)
        pic.put(x, tunnel + 8, 0xC4, 7, 0)
    for x in range(6, 70):
        for y in range(tunnel + 2, tunnel + 7):
            edge = y in (tunnel + 2, tunnel + 6)
            window = y in (tunnel + 3, tunnel + 4) and (x - 6) % 8 in (2, 3, 4, 5)
            if window:
                pic.put(x, y, MEDIUM if x % 3 else DARK, 14, 6)
            else:
                pic.put(x, y, 0xDF if edge and y == tunnel + 6 else FULL, 7 if not edge else 8, 0)
    pic.text(8, tunnel + 5, "line 3 \u00b7 last train 01:12", 1, 7)
    for y in range(tunnel + 12, height):
        for x in range(WIDTH):
            grain = noise.next()
            pic.put(x, y, SPACE if grain < 0.3 else LIGHT if grain < 0.8 else MEDIUM, 8, 0)
    pic.text(6, height - 6, "n i g h t   s h i f t", 15, 0)
    pic.text(6, height - 4, "a city, three hundred and thirty rows of it, after hours.", 7, 0)
    pic.text(58, height - 2, "mirage \u00b7 lcd '95", 8, 0)
    return pic


# ---------------------------------------------------------------- the cat

CAT = [
    ((0.0, 0.0, 0.0), (1.0, 0.9, 0.8)),         # head
    ((-0.45, 0.25, 0.3), (0.5, 0.4, 0.5)),      # cheeks
    ((0.45, 0.25, 0.3), (0.5, 0.4, 0.5)),
    ((-0.16, 0.36, 0.6), (0.22, 0.17, 0.2)),    # the two lobes of the muzzle
    ((0.16, 0.36, 0.6), (0.22, 0.17, 0.2)),
    ((0.0, 0.5, 0.5), (0.16, 0.1, 0.18)),       # chin
    ((0.0, 0.19, 0.72), (0.1, 0.07, 0.1)),      # nose
    ((0.0, 1.6, -0.5), (1.25, 1.1, 1.0)),       # shoulders
]
CAT_EYES = [(-0.38, -0.1), (0.38, -0.1)]


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def cat_height(wx, wy):
    z = None
    for part in CAT:
        z = smax(z, ellipsoid(wx, wy, part))
    for s in (-1, 1):  # the ears: low pyramids, their ridge toward the tip
        a, b, c = (s * 0.92, -0.3), (s * 0.22, -0.7), (s * 0.8, -1.3)
        if in_triangle(wx, wy, a, b, c):
            ridge = 1.0 - abs(wx - s * 0.62) / 0.45
            z = smax(z, 0.15 + 0.3 * max(0.0, ridge), 12.0)
    if z is not None:
        for ex, ey in CAT_EYES:
            d = ((wx - ex) / 0.26) ** 2 + ((wy - ey) / 0.16) ** 2
            if d < 1:
                z -= 0.08 * (1 - d)
    return z


def picture_cat():
    rows = 40
    pic = Picture(rows)
    cx, cy, scale = 40.0, 17.0, 17.0
    aspect = 16.0 / 9.0
    lamp = normalise((0.55, -0.55, 0.63))  # a lamp above and to the right
    eps = 0.02
    for y in range(rows):
        for x in range(WIDTH):
            wx, wy = (x + 0.5 - cx) / scale, (y + 0.5 - cy) * aspect / scale
            z = cat_height(wx, wy)
            if z is None:
                # the lamp's glow on the wall behind, faint, top right
                glow = max(0.0, 0.1 - math.hypot((x - 70) / 2.5, y - 2) / 60.0)
                ramp_cell(pic, x, y, WARM, glow)
                continue
            zx = (cat_height(wx + eps, wy) or z) - (cat_height(wx - eps, wy) or z)
            zy = (cat_height(wx, wy + eps) or z) - (cat_height(wx, wy - eps) or z)
            n = normalise((-zx / (2 * eps), -zy / (2 * eps), 1.0))
            lit = max(0.0, sum(a * b for a, b in zip(n, lamp)))
            # a ginger tabby: stripes down the forehead and round the cheeks
            stripe = wy < -0.25 and abs(wx) < 0.5 and math.sin(wx * 22) > 0.45
            stripe = stripe or (abs(wx) > 0.55 and wy < 0.6 and math.sin(wy * 14 + abs(wx) * 6) > 0.6)
            white = 0.28 < wy < 0.62 and abs(wx) < 0.32 or wy > 1.05 and abs(wx) < 0.42
            albedo = 0.55 if stripe else 1.0 if white else 0.8
            ramp = GREY if white else WARM
            ramp_cell(pic, x, y, ramp, (0.25 if white else 0.08) + 0.9 * albedo * lit ** 1.1)
    # the eyes: green, a slit of pupil, a glint of the lamp
    for ex, ey in CAT_EYES:
        ecx, ecy = int(round(cx + ex * scale)), int(round(cy + ey * scale / aspect))
        for dx in range(-3, 4):
            edge = abs(dx) == 3
            pic.put(ecx + dx, ecy, 0xDB if not edge else 0xDE if dx < 0 else 0xDD, 10 if dx < 1 else 2, 0)
        pic.put(ecx, ecy, 0xBA, 0, 2)
        pic.put(ecx + 1, ecy, 0xF9, 15, 2)
        for dx in range(-2, 3):
            pic.put(ecx + dx, ecy - 1, 0xDC, 8, pic.bg_at(ecx + dx, ecy - 1))
    # nose, mouth and whiskers
    nx, ny = int(round(cx)), int(round(cy + 0.2 * scale / aspect))
    pic.put(nx - 1, ny, 0xDF, 13, 5)
    pic.put(nx, ny, 0xDF, 13, 5)
    pic.put(nx - 2, ny, 0xDC, 5, pic.bg_at(nx - 2, ny))
    pic.put(nx + 1, ny, 0xDC, 5, pic.bg_at(nx + 1, ny))
    pic.put(nx - 1, ny + 1, ord(")"), 8, pic.bg_at(nx - 1, ny + 1))
    pic.put(nx, ny + 1, ord("("), 8, pic.bg_at(nx, ny + 1))
    for side in (-1, 1):
        for k, dy in enumerate((1, 2, 3)):
            for i in range(9):
                x = nx + side * (10 + i) - (1 if side < 0 else 0)
                y = ny + dy + (i * (k - 1)) // 6
                pic.put(x, y, 0xC4 if k != 1 else ord("-"), 15 if i < 4 else 7, pic.bg_at(x, y))
    pic.text(2, 1, "ginger, 4 a.m.:", 6, 0)
    pic.text(2, 2, "the only one still awake with me", 6, 0)
    pic.text(66, rows - 1, "mirage \u00b7 '95", 8, 0)
    return pic
