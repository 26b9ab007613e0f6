"""The committed issue keeps every layout rule, reads back as the reader will
see it, and is exactly what the tools make from its sources."""

import contextlib
import glob
import io
import os
import re
import unittest

import tools_paths
from dat_reader import load_index, read_article, read_picture
from picture_cells import cells_of_pictures

import draw_pictures
import issuepack

SRC = os.path.join(tools_paths.ISSUE, "src")


def read(name):
    with open(os.path.join(tools_paths.ISSUE, name), "rb") as f:
        return f.read()


class BundledIssue(unittest.TestCase):
    def test_sources_pack_without_a_problem(self):
        files, report = issuepack.build_issue(SRC, strict=True)
        self.assertEqual([str(p) for p in report.problems], [])

    def test_committed_data_files_are_what_the_packer_writes(self):
        files, _ = issuepack.build_issue(SRC, strict=True)
        for name, data in files.items():
            with self.subTest(name=name):
                self.assertEqual(read(name), data, f"{name} is stale: run tools/issuepack.py pack")

    def test_committed_pictures_are_what_the_drawing_program_draws(self):
        for name, data in draw_pictures.build_pictures().items():
            with self.subTest(name=name):
                with open(os.path.join(SRC, "pictures", name), "rb") as f:
                    self.assertEqual(f.read(), data, f"{name} is stale: run tools/draw_pictures.py")

    def test_data_files_pass_the_checker(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            code = issuepack.main(["check", "--strict", os.path.join(tools_paths.ISSUE, "ARTICLE.DAT"),
                                   os.path.join(tools_paths.ISSUE, "PICS.DAT")])
        self.assertEqual((code, err.getvalue()), (0, ""))

    def test_articles_read_back_whole(self):
        data = read("ARTICLE.DAT")
        index = load_index(data)
        self.assertEqual(len(index), 18)  # the article list is full
        self.assertGreaterEqual(len({byline for _, byline in index}), 5)
        lengths, words = [], 0
        for title, byline in index:
            with self.subTest(title=title):
                self.assertLessEqual(len(title), 38)  # fits the article header
                self.assertLessEqual(len(byline), 17)  # fits the list's byline area
                found = read_article(data, title)
                self.assertIsNotNone(found)
                self.assertEqual(found[0], byline)
                lengths.append(len(found[1]))
                words += sum(len(line.split()) for line in found[1])
        self.assertGreaterEqual(words, 12000)
        self.assertTrue(any(150 < n <= 250 for n in lengths), lengths)
        self.assertTrue(any(n < 10 for n in lengths), lengths)

    def test_pictures_cover_the_screen_and_stay_in_the_canvas(self):
        data = read("PICS.DAT")
        index = load_index(data)
        self.assertGreaterEqual(len(index), 6)
        drawn = cells_of_pictures(os.path.join(tools_paths.ISSUE, "PICS.DAT"))
        self.assertEqual(len(drawn), len(index))
        heights = []
        for (title, _), (cells, height) in zip(index, drawn):
            with self.subTest(title=title):
                body = read_picture(data, title)
                self.assertIsNotNone(body)
                # Every cell of the first screen is drawn or blanked by this
                # picture, so nothing of an earlier, taller one shows through.
                self.assertTrue(body.startswith(b"\x1b[0m\x1b[1;1H"))
                self.assertEqual(sum(1 for (c, r) in cells if r == 1 and cells[(c, r)][0]), 80)
                missing = [(c, r) for r in range(1, 26) for c in range(1, 81) if (c, r) not in cells]
                self.assertEqual(missing, [])
                self.assertLess(height, 400)
                # nothing is drawn below the last row a view reaches
                self.assertLessEqual(max(r for (c, r), cell in cells.items() if cell[0]), max(height - 1, 25))
                heights.append(height)
        self.assertGreaterEqual(sum(1 for h in heights if h > 101), 2, heights)

    def test_gallery_is_full_and_varied(self):
        index = load_index(read("PICS.DAT"))
        self.assertGreaterEqual(len(index), 12)
        self.assertLessEqual(len(index), 18)
        self.assertGreaterEqual(len({byline for _, byline in index}), 4)
        rows = [height - 1 for _, height in cells_of_pictures(os.path.join(tools_paths.ISSUE, "PICS.DAT"))]
        self.assertTrue(any(r >= 300 for r in rows), rows)  # a long scroller
        self.assertTrue(any(r < 25 for r in rows), rows)  # a small one


CODE = re.compile(r"\{([bgr])\}")
PUNCTUATION = tuple(".,;:!?)\"'")


def visible(line):
    return CODE.sub("", line).replace("{{", "{")


def article_sources():
    for path in sorted(glob.glob(os.path.join(SRC, "articles", "*.txt"))):
        with open(path, encoding="utf-8") as f:
            yield os.path.basename(path), f.read().split("\n")


class ArticleLayout(unittest.TestCase):
    """The slips a reader notices on the page: a ragged heading rule, a word
    alone on the last line of a paragraph, a colour that spills onto the
    punctuation after a name or breaks off at the end of a line."""

    def test_heading_rules_are_as_long_as_their_headings(self):
        for name, lines in article_sources():
            for i, line in enumerate(lines[1:], 1):
                rule = visible(line)
                if not re.fullmatch(r" +-{3,}", rule):
                    continue
                heading = visible(lines[i - 1]).rstrip()
                with self.subTest(article=name, line=i + 1):
                    self.assertEqual(len(heading) - len(heading.lstrip()), rule.index("-"))
                    self.assertEqual(len(heading), len(rule.rstrip()), heading)

    def test_no_paragraph_ends_on_a_lone_word(self):
        def body(line):
            return re.match(r"  [^ ]", visible(line)) is not None
        for name, lines in article_sources():
            for i, line in enumerate(lines[1:-1], 1):
                if body(line) and body(lines[i - 1]) and not lines[i + 1].strip():
                    with self.subTest(article=name, line=i + 1):
                        self.assertGreater(len(visible(line).split()), 1, line)

    def test_highlights_end_on_a_word_and_within_their_line(self):
        for name, lines in article_sources():
            for i, line in enumerate(lines):
                words = line.split(" ")
                for k, word in enumerate(words):
                    code = CODE.match(word)
                    if not code:
                        continue
                    run_goes_on = k + 1 < len(words) and words[k + 1].startswith(code.group(0))
                    if run_goes_on:
                        continue
                    with self.subTest(article=name, line=i + 1, word=word):
                        self.assertFalse(visible(word).endswith(PUNCTUATION))
                        # in running text (lists and quoted blocks colour
                        # each of their lines on purpose)
                        if k == len(words) - 1 and i + 1 < len(lines) and re.match(r"  [^ ]", lines[i + 1]):
                            self.assertFalse(lines[i + 1].lstrip().startswith(code.group(0)),
                                             "the highlighted phrase breaks across lines")


if __name__ == "__main__":
    unittest.main()
