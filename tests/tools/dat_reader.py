"""An independent reader of the magazine's data files for the tests, written
from the reader program's rules, not from the packer: lines end at CR (an LF
right after it belongs to the line end), 0x1A ends the file, the index keeps
each marker line with its marker replaced by a blank, and a picture body runs
to the END_MARK byte outside control sequences."""

TITLE_MARK, BYLINE_MARK, END_MARK = 0x9F, 0xA0, 0xA1
ESC = 0x1B
FINAL_LETTERS = b"ABCDHJKfhmsu"
INDEX_CAPACITY = 18


class DataFile:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def at_end(self):
        return self.pos >= len(self.data) or self.data[self.pos] == 0x1A

    def read_line(self, maximum):
        out = bytearray()
        while not self.at_end():
            b = self.data[self.pos]
            self.pos += 1
            if b == 0x0D:
                if self.pos < len(self.data) and self.data[self.pos] == 0x0A:
                    self.pos += 1
                break
            if len(out) < maximum:
                out.append(b)
        return bytes(out)

    def read_byte(self):
        if self.pos >= len(self.data):
            return 0x1A
        self.pos += 1
        return self.data[self.pos - 1]


def load_index(data):
    """[(title, byline)] for the listed slots, both as stored (leading blank)."""
    f = DataFile(data)
    titles, bylines = {}, {}
    slot = 1
    while True:
        line = f.read_line(255)
        if line[:1] == bytes([TITLE_MARK]) and slot <= INDEX_CAPACITY:
            titles[slot] = (b" " + line[1:])[:80]
        elif line[:1] == bytes([BYLINE_MARK]) and slot <= INDEX_CAPACITY:
            bylines[slot] = (b" " + line[1:])[:80]
            slot += 1
        if f.at_end():
            break
    entries = []
    for s in range(1, INDEX_CAPACITY + 1):
        if not titles.get(s):
            break
        entries.append((titles[s], bylines.get(s, b"")))
    return entries


def find(f, title, maximum):
    key = bytes([TITLE_MARK]) + title[1:]
    line = b""
    while line != key:
        if f.at_end():
            return False
        line = f.read_line(maximum)
    return True


def read_article(data, title):
    """(byline, text lines) of the article with that index title, or None."""
    f = DataFile(data)
    if not find(f, title, 80):
        return None
    byline, lines = b"", []
    while len(lines) < 250 and not f.at_end():
        line = f.read_line(80)
        if line[:1] == bytes([TITLE_MARK]):
            continue
        if line[:1] == bytes([BYLINE_MARK]):
            byline = b" " + line[1:]
            continue
        if line[:1] == bytes([END_MARK]):
            return byline, lines
        lines.append(line)
    return byline, lines


def read_picture(data, title):
    """The body bytes the interpreter would be handed, END_MARK excluded."""
    f = DataFile(data)
    if not find(f, title, 255):
        return None
    f.read_line(255)
    f.read_line(255)
    body = bytearray()
    while f.pos < len(f.data):
        b = f.read_byte()
        if b == END_MARK:
            return bytes(body)
        body.append(b)
        if b == ESC:
            nxt = f.read_byte()
            if nxt == END_MARK:
                return bytes(body[:-1])
            body.append(nxt)
            if nxt == ord("["):
                while f.pos < len(f.data):
                    c = f.read_byte()
                    body.append(c)
                    if c in FINAL_LETTERS:
                        break
    return None
