"""Byte-level facts of the magazine's two data files, shared by the packer and
the checker: marker and colour bytes, line splitting as the reader does it,
and the small ANSI scanner that finds what the reader's interpreter would
choke on.

Standard library only; imported by tools/issuepack.py and the tests.
"""

from dataclasses import dataclass

ARTICLE_FILE = "ARTICLE.DAT"
PICTURE_FILE = "PICS.DAT"

TITLE_MARK = 0x9F
BYLINE_MARK = 0xA0
END_MARK = 0xA1
BLUE_CODE = 0xAA
GREEN_CODE = 0xAB
RED_CODE = 0xAC
EOF_BYTE = 0x1A
CR = 0x0D
LF = 0x0A
ESC = 0x1B

INDEX_CAPACITY = 18
MAX_TEXT_LINES = 250
MAX_LINE_BYTES = 80
# A line of 80 visible characters fills column 80 and the viewer's console
# wraps onto the next row, so readable text stops at column 79.
MAX_VISIBLE_COLUMNS = 79
CANVAS_ROWS = 400

# Where titles and bylines still look right on the reader's screens: the
# article header has room for a 38-byte title and the lists give the title 49
# columns and the byline the 17 blank columns before its right edge. Each
# stored text carries one leading blank, counted here.
HEADER_TITLE_BYTES = 38
LIST_TITLE_BYTES = 49
LIST_BYLINE_BYTES = 17

# The twelve bytes that end a control sequence in the reader's interpreter.
FINAL_LETTERS = b"ABCDHJKfhmsu"
MAX_SEQUENCE_PARAMS = 5

MARKER_NAMES = {TITLE_MARK: "TITLE_MARK", BYLINE_MARK: "BYLINE_MARK", END_MARK: "END_MARK"}
COLOUR_CODES = (BLUE_CODE, GREEN_CODE, RED_CODE)


@dataclass(frozen=True)
class Problem:
    """One broken rule, pointing at the file and 1-based line to mend."""

    path: str
    line: int
    message: str
    warning: bool = False

    def __str__(self):
        kind = "warning" if self.warning else "error"
        return f"{self.path}:{self.line}: {kind}: {self.message}"


@dataclass(frozen=True)
class Line:
    """A line as the reader sees it: its bytes and how it ended."""

    data: bytes
    number: int  # 1-based
    ending: bytes  # b"\r\n", b"\r", or b"" at the end of the data or at 0x1A


def split_lines(data):
    """Split bytes into lines the way the reader does: a line ends at CR, an LF
    right after that CR belongs to the line end, a lone LF is an ordinary byte,
    and 0x1A ends everything. Returns (lines, offset of the first 0x1A or None).
    """
    eof_at = data.find(bytes([EOF_BYTE]))
    visible = data if eof_at < 0 else data[:eof_at]
    lines = []
    start = 0
    number = 1
    while start < len(visible):
        cr = visible.find(b"\r", start)
        if cr < 0:
            lines.append(Line(visible[start:], number, b""))
            break
        if visible[cr + 1 : cr + 2] == b"\n":
            lines.append(Line(visible[start:cr], number, b"\r\n"))
            start = cr + 2
        else:
            lines.append(Line(visible[start:cr], number, b"\r"))
            start = cr + 1
        number += 1
    return lines, (None if eof_at < 0 else eof_at)


def line_number_at(data, offset):
    """1-based line (counted by CR, as the reader counts) holding byte offset."""
    return data.count(b"\r", 0, offset) + 1


def visible_width(text_line):
    """Screen columns an article line takes: colour codes take no cell."""
    return sum(1 for b in text_line if b not in COLOUR_CODES)


def scan_ansi_body(body):
    """Walks a picture body as the reader's interpreter would and returns
    (problems as (offset, message), rows used). Rows used is the lowest row
    the picture draws on or a view of it shows (the views end one row above
    the cursor's row when the body ends), counting from row 1 after the body's
    first cursor placement.
    """
    problems = []
    row = 0
    column = 0
    deepest = 0
    i = 0
    n = len(body)
    while i < n:
        b = body[i]
        if b == ESC:
            if i + 1 >= n or body[i + 1] != ord("["):
                problems.append((i, "ESC not followed by '[': the reader drops both bytes"))
                i += 2
                continue
            j = i + 2
            while j < n and body[j] not in FINAL_LETTERS and body[j] != ESC:
                j += 1
            if j >= n or body[j] == ESC:
                problems.append((i, "control sequence without one of the final letters ABCDHJKfhmsu"))
                i = j
                continue
            params = body[i + 2 : j].split(b";")
            final = body[j]
            if len(params) > MAX_SEQUENCE_PARAMS:
                problems.append((i, f"control sequence with more than {MAX_SEQUENCE_PARAMS} parameters"))
            bad = [p for p in params if p and not p.isdigit()]
            if bad:
                problems.append((i, f"control sequence parameter {bad[0]!r} is not a decimal number"))
            values = [int(p) if p.isdigit() else 0 for p in params]
            n_last = values[-1]
            if final in b"Hf":
                row = max(1, values[-2] if len(values) >= 2 else 0)
                column = n_last if 1 <= n_last <= 80 else 1
            elif final == ord("A"):
                row = max(1, row - (n_last or 1))
            elif final == ord("B"):
                row = max(1, row + (n_last or 1))
            elif final == ord("C"):
                column += n_last or 1
                if column > 80:
                    column = 1
            elif final == ord("D"):
                column = 1 if n_last > column else column - n_last
            elif final == ord("m"):
                for v in values:
                    if v not in (0, 1) and not 30 <= v <= 37 and not 40 <= v <= 47:
                        problems.append((i, f"colour code {v} has no effect in the reader"))
            i = j + 1
            continue
        if b == LF:
            row = max(1, row + 1)
            column = 1
        elif b != CR and row == 0:
            problems.append((i, "character drawn before the cursor was placed (start with ESC[1;1H)"))
            row = column = 1
        elif b != CR:
            deepest = max(deepest, row)
        i += 1
    return problems, max(deepest, row - 1)
