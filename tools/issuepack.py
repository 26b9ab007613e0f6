#!/usr/bin/env python3
"""Packs the magazine's ARTICLE.DAT and PICS.DAT from readable sources, and
checks data files against the layout rules the reader depends on.

    tools/issuepack.py pack  [--src issue/src] [--out issue] [--strict]
    tools/issuepack.py check [--strict] FILE.DAT ...

Sources: a manifest (issue/src/manifest.txt) lists the records in order:

    article articles/intro.txt | Welcome aboard | vektor
    picture pictures/logo.ans  | the logo       | vektor

Article files are UTF-8 text, one screen row a line; {b}, {g} and {r} put the
blue, green and red colour codes in (each colours the rest of one word), and
{{ writes a literal "{". Picture files are CP437 ANSI, CR LF line ends.

Every broken rule is reported as FILE:LINE: error: ...; the exit code is 1 if
any error was found (and nothing is written), 0 otherwise. Warnings (titles and
bylines too long for the lists or the article header) become errors with
--strict.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from issue_format import (  # noqa: E402
    ARTICLE_FILE,
    PICTURE_FILE,
    BLUE_CODE,
    BYLINE_MARK,
    COLOUR_CODES,
    END_MARK,
    EOF_BYTE,
    ESC,
    FINAL_LETTERS,
    GREEN_CODE,
    HEADER_TITLE_BYTES,
    INDEX_CAPACITY,
    LIST_BYLINE_BYTES,
    LIST_TITLE_BYTES,
    MARKER_NAMES,
    MAX_LINE_BYTES,
    MAX_TEXT_LINES,
    MAX_VISIBLE_COLUMNS,
    CANVAS_ROWS,
    RED_CODE,
    TITLE_MARK,
    Problem,
    line_number_at,
    scan_ansi_body,
    split_lines,
    visible_width,
)

CRLF = b"\r\n"
COLOUR_NOTATION = {"b": BLUE_CODE, "g": GREEN_CODE, "r": RED_CODE}
MANIFEST_NAME = "manifest.txt"


class Report:
    """Collects problems; warnings count as errors when strict."""

    def __init__(self, strict=False):
        self.strict = strict
        self.problems = []

    def error(self, path, line, message):
        self.problems.append(Problem(path, line, message))

    def warn(self, path, line, message):
        self.problems.append(Problem(path, line, message, warning=not self.strict))

    @property
    def failed(self):
        return any(not p.warning for p in self.problems)


# ---------------------------------------------------------------- manifest


class Entry:
    def __init__(self, kind, path, title, byline, line):
        self.kind, self.path, self.title, self.byline, self.line = kind, path, title, byline, line


def read_manifest(path, report):
    """Manifest lines: KIND FILE | TITLE | BYLINE; '#' starts a comment line."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.rstrip("\r\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            fields = [p.strip() for p in text.split("|")]
            head = fields[0].split(None, 1)
            if len(fields) != 3 or len(head) != 2 or head[0] not in ("article", "picture"):
                report.error(path, number, "expected 'article|picture FILE | TITLE | BYLINE'")
                continue
            entries.append(Entry(head[0], head[1], fields[1], fields[2], number))
    return entries


# ---------------------------------------------------------------- encoding


def to_cp437(text, path, line, report, what):
    try:
        return text.encode("cp437")
    except UnicodeEncodeError as e:
        report.error(path, line, f"{what}: {text[e.start]!r} has no code page 437 character")
        return text.encode("cp437", errors="replace")


def encode_article_line(text, path, line, report):
    """UTF-8 source line to CP437 bytes with {b} {g} {r} turned into codes."""
    out = bytearray()
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "{":
            if text.startswith("{{", i):
                out += b"{"
                i += 2
                continue
            if text[i + 1 : i + 2] in COLOUR_NOTATION and text[i + 2 : i + 3] == "}":
                out.append(COLOUR_NOTATION[text[i + 1]])
                i += 3
                continue
        encoded = to_cp437(ch, path, line, report, "text")
        if encoded[0] in COLOUR_CODES:
            report.error(path, line, f"{ch!r} is a colour code byte in the data file; write {{b}}, {{g}} or {{r}}")
        elif encoded[0] < 32 or encoded[0] == 127:
            report.error(path, line, f"control character {ord(ch):#04x} in text")
        out += encoded
        i += 1
    return bytes(out)


