"""The packer writes what the reader reads back, and refuses files that break
a layout rule, naming the file and line to mend."""

import contextlib
import io
import os
import shutil
import tempfile
import unittest

import tools_paths  # noqa: F401
from dat_reader import load_index, read_article, read_picture

import issuepack

PICTURE = b"\x1b[0m\x1b[1;1H\x1b[1;33;44mhello\r\n\x1b[0m\xdb\xb1\r\n"


class Source:
    """A throw-away issue/src with a manifest, articles and pictures."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="issuepack-")
        self.out = tempfile.mkdtemp(prefix="issuepack-out-")
        self.manifest = []

    def close(self):
        shutil.rmtree(self.dir)
        shutil.rmtree(self.out)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)
        return path

    def article(self, name, title, byline, text):
        self.write(name, text)
        self.manifest.append(f"article {name} | {title} | {byline}")

    def picture(self, name, title, byline, body):
        self.write(name, body)
        self.manifest.append(f"picture {name} | {title} | {byline}")

    def pack(self, *extra):
        self.write("manifest.txt", "# test issue\n" + "\n".join(self.manifest) + "\n")
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            code = issuepack.main(["pack", "--src", self.dir, "--out", self.out, *extra])
        return code, err.getvalue()

    def output(self, name):
        with open(os.path.join(self.out, name), "rb") as f:
            return f.read()


class PackerTest(unittest.TestCase):
    def setUp(self):
        self.src = Source()
        self.addCleanup(self.src.close)

    def small_issue(self):
        self.src.article("a/intro.txt", "hello there", "vektor", "first line\n\n{r}red {g}green {b}blue and more\n")
        self.src.article("a/two.txt", "second one", "someone", "only line\n")
        self.src.picture("p/one.ans", "a picture", "artist", PICTURE)
        self.src.picture("p/two.ans", "another", "artist2", b"\x1b[1;1Hx\r\n")

    def assertProblem(self, err, path, line, words):
        self.assertIn(f"{os.path.join(self.src.dir, path)}:{line}: error:", err)
        self.assertIn(words, err)


class RoundTrip(PackerTest):
    def test_index_reads_back_titles_and_bylines(self):
        self.small_issue()
        code, err = self.src.pack("--strict")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(
            load_index(self.src.output("ARTICLE.DAT")),
            [(b" hello there", b" vektor"), (b" second one", b" someone")],
        )
        self.assertEqual(load_index(self.src.output("PICS.DAT")), [(b" a picture", b" artist"), (b" another", b" artist2")])

    def test_article_text_comes_back_with_colour_codes(self):
        self.small_issue()
        self.src.pack()
        byline, lines = read_article(self.src.output("ARTICLE.DAT"), b" hello there")
        self.assertEqual(byline, b" vektor")
        self.assertEqual(lines, [b"first line", b"", b"\xacred \xabgreen \xaablue and more"])
        self.assertEqual(read_article(self.src.output("ARTICLE.DAT"), b" second one")[1], [b"only line"])

    def test_picture_body_comes_back_byte_for_byte(self):
        self.small_issue()
        self.src.pack()
        self.assertEqual(read_picture(self.src.output("PICS.DAT"), b" a picture"), PICTURE)
        self.assertEqual(read_picture(self.src.output("PICS.DAT"), b" another"), b"\x1b[1;1Hx\r\n")

    def test_utf8_becomes_code_page_437_and_braces_escape(self):
        self.src.article("a.txt", "caf\u00e9 \u2592", "me", "  \u2591\u2592\u2593\u2588 {{b} \u00fc\n")
        self.src.pack()
        data = self.src.output("ARTICLE.DAT")
        self.assertEqual(load_index(data), [(b" caf\x82 \xb1", b" me")])
        self.assertEqual(read_article(data, b" caf\x82 \xb1")[1], [b"  \xb0\xb1\xb2\xdb {b} \x81"])

    def test_every_line_ends_with_cr_lf(self):
        self.small_issue()
        self.src.pack()
        for name in ("ARTICLE.DAT", "PICS.DAT"):
            data = self.src.output(name)
            self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), name)
            self.assertNotIn(b"\x1a", data)


class LayoutRules(PackerTest):
    """Each case breaks one rule; the packer names the file and line and
    writes nothing."""

    def check(self, path, line, words):
        code, err = self.src.pack()
        self.assertEqual(code, 1, err)
        self.assertProblem(err, path, line, words)
        self.assertFalse(os.path.exists(os.path.join(self.src.out, "ARTICLE.DAT")))

    def test_text_line_beginning_with_a_title_mark(self):
        self.src.article("a.txt", "t", "b", "fine\n\u0192 is a title mark\n")
        self.check("a.txt", 2, "TITLE_MARK")

    def test_text_line_beginning_with_a_byline_mark(self):
        self.src.article("a.txt", "t", "b", "\u00e1 is a byline mark\n")
        self.check("a.txt", 1, "BYLINE_MARK")

    def test_text_line_beginning_with_an_end_mark(self):
        self.src.article("a.txt", "t", "b", "one\ntwo\n\u00ed would end the article\n")
        self.check("a.txt", 3, "END_MARK")

    def test_text_line_over_80_bytes_counting_colour_codes(self):
        self.src.article("a.txt", "t", "b", "ok\n{r}a {g}b {b}c " + "x" * 72 + "\n")
        self.check("a.txt", 2, "81 bytes")

    def test_text_line_that_would_fill_column_80(self):
        self.src.article("a.txt", "t", "b", "x" * 80 + "\n")
        self.check("a.txt", 1, "column 80")

    def test_more_than_250_text_lines(self):
        self.src.article("a.txt", "t", "b", "line\n" * 251)
        self.check("a.txt", 251, "at most 250")

    def test_literal_colour_code_character(self):
        self.src.article("a.txt", "t", "b", "half \u00bd a word\n")
        self.check("a.txt", 1, "colour code")

    def test_character_outside_code_page_437(self):
        self.src.article("a.txt", "t", "b", "ok\nsnow \u2603\n")
        self.check("a.txt", 2, "code page 437")

    def test_article_title_line_over_80_bytes(self):
        self.src.article("a.txt", "t" * 80, "b", "x\n")
        self.check("manifest.txt", 2, "81 bytes")

    def test_picture_title_line_over_80_bytes(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p" * 80, "b", PICTURE)
        self.check("manifest.txt", 3, "81 bytes")

    def test_more_than_18_records(self):
        for n in range(19):
            self.src.article(f"a{n}.txt", f"article {n}", "b", "x\n")
        self.check("manifest.txt", 20, "at most 18")

    def test_end_mark_inside_a_picture(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", PICTURE + b"caf\xa1\r\n")
        self.check("p.ans", 3, "END_MARK")

    def test_picture_line_beginning_with_a_marker(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", PICTURE + b"\xa0oops\r\n")
        self.check("p.ans", 3, "BYLINE_MARK")

    def test_picture_with_lf_line_ends(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", b"\x1b[1;1Hrow one\r\nrow two\nrow three\r\n")
        self.check("p.ans", 2, "LF without CR")

    def test_picture_with_a_file_end_byte(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", PICTURE + b"\x1aSAUCE00")
        self.check("p.ans", 3, "0x1A")

    def test_picture_with_a_sequence_the_reader_does_not_know(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", PICTURE + b"\x1b[?25l hidden\x1b[0m\r\n")
        self.check("p.ans", 3, "not a decimal number")

    def test_picture_deeper_than_the_canvas(self):
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", b"\x1b[1;1H" + b"x\r\n" * 400)
        self.check("p.ans", 401, "canvas")

    def test_picture_filling_the_canvas_to_its_last_row(self):
        # 399 rows and a line feed: the cursor ends on row 400, and the last
        # view shows rows 375 to 399.
        self.src.article("a.txt", "intro", "b", "x\n")
        self.src.picture("p.ans", "p", "b", b"\x1b[1;1H" + b"x\r\n" * 399)
        code, err = self.src.pack()
        self.assertEqual(code, 0, err)

    def test_missing_source_file(self):
        self.src.manifest.append("article nowhere.txt | t | b")
        self.check("manifest.txt", 2, "no such file")


class ScreenFit(PackerTest):
    def test_long_names_warn_and_fail_only_when_strict(self):
        self.src.article("a.txt", "a title too long for the article header", "a byline far too long", "x\n")
        code, err = self.src.pack()
        self.assertEqual(code, 0)
        self.assertIn("warning: title of 40 bytes", err)
        self.assertIn("warning: byline of 22 bytes", err)
        code, err = self.src.pack("--strict")
        self.assertEqual(code, 1)
        self.assertIn("manifest.txt:2: error: title of 40 bytes", err)


class CheckingDataFiles(unittest.TestCase):
    """The check command reads a packed file the way the reader does."""

    def check(self, name, data, strict=True):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, name)
            with open(path, "wb") as f:
                f.write(data)
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                code = issuepack.main(["check", path] + (["--strict"] if strict else []))
            return code, err.getvalue().replace(path, name)

    def test_well_formed_files_pass(self):
        self.assertEqual(self.check("ARTICLE.DAT", b"\x9ftitle\r\n\xa0me\r\ntext\r\n\xa1\r\n"), (0, ""))
        self.assertEqual(self.check("PICS.DAT", b"\x9fpic\r\n\xa0me\r\n\r\n\x1b[1;1Hx\r\n\xa1\r\n"), (0, ""))

    def test_broken_files_name_the_line(self):
        cases = [
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\r\nx\r\n\xa1\r\n\x1ajunk", "ARTICLE.DAT:5:", "after 0x1A"),
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\r\nok\r\n\x9fnot a title\r\n\xa1\r\n", "ARTICLE.DAT:4:", "TITLE_MARK"),
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\r\nok\r\n" + b"y" * 81 + b"\r\n\xa1\r\n", "ARTICLE.DAT:4:", "81 bytes"),
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\r\n" + b"l\r\n" * 251 + b"\xa1\r\n", "ARTICLE.DAT:253:", "250"),
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\r\nno end\r\n", "ARTICLE.DAT:1:", "without an end line"),
            ("ARTICLE.DAT", b"\x9ft\r\n\xa0b\rx\r\n\xa1\r\n", "ARTICLE.DAT:2:", "CR alone"),
            ("PICS.DAT", b"\x9fp\r\n\xa0b\r\n\r\n\x1b[1;1Hx\r\n", "PICS.DAT:1:", "without END_MARK"),
            ("PICS.DAT", b"\x9f" + b"p" * 80 + b"\r\n\xa0b\r\n\r\nx\xa1\r\n", "PICS.DAT:1:", "never found"),
            ("PICS.DAT", b"\x9fp\r\n\xa0b\r\n\r\nrow\r\n\xa0row\r\n\xa1\r\n", "PICS.DAT:5:", "BYLINE_MARK"),
        ]
        for name, data, where, words in cases:
            with self.subTest(where=where, words=words):
                code, err = self.check(name, data)
                self.assertEqual(code, 1, err)
                self.assertIn(where + " error:", err)
                self.assertIn(words, err)

    def test_more_than_18_records(self):
        data = b"".join(b"\x9fp%d\r\n\xa0b\r\n\r\nx\xa1\r\n" % n for n in range(19))
        code, err = self.check("PICS.DAT", data)
        self.assertEqual(code, 1)
        self.assertIn("PICS.DAT:73: error: record 19", err)


if __name__ == "__main__":
    unittest.main()
