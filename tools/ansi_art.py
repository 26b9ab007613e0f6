"""A small text-mode drawing kit: an 80-column grid of CP437 cells in the 16
foreground and 8 background colours of the VGA text mode, half-block pixels
for double vertical resolution, shading ramps, and an encoder that writes the
grid as ANSI the magazine reader understands (SGR 0, 1, 30-37, 40-47, cursor
position, cursor forward, CR LF).

Colours are console numbers: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
5 magenta, 6 brown, 7 light grey, and 8-15 their bright forms.
"""

WIDTH = 80

FULL, UPPER, LOWER, LEFT, RIGHT = 0xDB, 0xDF, 0xDC, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
SPACE = 0x20
# How much of the foreground colour each shading character shows.
RAMP = [SPACE, LIGHT, MEDIUM, DARK, FULL]

CONSOLE_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
# Bytes a picture never holds: control bytes (the reader draws them as
# glyphs, other viewers act on them) and the byte that ends a picture body.
FORBIDDEN = set(range(32)) | {0x7F, 0xA1}


def cp437(text):
    return text.encode("cp437")


class Noise:
    """Seeded 32-bit LCG, so pictures come out identical everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / float(0x7FFFFFFF)

    def below(self, n):
        return int(self.next() * n) % n


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class Picture:
    """Cells are (byte, fg, bg); fg 0-15, bg 0-7."""

    def __init__(self, height):
        self.height = height
        self.cells = [[(SPACE, 7, 0) for _ in range(WIDTH)] for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < WIDTH and 0 <= y < self.height

    def put(self, x, y, ch, fg, bg=None):
        if not self.inside(x, y):
            return
        if bg is None:
            bg = self.cells[y][x][2]
        assert 0 <= fg <= 15 and 0 <= bg <= 7, (fg, bg)
        self.cells[y][x] = (ch, fg, bg)

    def text(self, x, y, s, fg, bg=None):
        for i, byte in enumerate(cp437(s)):
            self.put(x + i, y, byte, fg, bg)

    def sprite(self, x, y, lines, colour_of, bg=None):
        """Draws the non-blank characters of lines from (x, y), so that what
        lies under the gaps shows through; colour_of(byte) gives each one's
        foreground."""
        for k, line in enumerate(lines):
            for i, byte in enumerate(cp437(line)):
                if byte != SPACE:
                    self.put(x + i, y + k, byte, colour_of(byte), bg)

    def centre(self, y, s, fg, bg=None):
        self.text((WIDTH - len(s)) // 2, y, s, fg, bg)

    def fill(self, x0, y0, x1, y1, ch, fg, bg):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, ch, fg, bg)

    def shade(self, x, y, dark, bright, level):
        """level 0..4 along the ramp from dark (a background colour) to bright."""
        level = max(0, min(4, level))
        if level == 4 and bright < 8:
            self.put(x, y, SPACE, 7, bright)
        else:
            self.put(x, y, RAMP[level], bright, dark)

    def bg_at(self, x, y):
        return self.cells[y][x][2] if self.inside(x, y) else 0


class Pixels:
    """A 80 x 2h pixel layer drawn into a Picture with half blocks."""

    def __init__(self, height_rows):
        self.w = WIDTH
        self.h = 2 * height_rows
        self.p = [[None] * WIDTH for _ in range(self.h)]

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = colour

    def get(self, x, y):
        return self.p[y][x] if 0 <= x < self.w and 0 <= y < self.h else None

    def disc(self, cx, cy, r, colour, aspect=1.0):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r * aspect) - 1, int(cx + r * aspect) + 2):
                if ((x + 0.5 - cx) / aspect) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def dither(self, x, y, a, b, t):
        """Ordered dither between colours a and b, t from 0 (a) to 1 (b)."""
        self.set(x, y, b if t * 16 > BAYER4[y % 4][x % 4] + 0.5 else a)

    def draw_into(self, pic, row0=0):
        """Cells where either half is set take a half block; a bright colour
        needs the foreground, so the pair is ordered to fit."""
        for row in range(self.h // 2):
            for x in range(WIDTH):
                top, bottom = self.p[2 * row][x], self.p[2 * row + 1][x]
                if top is None and bottom is None:
                    continue
                y = row0 + row
                under = pic.bg_at(x, y)
                top = under if top is None else top
                bottom = under if bottom is None else bottom
                put_pair(pic, x, y, top, bottom)


def put_pair(pic, x, y, top, bottom):
    if top == bottom:
        if top < 8:
            pic.put(x, y, SPACE, 7, top)
        else:
            pic.put(x, y, FULL, top, 0)
    elif bottom < 8:
        pic.put(x, y, UPPER, top, bottom)
    elif top < 8:
        pic.put(x, y, LOWER, bottom, top)
    else:  # two bright colours cannot share a cell: the top one wins
        pic.put(x, y, FULL, top, 0)


# ---------------------------------------------------------------- encoder


def blank(cell):
    return cell[0] == SPACE and cell[2] == 0


SCREEN_ROWS = 25


def encode(pic):
    """ANSI bytes for a picture: reset, home, then each row with CR LF. Row 1
    is written in full, since only a line feed blanks a canvas row; later
    rows skip black runs with cursor-forward and drop trailing blanks. A
    picture shorter than the screen goes on with line feeds to the screen's
    last row, blanking what a taller picture left in the canvas there, and
    moves back up, so that its height stays its own."""
    out = bytearray(b"\x1b[0m\x1b[1;1H")
    state = {"fg": 7, "bg": 0, "bold": False}
    for y, row in enumerate(pic.cells):
        last = WIDTH if y == 0 else max((x + 1 for x in range(WIDTH) if not blank(row[x])), default=0)
        x = 0
        line_start = len(out)
        while x < last:
            if y > 0 and blank(row[x]):
                run = x
                while run < last and blank(row[run]):
                    run += 1
                if run - x >= 4:
                    out += b"\x1b[%dC" % (run - x)
                    x = run
                    continue
            ch, fg, bg = row[x]
            assert ch not in FORBIDDEN, (y, x, ch)
            sgr = attribute_change(state, None if ch == SPACE else fg, None if ch == FULL else bg)
            if len(out) == line_start and not sgr and ch in (0x9F, 0xA0):
                sgr = b"\x1b[m"  # a row must not begin with a record marker byte
            out += sgr
            out.append(ch)
            x += 1
        out += b"\r\n"
    below = SCREEN_ROWS - 1 - pic.height
    if below > 0:
        out += b"\r\n" * below + b"\x1b[%dA" % below
    out += b"\x1b[0m"
    return bytes(out)


def attribute_change(state, fg, bg):
    """The shortest SGR from the current state; None means either will do."""
    codes = []
    if fg is not None and fg < 8 and state["bold"]:
        codes.append(0)
        state.update(fg=7, bg=0, bold=False)
    if fg is not None and fg >= 8 and not state["bold"]:
        codes.append(1)
        state["bold"] = True
    if fg is not None and (fg & 7) != state["fg"]:
        codes.append(30 + CONSOLE_TO_ANSI[fg & 7])
        state["fg"] = fg & 7
    if bg is not None and bg != state["bg"]:
        codes.append(40 + CONSOLE_TO_ANSI[bg])
        state["bg"] = bg
    if not codes:
        return b""
    return b"\x1b[" + b";".join(b"%d" % c for c in codes) + b"m"