def marker_line(marker, text, path, line, report, what):
    """A title or byline line: the marker byte and the text, checked."""
    data = to_cp437(text, path, line, report, what)
    if any(b < 32 or b == 127 for b in data):
        report.error(path, line, f"{what} holds a control character")
    if 1 + len(data) > MAX_LINE_BYTES:
        report.error(path, line, f"{what} line is {1 + len(data)} bytes with its marker; at most {MAX_LINE_BYTES}")
    return bytes([marker]) + data


def check_names(entry, manifest, report):
    title_bytes = 1 + len(entry.title)
    if not entry.title:
        report.error(manifest, entry.line, "empty title")
    if title_bytes > LIST_TITLE_BYTES:
        report.warn(manifest, entry.line, f"title of {title_bytes} bytes is cut in the lists (at most {LIST_TITLE_BYTES})")
    elif entry.kind == "article" and title_bytes > HEADER_TITLE_BYTES:
        report.warn(
            manifest,
            entry.line,
            f"title of {title_bytes} bytes runs under 'Author:' in the article header (at most {HEADER_TITLE_BYTES})",
        )
    if 1 + len(entry.byline) > LIST_BYLINE_BYTES:
        report.warn(
            manifest,
            entry.line,
            f"byline of {1 + len(entry.byline)} bytes covers the title in the lists (at most {LIST_BYLINE_BYTES})",
        )


# ---------------------------------------------------------------- records


def article_record(entry, source, manifest, report):
    out = bytearray()
    out += marker_line(TITLE_MARK, entry.title, manifest, entry.line, report, "title") + CRLF
    out += marker_line(BYLINE_MARK, entry.byline, manifest, entry.line, report, "byline") + CRLF
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    if text.endswith("\n"):
        text = text[:-1]
    rows = text.replace("\r\n", "\n").split("\n") if text else []
    if len(rows) > MAX_TEXT_LINES:
        report.error(source, MAX_TEXT_LINES + 1, f"{len(rows)} text lines; an article holds at most {MAX_TEXT_LINES}")
    for number, row in enumerate(rows, 1):
        if "\r" in row:
            report.error(source, number, "lone CR in text")
        data = encode_article_line(row, source, number, report)
        if data and data[0] in MARKER_NAMES:
            report.error(source, number, f"text line begins with {MARKER_NAMES[data[0]]} {data[0]:#04x}")
        if len(data) > MAX_LINE_BYTES:
            report.error(source, number, f"text line is {len(data)} bytes with its colour codes; at most {MAX_LINE_BYTES}")
        elif visible_width(data) > MAX_VISIBLE_COLUMNS:
            report.error(source, number, f"text line fills column 80 and wraps; at most {MAX_VISIBLE_COLUMNS} columns")
        out += data + CRLF
    out += bytes([END_MARK]) + CRLF + CRLF
    return bytes(out)


def check_picture_body(body, source, report):
    """The body as stored in its .ans file: every rule the picture reader and
    the index readers need it to keep."""
    for offset, byte in enumerate(body):
        if byte == END_MARK:
            report.error(source, line_number_at(body, offset), "byte 0xA1 (END_MARK) inside a picture body")
        elif byte == EOF_BYTE:
            report.error(source, line_number_at(body, offset), "byte 0x1A ends the file for every reader")
    lines, _ = split_lines(body.replace(bytes([EOF_BYTE]), b"?"))
    for line in lines:
        if line.data and line.data[0] in (TITLE_MARK, BYLINE_MARK):
            report.error(source, line.number, f"picture line begins with {MARKER_NAMES[line.data[0]]} {line.data[0]:#04x}")
        if line.ending == b"\r":
            report.error(source, line.number, "line ends with CR alone; use CR LF")
        if b"\n" in line.data:
            report.error(source, line.number, "LF without CR; use CR LF")
    problems, rows = scan_ansi_body(body)
    for offset, message in problems:
        report.error(source, line_number_at(body, offset), message)
    if rows >= CANVAS_ROWS:
        report.error(source, line_number_at(body, len(body)), f"picture reaches row {rows}; the canvas has rows 1 to {CANVAS_ROWS - 1}")


