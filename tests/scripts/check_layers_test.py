#!/usr/bin/env python3
"""The layer check run as the build runs it, on small trees made for each case: a tree in order
passes, and each kind of breach fails naming the file, the line and both folders."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

README = """\
# The game
Libraries, bottom to top:

1. `low/` — the bottom.
2. `mid/` — in the middle.
3. `top/` — on top.
"""

CMAKE = """\
brevo_module(game_low game/low DEPS brevo_engine)
brevo_module(game_mid game/mid DEPS brevo_game_low)
brevo_module(game_top game/top
             DEPS brevo_game_mid brevo_game_low)
"""

# A tree in order: every include points down or stays in its folder.
GOOD = {
    "game/README.md": README,
    "game/CMakeLists.txt": CMAKE,
    "game/low/Low.hpp": "#pragma once\n#include \"engine/core/Log.hpp\"\n",
    "game/mid/Mid.cpp": "#include \"game/mid/Mid.hpp\"\n#include \"game/low/Low.hpp\"\n",
    "game/mid/Mid.hpp": "#pragma once\n",
    "game/top/Top.cpp": "#include \"game/mid/Mid.hpp\"\n#include <game/low/Low.hpp>\n",
    "engine/core/Log.hpp": "#pragma once\n#include <string>\n",
}


class CheckLayersTest(unittest.TestCase):
    def run_on(self, changes):
        files = dict(GOOD)
        files.update(changes)
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for rel, text in files.items():
                if text is None:
                    continue
                path = root / rel
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(textwrap.dedent(text), encoding="utf-8")
            done = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)],
                                  capture_output=True, text=True, check=False)
        return done.returncode, done.stdout + done.stderr

    def test_a_tree_in_order_passes_and_prints_the_order(self):
        code, out = self.run_on({})
        self.assertEqual(code, 0, out)
        self.assertIn("low < mid < top", out)

    def test_each_breach_fails_naming_where_and_which_folders(self):
        cases = [
            ("upward include",
             {"game/low/Low.cpp": "#include \"game/low/Low.hpp\"\n\n#include \"game/top/Top.hpp\"\n"},
             ["game/low/Low.cpp:3", "game/low/ includes game/top/", "top is above low"]),
            ("upward include in angle brackets, indented",
             {"game/mid/Mid.hpp": "#pragma once\n  #  include <game/top/Top.hpp>\n"},
             ["game/mid/Mid.hpp:2", "game/mid/ includes game/top/"]),
            ("engine includes game",
             {"engine/core/Log.hpp": "#pragma once\n#include \"game/low/Low.hpp\"\n"},
             ["engine/core/Log.hpp:2", "engine/ includes game/"]),
            ("folder missing from the order",
             {"game/extra/Extra.cpp": "#include \"game/low/Low.hpp\"\n"},
             ["game/extra/Extra.cpp", "game/extra/ is not in the order"]),
            ("include of a folder missing from the order",
             {"game/mid/Mid.cpp": "#include \"game/nowhere/X.hpp\"\n"},
             ["game/mid/Mid.cpp:1", "game/nowhere/"]),
            ("library linking upward",
             {"game/CMakeLists.txt": CMAKE.replace("DEPS brevo_game_low)", "DEPS brevo_game_low brevo_game_top)")},
             ["brevo_game_mid links brevo_game_top", "top is not below mid"]),
            ("library linking itself",
             {"game/CMakeLists.txt": CMAKE.replace("DEPS brevo_engine)", "DEPS brevo_engine brevo_game_low)")},
             ["brevo_game_low links brevo_game_low"]),
            ("folder without a library",
             {"game/CMakeLists.txt": CMAKE.replace("brevo_module(game_mid game/mid DEPS brevo_game_low)\n", "")},
             ["no brevo_module(game_mid game/mid"]),
            ("no order written down",
             {"game/README.md": "# The game\nNo list here.\n"},
             ["game/README.md", "no numbered list"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                code, out = self.run_on(changes)
                self.assertEqual(code, 1, out)
                for text in expected:
                    self.assertIn(text, out)

    def test_a_commented_out_dependency_does_not_count(self):
        code, out = self.run_on({"game/CMakeLists.txt": CMAKE + "# brevo_module(game_low game/low DEPS brevo_game_top)\n"})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
