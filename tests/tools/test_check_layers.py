"""scripts/check-layers on a copy of the source tree: the tree as it is passes,
and one include against each rule fails, naming its file and line."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import tools_paths

CHECK_LAYERS = os.path.join(tools_paths.TOP, "scripts", "check-layers")
CHECKED = ("platform", "screen", "articles", "gallery", "music", "shell")

# (rule, file, the include added as its last line)
BAD_INCLUDES = [
    ("a subsystem includes an edition", "articles/article_page.cpp",
     '#include "platform/terminal/terminal.h"'),
    ("a subsystem includes the VGA picture", "gallery/ansi_canvas.cpp",
     '#include "platform/vga/vga_raster.h"'),
    ("an edition includes another edition", "platform/window/window_layout.cpp",
     '#include "platform/headless/headless.h"'),
    ("the PC includes the VGA picture", "platform/pc.cpp", '#include "platform/vga/vga_raster.h"'),
    ("the VGA picture includes a subsystem", "platform/vga/vga_raster.cpp",
     '#include "screen/console.h"'),
    ("a subsystem includes SDL", "music/sound_kit.cpp", "#include <SDL.h>"),
    ("a subsystem includes the importer", "gallery/ansi_canvas.cpp",
     '#include "tools/import/dialect_writer.h"'),
    ("the PC includes an authoring tool", "platform/cp437.cpp", '#include "tools/picture_render.h"'),
]


def check_layers(top):
    run = subprocess.run([sys.executable, CHECK_LAYERS, top], capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        for folder in CHECKED:
            shutil.copytree(os.path.join(tools_paths.TOP, folder), os.path.join(cls.temp.name, folder))

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(check_layers(self.temp.name), (0, []))

    def test_each_bad_include_fails_at_its_file_and_line(self):
        for rule, relative, include in BAD_INCLUDES:
            with self.subTest(rule=rule):
                path = os.path.join(self.temp.name, relative)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                line = original.count("\n") + 1
                try:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original + include + "\n")
                    code, faults = check_layers(self.temp.name)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(code, 1)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(f"{relative}:{line}: "), faults[0])
                self.assertIn(include.split()[1].strip('"<>'), faults[0])


if __name__ == "__main__":
    unittest.main()
