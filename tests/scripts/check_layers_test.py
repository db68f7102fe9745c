#!/usr/bin/env python3
"""Plants includes in a copy of src/ and runs check-layers on it: an include upward between two folders
of one library, or one that crosses the library order, fails it; one downward passes."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers"


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.sources = Path(cls.scratch.name) / "src"
        shutil.copytree(ROOT / "src", cls.sources, ignore=shutil.ignore_patterns("*.o", "__pycache__"))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_on(self, planted_file, include):
        planted = self.sources / planted_file
        planted.write_text(f'#include "{include}"\n')
        try:
            return subprocess.run(
                [sys.executable, CHECK, "--sources", self.sources], capture_output=True, text=True)
        finally:
            planted.unlink()

    def test_the_tree_as_it_stands_passes(self):
        result = subprocess.run([sys.executable, CHECK, "--sources", self.sources], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_includes_between_folders(self):
        cases = [
            # file planted, header it includes, whether check-layers passes
            ("platform/kernel/planted.cpp", "platform/user/window.h", False),
            ("gf/definition/planted.cpp", "gf/window/notify.h", False),
            ("gf/data/planted.cpp", "gf/window/layout.h", False),
            ("gf/window/planted.cpp", "gf/dialogs/dialogs.h", False),
            ("gf/dialogs/planted.cpp", "gf/window/control.h", True),
            ("objmgr/planted.cpp", "interp/frame.h", False),
            ("rtfunc/windows/planted.cpp", "rtfunc/builtins/builtin_table.h", False),
            ("platform/controls/planted.cpp", "platform/user/window.h", True),
            ("gf/window/planted.cpp", "gf/definition/data.h", True),
            ("interp/planted.cpp", "objmgr/value.h", True),
            ("dbi/planted.cpp", "interp/frame.h", False),  # a layer above
            ("odbc/planted.cpp", "dbi/session.h", True),
        ]
        for planted, include, passes in cases:
            with self.subTest(planted=planted, include=include):
                result = self.run_on(planted, include)
                self.assertEqual(result.returncode == 0, passes, result.stderr)
                if not passes:
                    self.assertIn(f"src/{planted}", result.stderr)

    def test_a_new_folder_must_be_given_a_place_in_its_library(self):
        folder = self.sources / "platform" / "planted"
        folder.mkdir()
        (folder / "CMakeLists.txt").write_text("korvane_sources(kvplat030 planted.cpp)\n")
        try:
            result = subprocess.run(
                [sys.executable, CHECK, "--sources", self.sources], capture_output=True, text=True)
        finally:
            shutil.rmtree(folder)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("src/platform/planted: the folder has no place", result.stderr)


if __name__ == "__main__":
    unittest.main()
