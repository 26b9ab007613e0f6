"""The code map of docs/ARCHITECTURE.md names every source file of the tree
and nothing else: a file in its scope that the map lacks, or an entry for a
file that is gone, fails."""

import os
import re
import subprocess
import unittest

import tools_paths

MAP_FILE = os.path.join("docs", "ARCHITECTURE.md")
MAP_HEADING = "## Code map"
# One entry a line: "- `path` — what it is".
ENTRY = re.compile(r"^- `([^`]+)`")

# The scope the map states at its top.
SCOPE_SUFFIXES = (".cpp", ".h", ".in", ".py", ".js", ".mjs", ".sh", ".html", ".css")
SCOPE_NAMES = ("CMakeLists.txt",)
SCOPE_FILES = ("run", "test", ".ci/run")
SCOPE_FOLDERS = ("scripts/",)
# Never in scope: data and what the build and npm put into the tree.
OUTSIDE = ("issue/", "fuzz/seeds/", "fuzz/dicts/", "node_modules/", "docs/")


def in_scope(path):
    if path.startswith(OUTSIDE) or path.split("/", 1)[0].startswith("build"):
        return False
    return (path.endswith(SCOPE_SUFFIXES) or os.path.basename(path) in SCOPE_NAMES
            or path in SCOPE_FILES or path.startswith(SCOPE_FOLDERS))


def tree_files(top):
    """Every file of the tree as a path relative to top, with "/" between
    folders: git's tracked and not-ignored files where there is a checkout,
    else a walk that leaves out what git would."""
    try:
        listed = subprocess.run(
            ["git", "-C", top, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
            capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        listed = None
    if listed is not None:
        paths = {p.decode() for p in listed.split(b"\0") if p}
        # A file deleted but not yet committed is still in git's index.
        return {p for p in paths if os.path.isfile(os.path.join(top, p))}
    paths = set()
    for folder, subfolders, files in os.walk(top):
        relative = os.path.relpath(folder, top)
        if relative == ".":
            subfolders[:] = [s for s in subfolders
                             if s not in (".git", "node_modules", ".cache") and not s.startswith("build")]
        subfolders[:] = [s for s in subfolders if s != "__pycache__"]
        for name in files:
            path = name if relative == "." else os.path.join(relative, name)
            paths.add(path.replace(os.sep, "/"))
    return paths


def map_entries(text):
    """The paths the code map names, in order, from its heading to the end."""
    start = text.find(MAP_HEADING)
    if start < 0:
        raise AssertionError(f"{MAP_FILE} has no '{MAP_HEADING}' section")
    return [m.group(1) for m in map(ENTRY.match, text[start:].splitlines()) if m]


class CodeMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(tools_paths.TOP, MAP_FILE), encoding="utf-8") as f:
            cls.entries = map_entries(f.read())
        cls.tree = tree_files(tools_paths.TOP)

    def test_every_file_in_scope_is_on_the_map(self):
        missing = sorted(p for p in self.tree if in_scope(p) and p not in self.entries)
        self.assertEqual(missing, [], f"files missing from the code map of {MAP_FILE}")

    def test_every_entry_names_a_file_of_the_tree(self):
        gone = [p for p in self.entries if p not in self.tree]
        self.assertEqual(gone, [], f"code map entries of {MAP_FILE} for files that do not exist")

    def test_each_file_once(self):
        repeated = sorted({p for p in self.entries if self.entries.count(p) > 1})
        self.assertEqual(repeated, [])


class ScopeTest(unittest.TestCase):
    def test_scope(self):
        cases = [
            ("platform/pc.cpp", True),
            ("platform/vga/vga_font.h", True),
            ("platform/build_config.h.in", True),
            ("platform/web/index.html", True),
            ("tests/web/page.test.mjs", True),
            ("bench/measure_idle.sh", True),
            ("tools/CMakeLists.txt", True),
            ("scripts/check-layers", True),
            (".ci/run", True),
            ("run", True),
            ("issue/ARTICLE.DAT", False),
            ("fuzz/seeds/data_file/empty", False),
            ("screen/images/title.art", False),
            ("README.md", False),
            ("build/platform/build_config.h", False),
            ("build-web/site/page.js", False),
            ("node_modules/chiptune3/chiptune3.js", False),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(in_scope(path), expected)


if __name__ == "__main__":
    unittest.main()
