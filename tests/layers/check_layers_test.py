#!/usr/bin/env python3
"""scripts/check-layers on small trees: a clean one passes, and each planted fault is named."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

TABLE = """# library  folder     depends on
core         engine/core
ui           engine/ui  core
engine       -          core ui
data         game/data  engine
view         game/view  data
demo         game/view/demo view
"""

FILES = {
    "engine/core/Clock.h": '#pragma once\n#include <cstdint>\n',
    "engine/ui/Button.h": '#pragma once\n#include "engine/core/Clock.h"\n',
    "game/data/Coins.h": '#pragma once\n#include "engine/ui/Button.h"\n#include "game/data/Store.h"\n',
    "game/data/Store.h": '#pragma once\n',
    "game/view/Bar.cpp": '#include "game/data/Coins.h"\n#include "engine/core/Clock.h"\n#include <vector>\n',
    "game/view/demo/Demo.cpp": '#include "game/view/Bar.h"\n',
    "game/view/Bar.h": '#pragma once\n',
}


def run_on(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(root, "cmake", "Layers.txt"), "w") as f:
            f.write(table)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stderr


def planted(path, line):
    files = dict(FILES)
    files[path] = files.get(path, "") + line + "\n"
    return files


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_table_passes(self):
        code, err = run_on(FILES)
        self.assertEqual(code, 0, err)

    def test_each_include_against_the_table_is_named_by_file_and_line(self):
        cases = [
            # (file, planted line, what the fault line must say)
            ("game/data/Coins.h", '#include "game/view/Bar.h"', 'game/data/Coins.h:4: includes "game/view/Bar.h" of view'),
            ("engine/core/Clock.h", '#include "game/data/Store.h"', 'engine/core/Clock.h:3: includes "game/data/Store.h" of data'),
            ("engine/core/Clock.h", '#include "engine/ui/Button.h"', 'engine/core/Clock.h:3: includes "engine/ui/Button.h" of ui'),
            ("game/view/Bar.cpp", '#include "game/view/demo/Demo.h"', 'game/view/Bar.cpp:4: includes "game/view/demo/Demo.h" of demo'),
            ("game/view/Bar.cpp", '  #  include "game/nowhere/Thing.h"', 'game/view/Bar.cpp:4: includes "game/nowhere/Thing.h", which no library'),
        ]
        for path, line, said in cases:
            with self.subTest(path=path, line=line):
                code, err = run_on(planted(path, line))
                self.assertEqual(code, 1, err)
                self.assertIn(said, err)

    def test_a_cycle_in_the_table_is_refused(self):
        code, err = run_on(FILES, TABLE.replace("core         engine/core", "core         engine/core data"))
        self.assertEqual(code, 1, err)
        self.assertIn("cycle", err)
        self.assertRegex(err, r"(core|data|engine) -> .* -> (core|data|engine)")

    def test_a_dependency_without_a_line_of_its_own_is_refused(self):
        code, err = run_on(FILES, TABLE + "extra  game/extra  nosuch\n")
        self.assertEqual(code, 1, err)
        self.assertIn("extra depends on nosuch", err)

    def test_the_project_keeps_to_its_own_table(self):
        done = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
