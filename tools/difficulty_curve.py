#!/usr/bin/env python3
"""Measures how hard each level is by letting the bot play it.

Runs the game headless with the bot over a range of levels once per seed, several runs at a time,
and prints per level: how much the bot had to steer (its total sideways finger travel in pixels,
mean and spread over the runs), how close it came to an obstacle (world units between the blade's
collider and the nearest obstacle's), and how often it won. Below the table it prints the mean
steering of each block of ten levels and the slope of a straight line through the means, so that
a curve that does not rise shows at a glance.

  python3 tools/difficulty_curve.py [--brevo PATH] [--levels 1-40] [--seeds 1-8] [--jobs N]
"""

import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BREVO = os.path.join(HERE, "..", "build", "release", "app", "brevo")
BAR_WIDTH = 30


def parse_range(text, what):
    parts = text.split("-")
    try:
        a = int(parts[0])
        b = int(parts[-1])
    except ValueError:
        raise argparse.ArgumentTypeError("%s: expected A-B or A, got %r" % (what, text))
    if len(parts) > 2 or a < 1 or b < a:
        raise argparse.ArgumentTypeError("%s: expected A-B with 1 <= A <= B, got %r" % (what, text))
    return a, b


def run_once(brevo, levels, seed, bot):
    """One headless session; returns (seed, the bot's lines by level, exit code, the log's tail)."""
    with tempfile.TemporaryDirectory(prefix="brevo-curve-") as data:
        args = [brevo, "--headless", "--autoplay", "--levels", "%d-%d" % levels, "--seed", str(seed),
                "--data-dir", data, "--bot", bot]
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = {}
    for line in done.stdout.splitlines():
        if line.startswith('{"level":'):
            record = json.loads(line)
            lines[record["level"]] = record
    return seed, lines, done.returncode, "\n".join(done.stdout.splitlines()[-5:])


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def spread(xs):
    if len(xs) < 2:
        return 0.0
    m = mean(xs)
    return math.sqrt(sum((x - m) ** 2 for x in xs) / (len(xs) - 1))


def slope(points):
    """Least-squares slope of y over x."""
    if len(points) < 2:
        return float("nan")
    mx = mean([p[0] for p in points])
    my = mean([p[1] for p in points])
    den = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / den if den else float("nan")


def curve(runs, levels):
    """Per level: (level, runs, effort mean, effort spread, closest pass mean, closest pass least, win rate)."""
    rows = []
    for level in range(levels[0], levels[1] + 1):
        records = [lines[level] for _, lines, _, _ in runs if level in lines]
        effort = [r["steering_pixels"] for r in records]
        passes = [r["closest_pass"] for r in records if r.get("closest_pass") is not None]
        wins = [1.0 if r["won"] else 0.0 for r in records]
        rows.append((level, len(records), mean(effort), spread(effort), mean(passes),
                     min(passes) if passes else float("nan"), mean(wins)))
    return rows


def fmt(x, digits):
    return "-" if math.isnan(x) else "%.*f" % (digits, x)


def report(rows, out):
    top = max((r[2] for r in rows if not math.isnan(r[2])), default=1.0) or 1.0
    out.write("level  runs  effort px (mean +- sd)   closest pass (mean / least)  win rate  effort\n")
    for level, n, em, es, pm, pl, wr in rows:
        bar = "#" * (0 if math.isnan(em) else int(round(BAR_WIDTH * em / top)))
        out.write("%5d  %4d  %9s +- %-9s  %8s / %-8s            %5s%%   %s\n" % (
            level, n, fmt(em, 0), fmt(es, 0), fmt(pm, 3), fmt(pl, 3), fmt(100 * wr, 0), bar))
    blocks = {}
    for level, _, em, _, _, _, _ in rows:
        if not math.isnan(em):
            blocks.setdefault((level - 1) // 10, []).append(em)
    out.write("\nmean effort by block of levels: %s\n" % ", ".join(
        "%d-%d: %.0f px" % (10 * b + 1, 10 * b + 10, mean(v)) for b, v in sorted(blocks.items())))
    out.write("effort slope: %.1f px a level\n" % slope([(r[0], r[2]) for r in rows if not math.isnan(r[2])]))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--brevo", default=DEFAULT_BREVO, help="the game's program")
    parser.add_argument("--levels", default="1-40", help="levels to play, A-B (default 1-40)")
    parser.add_argument("--seeds", default="1-8", help="one session per seed, A-B (default 1-8)")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2),
                        help="sessions at a time (default half the cores)")
    parser.add_argument("--bot", default="steer", choices=["steer", "idle"], help="which bot plays")
    args = parser.parse_args(argv)
    try:
        levels = parse_range(args.levels, "--levels")
        seeds = parse_range(args.seeds, "--seeds")
    except argparse.ArgumentTypeError as e:
        parser.error(str(e))
    brevo = os.path.abspath(args.brevo)
    if not os.access(brevo, os.X_OK):
        parser.error("no game program at %s (build it first, or pass --brevo)" % brevo)

    runs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_once, brevo, levels, s, args.bot) for s in range(seeds[0], seeds[1] + 1)]
        for f in concurrent.futures.as_completed(futures):
            runs.append(f.result())
    runs.sort(key=lambda r: r[0])
    broken = [r for r in runs if not r[1]]
    for seed, _, code, tail in broken:
        sys.stderr.write("difficulty_curve: seed %d printed no level (exit %d):\n%s\n" % (seed, code, tail))
    report(curve(runs, levels), sys.stdout)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
