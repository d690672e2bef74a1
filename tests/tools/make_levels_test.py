#!/usr/bin/env python3
"""The level tool as the build's assets come from it: the same bytes on every run, the shipped
levels and level table are its output, the levels grow harder, and layouts that cannot be won (or
that a blade left alone gets through) are refused with the reason."""
import contextlib
import filecmp
import io
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "make_levels.py"
ASSETS = ROOT / "assets"
sys.path.insert(0, str(TOOL.parent))
import make_levels  # noqa: E402

S = make_levels.S


def run_tool(out):
    return subprocess.run([sys.executable, str(TOOL), "--out", str(out)], capture_output=True, text=True)


def files_under(folder):
    return sorted(str(p.relative_to(folder)) for p in pathlib.Path(folder).rglob("*") if p.is_file())


class OutputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.first = pathlib.Path(cls.tmp.name) / "first"
        cls.second = pathlib.Path(cls.tmp.name) / "second"
        for out in (cls.first, cls.second):
            done = run_tool(out)
            assert done.returncode == 0, done.stderr

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_two_runs_write_the_same_bytes(self):
        names = files_under(self.first)
        self.assertEqual(names, files_under(self.second))
        _, mismatch, errors = filecmp.cmpfiles(self.first, self.second, names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    def test_the_shipped_levels_and_table_are_the_tools_output(self):
        levels = self.first / "Brevo" / "Prefabs" / "Levels"
        names = sorted(os.listdir(levels))
        self.assertEqual(names, sorted(os.listdir(ASSETS / "Brevo" / "Prefabs" / "Levels")))
        _, mismatch, errors = filecmp.cmpfiles(levels, ASSETS / "Brevo" / "Prefabs" / "Levels", names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []), "run tools/make_levels.py")
        table = self.first / "Brevo" / "Config" / "LevelConfigs.json"
        self.assertTrue(filecmp.cmp(table, ASSETS / "Brevo" / "Config" / "LevelConfigs.json", shallow=False))
        ids = [row["id"] for row in json.loads(table.read_text())]
        self.assertEqual(ids, list(range(1, len(names) + 1)))
        self.assertGreaterEqual(len(ids), 40)


def obstacles(sections):
    return [it for sec in sections if sec[0] == S for it in sec[2]
            if it[0] in ("saw", "spikes", "wall", "mover", "lift", "rotator")]


class LevelSetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.levels, cls.hazards = make_levels.all_levels()

    def block_mean(self, f, first, last):
        return sum(f(self.levels[n]) for n in range(first, last + 1)) / (last - first + 1)

    def test_later_levels_have_more_obstacles_more_bends_and_tighter_walls(self):
        def bends(sections):
            return sum(1 for sec in sections if sec[0] == "bend")

        def narrowest(sections):
            gaps = [it[3] if len(it) > 3 else 1.8 for it in obstacles(sections) if it[0] == "wall"]
            return min(gaps) if gaps else 1.8

        for f, rising in ((lambda l: len(obstacles(l)), True), (bends, True), (narrowest, False)):
            means = [self.block_mean(f, a, a + 9) for a in (1, 11, 21, 31)]
            pairs = list(zip(means, means[1:]))
            for a, b in pairs:
                if rising:
                    self.assertLessEqual(a, b, means)
                else:
                    self.assertGreaterEqual(a, b, means)
            self.assertNotEqual(means[0], means[-1], means)

    def test_moving_and_spinning_props_appear_in_the_later_levels(self):
        kinds = {it[0] for n in range(21, 41) for it in obstacles(self.levels[n])}
        self.assertTrue({"mover", "lift", "rotator"} <= kinds, kinds)

    def test_a_repeated_section_is_refused(self):
        levels = dict(self.levels)
        levels[41] = [levels[20][0]]
        with self.assertRaisesRegex(ValueError, "level 41 repeats a section of level 20"):
            make_levels.check_distinct(levels)


# Small levels for the checks: a first straight that blocks the middle line (so that only the case's
# own fault is found), then the case's sections.
BLOCK = (S, 10, [("saw", 5, 0.3)])


class CheckTest(unittest.TestCase):
    REFUSED = [
        ("a wall whose opening is narrower than the blade needs",
         [BLOCK, (S, 10, [("wall", 5, 0.0, 0.6)])], "too narrow"),
        ("two walls with openings at opposite edges too close to steer between",
         [BLOCK, (S, 10, [("wall", 4, -0.9, 1.2), ("wall", 5, 0.9, 1.2)])], "no way past"),
        ("spikes on both halves at once",
         [BLOCK, (S, 10, [("spikes", 5, 1), ("spikes", 5, -1)])], "no way past"),
        ("a mover after a bend", [BLOCK, ("bend", "L"), (S, 10, [("mover", 5)])], "before the first bend"),
        ("a saw right beside a mover", [(S, 10, [("mover", 5), ("saw", 6, 0.75)])], "within"),
        ("nothing on the middle line", [(S, 20, [("saw", 5, 1.2), ("wall", 12, 0.0)])], "never steered"),
        ("one slow mover that can miss the middle line", [(S, 20, [("mover", 10, 0.8, 1.2)])], "never steered"),
    ]

    def test_layouts_that_cannot_be_won_or_need_no_steering_are_refused(self):
        for name, sections, reason in self.REFUSED:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, reason):
                    make_levels.check_level(5, sections)

    def test_layouts_with_a_way_through_pass(self):
        for name, sections in [
            ("a saw to steer round", [BLOCK]),
            ("a wall with a side opening after a saw", [BLOCK, (S, 10, [("wall", 5, 0.6, 1.4)])]),
            ("a slalom of saws", [BLOCK, (S, 20, [("saw", 5, 0.75), ("saw", 10, -0.75), ("saw", 15, 0.75)])]),
            ("a straight first level with nothing in the way", []),
        ]:
            with self.subTest(name):
                make_levels.check_level(1 if not sections else 5, sections)

    def test_the_tool_names_the_level_it_refuses(self):
        with tempfile.TemporaryDirectory() as out:
            saved = make_levels.LEVELS[4]
            make_levels.LEVELS[4] = [(S, 20, [("wall", 5, 0.0, 0.5)])]
            said = io.StringIO()
            try:
                with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(said):
                    code = make_levels.main(["--out", out])
            finally:
                make_levels.LEVELS[4] = saved
            self.assertEqual(code, 1)
            self.assertIn("level 4: a wall's opening of 0.50 is too narrow", said.getvalue())
            self.assertFalse((pathlib.Path(out) / "Brevo" / "Prefabs" / "Levels" / "Level 4.json").exists())


if __name__ == "__main__":
    unittest.main()
