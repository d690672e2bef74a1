#!/usr/bin/env python3
"""Keeps the game's libraries in one order: a folder of game/ may include only itself and the
folders below it, and engine/ never includes game/.

The order is the numbered list of game/README.md ("1. `frame/` ..."), bottom first. The check also
reads game/CMakeLists.txt: every folder of the order is one brevo_module, linking only libraries
of folders below it, so the include rule and the link graph cannot drift apart.

    scripts/check-layers.py [--root REPO]

Prints one line per breach (file:line, the two folders) and exits 1; exits 0 when all is in order.
"""
import argparse
import pathlib
import re
import sys

ORDER_ENTRY = re.compile(r"^\s*(\d+)\.\s+`([a-z][a-z0-9_]*)/`")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:game|engine)/[^">]+)[">]')
MODULE = re.compile(r"brevo_module\(\s*game_(\w+)\s+game/(\w+)\b([^)]*)\)", re.S)
GAME_DEP = re.compile(r"\bbrevo_game_(\w+)\b")
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}


def read_order(root):
    readme = root / "game" / "README.md"
    if not readme.is_file():
        return None, [f"{readme}: missing; it holds the order of the game's libraries"]
    entries = []
    for line in readme.read_text(encoding="utf-8").splitlines():
        m = ORDER_ENTRY.match(line)
        if m:
            entries.append((int(m.group(1)), m.group(2)))
    if len(entries) < 2:
        return None, [f"{readme}: no numbered list of folders (\"1. `frame/` ...\") found"]
    order = [name for _, name in sorted(entries)]
    duplicates = sorted({n for n in order if order.count(n) > 1})
    if duplicates:
        return None, [f"{readme}: folders listed twice: {', '.join(duplicates)}"]
    return order, []


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def includes(path):
    with path.open(encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def check_game_includes(root, order):
    rank = {name: i for i, name in enumerate(order)}
    errors = []
    game = root / "game"
    for path in sources(game):
        rel = path.relative_to(root)
        parts = path.relative_to(game).parts
        if len(parts) < 2:
            errors.append(f"{rel}: source file outside any folder of game/")
            continue
        own = parts[0]
        if own not in rank:
            errors.append(f"{rel}: folder game/{own}/ is not in the order of game/README.md")
            continue
        for number, target in includes(path):
            tparts = target.split("/")
            if tparts[0] != "game" or len(tparts) < 3:
                continue
            other = tparts[1]
            if other not in rank:
                errors.append(f"{rel}:{number}: includes {target}, folder game/{other}/ is not in the order")
            elif rank[other] > rank[own]:
                errors.append(f"{rel}:{number}: game/{own}/ includes game/{other}/ ({target}), "
                              f"but {other} is above {own}")
    return errors


def check_engine_includes(root):
    errors = []
    for path in sources(root / "engine"):
        for number, target in includes(path):
            if target.startswith("game/"):
                errors.append(f"{path.relative_to(root)}:{number}: engine/ includes game/ ({target})")
    return errors


def check_link_graph(root, order):
    rank = {name: i for i, name in enumerate(order)}
    lists = root / "game" / "CMakeLists.txt"
    if not lists.is_file():
        return [f"{lists}: missing"]
    text = re.sub(r"#[^\n]*", "", lists.read_text(encoding="utf-8"))
    errors = []
    seen = set()
    # A library of its own inside a folder (game/play/models) belongs to that folder's place in the
    # order: it may link only what lies below the folder, and the folders at or above it may link it.
    nested = {}
    for sub in sorted((root / "game").glob("*/*/CMakeLists.txt")):
        owner = sub.parent.parent.name
        sub_text = re.sub(r"#[^\n]*", "", sub.read_text(encoding="utf-8"))
        for m in re.finditer(r"brevo_module\(\s*game_(\w+)\s+game/[\w/]+(.*?)\)", sub_text, re.S):
            nested[m.group(1)] = owner
            for dep in GAME_DEP.findall(m.group(2)):
                if dep in nested and nested[dep] == owner:
                    continue
                if dep not in rank or owner not in rank or rank[dep] >= rank[owner]:
                    errors.append(f"{sub.relative_to(root)}: brevo_game_{m.group(1)} links brevo_game_{dep}, "
                                  f"but {dep} is not below {owner}")
    for m in MODULE.finditer(text):
        name, folder, rest = m.group(1), m.group(2), m.group(3)
        if name != folder:
            errors.append(f"game/CMakeLists.txt: brevo_game_{name} is built from game/{folder}/; "
                          "each library is named after its folder")
            continue
        if folder not in rank:
            errors.append(f"game/CMakeLists.txt: library of game/{folder}/ is not in the order")
            continue
        seen.add(folder)
        for dep in GAME_DEP.findall(rest):
            if dep in nested and nested[dep] in rank and rank[nested[dep]] <= rank[folder]:
                continue
            if dep not in rank:
                errors.append(f"game/CMakeLists.txt: brevo_game_{folder} links brevo_game_{dep}, "
                              "which is not in the order")
            elif rank[dep] >= rank[folder]:
                errors.append(f"game/CMakeLists.txt: brevo_game_{folder} links brevo_game_{dep}, "
                              f"but {dep} is not below {folder}")
    for folder in order:
        if folder not in seen:
            errors.append(f"game/CMakeLists.txt: no brevo_module(game_{folder} game/{folder} ...)")
    return errors


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the repository (default: the one holding this script)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    order, errors = read_order(root)
    if order is not None:
        errors += check_game_includes(root, order)
        errors += check_link_graph(root, order)
    errors += check_engine_includes(root)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"layer check failed: {len(errors)} breach(es)", file=sys.stderr)
        return 1
    print("layers in order: " + " < ".join(order))
    return 0


if __name__ == "__main__":
    sys.exit(main())
