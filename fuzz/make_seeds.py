#!/usr/bin/env python3
"""Writes the seeds of one fuzz target that come from files of their own: the
bundled issue's data files and pictures, and the shared corpus when present.

    make_seeds.py TARGET OUT_DIR [CORPUS_DIR]

Each seed is shaped as the target reads its input (see fuzz/targets/).
"""
import pathlib
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
ISSUE = TOP / "issue"
TITLE_MARK = 0x9F
MODULE_HEAD_BYTES = 1084
MOD_TAG_OFFSET = 1080


def records(path):
    """The records of a data file, each from its title line to the next."""
    data = path.read_bytes()
    starts = [i for i in range(len(data))
              if data[i] == TITLE_MARK and (i == 0 or data[i - 1] == 0x0A)]
    return [data[a:b] for a, b in zip(starts, starts[1:] + [len(data)])]


def index_title(record):
    """The title line as the index keeps it: marker replaced by a blank."""
    return b" " + record.split(b"\r", 1)[0][1:]


def picture_body(record):
    """A picture record without its title, artist and separator lines."""
    return record.split(b"\r\n", 3)[-1]


def seeds(target, corpus):
    articles = records(ISSUE / "ARTICLE.DAT")
    pictures = records(ISSUE / "PICS.DAT")
    if target == "data_file":
        for n, (maximum, recs) in enumerate([(80, articles), (255, pictures)]):
            for i, rec in enumerate(recs):
                # The record after another, so that the search passes one by.
                before = recs[i - 1] if i > 0 else b""
                yield f"issue_{n}_{i}", bytes([maximum]) + index_title(rec) + b"\n" + before + rec
    elif target == "title_index":
        yield "article_dat", (ISSUE / "ARTICLE.DAT").read_bytes()
        yield "pics_dat", (ISSUE / "PICS.DAT").read_bytes()
    elif target == "article_reader":
        for i, rec in enumerate(articles):
            yield f"article_{i}", index_title(rec) + b"\n" + rec
    elif target == "ansi_interpreter":
        for path in sorted((ISSUE / "src" / "pictures").glob("*.ans")):
            yield "issue_" + path.stem, path.read_bytes()
        for i, rec in enumerate(pictures):
            yield f"pics_dat_{i}", picture_body(rec)
        if corpus:
            for path in sorted((corpus / "ans").glob("*.ans")):
                yield "corpus_" + path.stem, path.read_bytes()
    elif target == "art_import":
        # A first byte of options (iCE, a width), then the file.
        for path in sorted((ISSUE / "src" / "pictures").glob("*.ans")):
            yield "issue_" + path.stem, b"\x00" + path.read_bytes()
        if corpus:
            for n, path in enumerate(sorted((corpus / "ans").glob("*.ans"))):
                yield "corpus_" + path.stem, bytes([n % 4]) + path.read_bytes()
    elif target == "module_format":
        heads = [p for p in sorted(ISSUE.glob("MUSIC_*.DAT"))]
        if corpus:
            heads += sorted((corpus / "mod").glob("*.mod"))
        for path in heads:
            yield "head_" + path.stem, path.read_bytes()[:MODULE_HEAD_BYTES]
        # Every tag the player is told about, on an empty head.
        for tag in [b"M.K.", b"M!K!", b"FLT4", b"FLT8", b"OCTA", b"OKTA", b"CD81", b"6CHN",
                    b"8CHN", b"10CH", b"32CH", b"TDZ1", b"TDZ3", b"TDZ9"]:
            head = bytearray(MODULE_HEAD_BYTES)
            head[MOD_TAG_OFFSET:] = tag
            yield "tag_" + tag.decode().replace("!", "x").replace(".", "_"), bytes(head)
        scrm = bytearray(64)
        scrm[44:48] = b"SCRM"
        yield "scrm", bytes(scrm)


def main():
    target, out = sys.argv[1], pathlib.Path(sys.argv[2])
    corpus = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else None
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds(target, corpus):
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