def picture_record(entry, source, manifest, report):
    out = bytearray()
    out += marker_line(TITLE_MARK, entry.title, manifest, entry.line, report, "title") + CRLF
    out += marker_line(BYLINE_MARK, entry.byline, manifest, entry.line, report, "byline") + CRLF
    out += CRLF  # the separator line the viewer skips
    with open(source, "rb") as f:
        body = f.read()
    check_picture_body(body, source, report)
    out += body + bytes([END_MARK]) + CRLF + CRLF
    return bytes(out)


def build_issue(src_dir, strict=False):
    """Returns (files as {name: bytes}, Report). Files are complete only when
    the report has not failed."""
    report = Report(strict)
    manifest = os.path.join(src_dir, MANIFEST_NAME)
    entries = read_manifest(manifest, report)
    files = {ARTICLE_FILE: bytearray(), PICTURE_FILE: bytearray()}
    counts = {"article": 0, "picture": 0}
    for entry in entries:
        counts[entry.kind] += 1
        if counts[entry.kind] > INDEX_CAPACITY:
            report.error(manifest, entry.line, f"{entry.kind} record {counts[entry.kind]}: a file holds at most {INDEX_CAPACITY}")
        check_names(entry, manifest, report)
        source = os.path.join(src_dir, entry.path)
        if not os.path.isfile(source):
            report.error(manifest, entry.line, f"no such file {entry.path}")
            continue
        if entry.kind == "article":
            files[ARTICLE_FILE] += article_record(entry, source, manifest, report)
        else:
            files[PICTURE_FILE] += picture_record(entry, source, manifest, report)
    if counts["article"] == 0:
        report.error(manifest, 1, "no article: the first one is the introduction")
    return {k: bytes(v) for k, v in files.items()}, report


# ---------------------------------------------------------------- checking data files


def check_dat(path, data, report):
    """Checks a packed data file the way the reader will read it. A file whose
    name holds "PICS" is checked as a picture file, any other as an article
    file."""
    lines, eof_at = split_lines(data)
    if eof_at is not None and data[eof_at + 1 :]:
        report.error(path, line_number_at(data, eof_at), "bytes after 0x1A: no reader ever sees them")
    is_pics = "PICS" in os.path.basename(path).upper()
    if is_pics:
        check_pics_dat(path, data[: eof_at if eof_at is not None else len(data)], report)
    else:
        check_article_dat(path, lines, report)


def check_article_dat(path, lines, report):
    records = 0
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.ending == b"\r":
            report.error(path, line.number, "line ends with CR alone; use CR LF")
        if not line.data or line.data[0] != TITLE_MARK:
            if line.data and line.data[0] == BYLINE_MARK:
                report.error(path, line.number, "byline line without a title line before it")
            i += 1
            continue
        records += 1
        if records > INDEX_CAPACITY:
            report.error(path, line.number, f"record {records}: a file holds at most {INDEX_CAPACITY}")
        if len(line.data) > MAX_LINE_BYTES:
            report.error(path, line.number, f"title line of {len(line.data)} bytes; at most {MAX_LINE_BYTES}")
        if i + 1 >= len(lines) or not lines[i + 1].data or lines[i + 1].data[0] != BYLINE_MARK:
            report.error(path, line.number, "title line not followed by a byline line")
            i += 1
            continue
        if lines[i + 1].ending == b"\r":
            report.error(path, lines[i + 1].number, "line ends with CR alone; use CR LF")
        if len(lines[i + 1].data) > MAX_LINE_BYTES:
            report.error(path, lines[i + 1].number, f"byline line of {len(lines[i + 1].data)} bytes; at most {MAX_LINE_BYTES}")
        i += 2
        text_lines = 0
        while i < len(lines) and not (lines[i].data[:1] == bytes([END_MARK])):
            text = lines[i]
            if text.data[:1] in (bytes([TITLE_MARK]), bytes([BYLINE_MARK])):
                report.error(path, text.number, f"text line begins with {MARKER_NAMES[text.data[0]]} {text.data[0]:#04x}")
            if text.ending == b"\r":
                report.error(path, text.number, "line ends with CR alone; use CR LF")
            text_lines += 1
            if text_lines == MAX_TEXT_LINES + 1:
                report.error(path, text.number, f"more than {MAX_TEXT_LINES} text lines in one article")
            if len(text.data) > MAX_LINE_BYTES:
                report.error(path, text.number, f"text line is {len(text.data)} bytes; at most {MAX_LINE_BYTES}")
            i += 1
        if i >= len(lines):
            report.error(path, line.number, "article without an end line")
        i += 1


