#!/usr/bin/env python3
"""Fails on an include or a link against the layer order of the README, or a folder it omits.

Each folder may include headers, and link libraries, of the folders its layer depends on, as the
README's layout section lists them; the test folders are held to the layer they test where that
layer must stand alone. The layout table must name every folder of the tree's top, every
backend and every test folder. Usage: scripts/check-includes.py [source root]
"""
import os
import re
import sys

BACKENDS = ["wnd/headless", "wnd/qt", "wnd/win32", "wnd/web"]
CORE = ["cards", "eval", "res", "art", "wnd", "table", "app"]

# What each folder may use besides itself.
RULES = {
    "cards": [],
    "eval": ["cards"],
    "res": [],
    "art": ["res"],
    "wnd": ["res"],
    **{b: ["wnd", "res"] for b in BACKENDS},
    "table": ["cards", "eval", "res", "art", "wnd"],
    "app": ["cards", "eval", "res", "art", "wnd", "table"] + BACKENDS,
    "tools": ["res", "art"],
    # The window layer and its headless backend build and test without the art and the game.
    "tests/wnd/headless": ["wnd/headless", "wnd", "res"],
    "tests/support": ["cards", "eval", "res", "art", "wnd", "table"],
}
# Folders held to their rule alone, not the folders inside them.
EXACT = {"tests/wnd": ["wnd", "res"]}
# The other test folders (a backend's among them) and the benchmarks drive the real program:
# any layer, what the tests share, each backend's test drivers (which the parity table's runners
# use) and the tests of the layers their own layer uses.
ANY = CORE + BACKENDS + ["tests/support"] + ["tests/" + b for b in BACKENDS]
SKIP = {".git", ".cache"}
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_rule(folder):
    """The rule's folder for a file's folder: the longest one that contains it."""
    if folder in EXACT:
        return folder
    best = None
    for key in list(RULES) + CORE + BACKENDS + ["tests", "bench"]:
        if folder == key or folder.startswith(key + "/"):
            if best is None or len(key) > len(best):
                best = key
    return best


def allowed(rule, folder):
    """The folders a file in `folder` may use."""
    if rule in EXACT:
        return {rule, *EXACT[rule]}
    if rule in RULES:
        return {rule, *RULES[rule]}
    if rule == "tests":
        tested = folder_rule(folder[len("tests/"):])
        below = RULES.get(tested, []) if tested else []
        return {folder, *ANY, *("tests/" + b for b in below)}
    if rule == "bench":
        return {folder, *ANY}
    return {rule}


def walk(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP and not d.startswith("build"))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(top, name), root)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    files = list(walk(root))
    headers = {}
    for path in files:
        if SOURCE.search(path):
            headers.setdefault(os.path.basename(path), set()).add(os.path.dirname(path))
    # Library targets by folder, from the CMakeLists files.
    targets = {}
    for path in files:
        if os.path.basename(path) == "CMakeLists.txt":
            with open(os.path.join(root, path), encoding="utf-8") as f:
                for name in re.findall(r"add_library\(\s*(\w+)", f.read()):
                    targets[name] = os.path.dirname(path)
    faults = []

    def check(path, folder, used, what):
        rule = folder_rule(folder)
        if rule is None:
            return
        if used not in allowed(rule, folder):
            faults.append(f"{path}: {what} from {used}/, which {folder}/ may not use")

    for path in files:
        folder = os.path.dirname(path)
        full = os.path.join(root, path)
        if SOURCE.search(path):
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    name = m.group(1)
                    here = os.path.normpath(os.path.join(folder, name))
                    if os.path.isfile(os.path.join(root, here)):
                        places = {os.path.dirname(here)}
                    else:
                        places = headers.get(os.path.basename(name), set())
                    if not places or folder in places:
                        continue  # generated at build time, or its own folder's
                    if len(places) > 1:
                        faults.append(f"{path}:{number}: \"{name}\" is in more than one folder")
                        continue
                    check(f"{path}:{number}", folder, next(iter(places)), f'"{name}"')
        elif os.path.basename(path) == "CMakeLists.txt" or path.endswith(".cmake"):
            with open(full, encoding="utf-8") as f:
                text = f.read()
            for args in re.findall(r"target_link_libraries\(([^)]*)\)", text):
                for word in args.split()[1:]:
                    if word in targets and targets[word] != folder:
                        check(path, folder, targets[word], f"library {word}")
    # The layout table names each folder of the top, each backend and each test folder.
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    layout = readme[readme.find("## Layout"):]
    named = set(re.findall(r"`([\w./-]+)/`", layout))
    folders = {p.split("/")[0] for p in files if "/" in p and not p.startswith(".")}
    folders |= {"/".join(p.split("/")[:2]) for p in files if p.startswith("wnd/") and p.count("/") > 1}
    folders |= {"/".join(p.split("/")[:2]) for p in files if p.startswith("tests/") and p.count("/") > 1}
    folders |= {"/".join(p.split("/")[:3]) for p in files if p.startswith("tests/wnd/") and p.count("/") > 2}
    for folder in sorted(folders - named):
        faults.append(f"README.md: the layout table does not name {folder}/")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} fault(s) against the README's layout", file=sys.stderr)
        return 1
    print("includes and links follow the layer order; the layout table names every folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
