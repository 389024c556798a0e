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

def read_layout(root):
    """The README's layout table: each folder a row names, with the folders its "uses" column
    names (None for "any layer"), in the table's order; and every folder the section names."""
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    start = readme.find("## Layout")
    end = readme.find("\n## ", start + 1)
    layout = readme[start:end if end >= 0 else len(readme)]
    rules = {}
    for line in layout.splitlines():
        if not line.startswith("| `"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
        uses = None if "any layer" in cells[-1].lower() else FOLDER.findall(cells[-1])
        for folder in FOLDER.findall(cells[0]):
            rules[folder] = uses
    return rules, set(FOLDER.findall(layout))


FOLDER = re.compile(r"`([\w./-]+)/`")
SKIP = {".git", ".cache"}
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


class Layers:
    def __init__(self, rules):
        self.rules = rules
        self.backends = [f for f in rules if f.startswith("wnd/")]
        # The layers: the folders above the tools, backends aside.
        order = list(rules)
        top = order[: order.index("tools")] if "tools" in order else order
        self.core = [f for f in top if f not in self.backends]
        # What a folder of "any layer" may use: every layer, what the tests share and each
        # backend's test drivers (which the parity table's runners use).
        self.any = self.core + self.backends + ["tests/support"] + [
            "tests/" + b for b in self.backends]

    def rule_of(self, folder):
        """The row for a file's folder: the longest one that contains it."""
        best = None
        for key in self.rules:
            if folder == key or folder.startswith(key + "/"):
                if best is None or len(key) > len(best):
                    best = key
        return best

    def allowed(self, rule, folder):
        """The folders a file in `folder`, under row `rule`, may use."""
        uses = self.rules[rule]
        if uses is not None:
            return {rule, *uses}
        if rule.startswith("tests"):
            # A test folder may also use the tests of the layers its own layer uses.
            tested = self.rule_of(folder[len("tests/"):]) if folder.startswith("tests/") else None
            below = self.rules.get(tested) or [] if tested else []
            return {folder, *self.any, *("tests/" + b for b in below)}
        return {folder, *self.any}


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
    rules, named = read_layout(root)
    layers = Layers(rules)
    faults = []

    def check(path, folder, used, what):
        rule = layers.rule_of(folder)
        if rule is None:
            return
        if used not in layers.allowed(rule, folder):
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