def check_pics_dat(path, data, report):
    records = 0
    pos = 0
    number = 1

    def next_line(pos):
        cr = data.find(b"\r", pos)
        if cr < 0:
            return data[pos:], len(data), b""
        end = cr + 2 if data[cr + 1 : cr + 2] == b"\n" else cr + 1
        return data[pos:cr], end, data[cr:end]

    while pos < len(data):
        text, after, ending = next_line(pos)
        if ending == b"\r":
            report.error(path, number, "line ends with CR alone; use CR LF")
        if not text or text[0] != TITLE_MARK:
            if text[:1] == bytes([BYLINE_MARK]):
                report.error(path, number, "byline line without a title line before it")
            pos, number = after, number + 1
            continue
        records += 1
        title_number = number
        if records > INDEX_CAPACITY:
            report.error(path, number, f"record {records}: a file holds at most {INDEX_CAPACITY}")
        if len(text) > MAX_LINE_BYTES:
            report.error(path, number, f"picture title line of {len(text)} bytes is never found; at most {MAX_LINE_BYTES}")
        byline, after, _ = next_line(after)
        if byline[:1] != bytes([BYLINE_MARK]):
            report.error(path, number + 1, "title line not followed by a byline line")
        separator, body_start, _ = next_line(after)
        if separator[:1] in (bytes([TITLE_MARK]), bytes([BYLINE_MARK])):
            report.error(path, number + 2, "separator line begins with a marker")
        body_end = find_body_end(data, body_start)
        if body_end is None:
            report.error(path, title_number, "picture body without END_MARK")
            return
        body = data[body_start:body_end]
        base = number + 3
        for offset in range(len(body)):
            if body[offset] == 0x0D and offset + 2 <= len(body):
                nxt = offset + (2 if body[offset + 1 : offset + 2] == b"\n" else 1)
                if nxt < len(body) and body[nxt] in (TITLE_MARK, BYLINE_MARK):
                    report.error(path, base + line_number_at(body, nxt) - 1, f"picture line begins with {MARKER_NAMES[body[nxt]]}")
        if body[:1] in (bytes([TITLE_MARK]), bytes([BYLINE_MARK])):
            report.error(path, base, "picture body begins with a marker")
        _, rows = scan_ansi_body(body)
        if rows >= CANVAS_ROWS:
            report.error(path, title_number, f"picture reaches row {rows}; the canvas has rows 1 to {CANVAS_ROWS - 1}")
        # The next record's title line must begin a line of its own.
        _, after, _ = next_line(body_end)
        number = base + line_number_at(data[body_start:after], after - body_start) - 1
        pos = after


def find_body_end(data, start):
    """Offset of the END_MARK that ends a body, following the interpreter: an
    ESC swallows the byte after it, and inside a control sequence END_MARK is a
    parameter character."""
    i = start
    while i < len(data):
        b = data[i]
        if b == END_MARK:
            return i
        if b == ESC:
            if i + 1 < len(data) and data[i + 1] == END_MARK:
                return i + 1
            if i + 1 < len(data) and data[i + 1] == ord("["):
                i += 2
                while i < len(data) and data[i] not in FINAL_LETTERS:
                    i += 1
            else:
                i += 1
        i += 1
    return None


# ---------------------------------------------------------------- command line


def print_problems(report):
    for problem in report.problems:
        print(problem, file=sys.stderr)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(here)
    parser = argparse.ArgumentParser(description="Pack and check the magazine's data files.")
    sub = parser.add_subparsers(dest="command", required=True)
    pack = sub.add_parser("pack", help="build ARTICLE.DAT and PICS.DAT from the sources")
    pack.add_argument("--src", default=os.path.join(top, "issue", "src"))
    pack.add_argument("--out", default=os.path.join(top, "issue"))
    pack.add_argument("--strict", action="store_true", help="treat warnings as errors")
    check = sub.add_parser("check", help="check packed data files")
    check.add_argument("--strict", action="store_true")
    check.add_argument("files", nargs="+")
    args = parser.parse_args(argv)

    if args.command == "pack":
        files, report = build_issue(args.src, args.strict)
        print_problems(report)
        if report.failed:
            return 1
        for name, data in files.items():
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(data)
        return 0

    report = Report(args.strict)
    for path in args.files:
        with open(path, "rb") as f:
            check_dat(path, f.read(), report)
    print_problems(report)
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
