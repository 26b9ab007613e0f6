"""The data-file names and format constants that the tools share with the C++
reader have the same values on both sides: each is read from the reader's
source and compared with the tools' own."""

import os
import re
import unittest

import tools_paths

import issue_format
import make_tunes


def reader_source(path):
    with open(os.path.join(tools_paths.TOP, path), encoding="utf-8") as f:
        return f.read()


def reader_constant(path, name):
    """The value of `constexpr TYPE NAME = VALUE;` in a reader source: an
    integer, a string, or a tuple of strings for an array of them."""
    match = re.search(r"constexpr [^=;]*\b" + name + r"\b(\[\d*\])?\s*=\s*([^;]+);", reader_source(path))
    if match is None:
        raise AssertionError(f"{name} is not defined in {path}")
    value = match.group(2).strip()
    strings = re.findall(r'"([^"]*)"', value)
    if match.group(1):
        return tuple(strings)
    if strings:
        return strings[0]
    return int(value, 0)


# (reader source, reader name, tools value)
SHARED = [
    ("articles/data_file.h", "ARTICLE_FILE_NAME", issue_format.ARTICLE_FILE),
    ("articles/data_file.h", "PICTURE_FILE_NAME", issue_format.PICTURE_FILE),
    ("articles/data_file.h", "TITLE_MARK", issue_format.TITLE_MARK),
    ("articles/data_file.h", "BYLINE_MARK", issue_format.BYLINE_MARK),
    ("articles/data_file.h", "END_MARK", issue_format.END_MARK),
    ("articles/data_file.h", "BLUE_CODE", issue_format.BLUE_CODE),
    ("articles/data_file.h", "GREEN_CODE", issue_format.GREEN_CODE),
    ("articles/data_file.h", "RED_CODE", issue_format.RED_CODE),
    ("articles/data_file.h", "DATA_END_BYTE", issue_format.EOF_BYTE),
    ("articles/data_file.h", "ARTICLE_LINE_MAX", issue_format.MAX_LINE_BYTES),
    ("articles/title_index.h", "INDEX_CAPACITY", issue_format.INDEX_CAPACITY),
    ("articles/viewer_state.h", "MAX_TEXT_LINES", issue_format.MAX_TEXT_LINES),
    ("gallery/ansi_canvas.h", "CANVAS_ROWS", issue_format.CANVAS_ROWS),
    ("gallery/ansi_canvas.h", "PARAM_COUNT", issue_format.MAX_SEQUENCE_PARAMS),
    ("gallery/ansi_canvas.h", "ANSI_ESC", issue_format.ESC),
    ("music/music_menu.h", "TUNE_FILE_NAMES", make_tunes.TUNE_FILES),
]


class ReaderConstants(unittest.TestCase):
    def test_each_shared_constant_has_the_readers_value(self):
        for path, name, tools_value in SHARED:
            with self.subTest(name=name):
                self.assertEqual(reader_constant(path, name), tools_value)

    def test_the_final_letters_are_the_interpreters(self):
        source = reader_source("gallery/ansi_sequence.cpp")
        body = source[source.index("bool is_final_letter") :]
        body = body[: body.index("default:")]
        letters = "".join(re.findall(r"case '(.)':", body))
        self.assertEqual(sorted(letters.encode()), sorted(issue_format.FINAL_LETTERS))

    def test_a_missing_constant_is_reported(self):
        with self.assertRaises(AssertionError):
            reader_constant("articles/data_file.h", "NO_SUCH_CONSTANT")


if __name__ == "__main__":
    unittest.main()
