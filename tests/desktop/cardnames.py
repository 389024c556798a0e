"""The names a screen reader hears for the 52 card faces ("ハートの3"), as the program's resources
name them: the build writes them (tests/support/cardnames.cpp) to the file CORVANTA_CARD_NAMES
names, which the tests that read the program and the page from outside get from ctest."""

import os


def _read():
    path = os.environ.get("CORVANTA_CARD_NAMES")
    if not path:
        raise SystemExit("CORVANTA_CARD_NAMES names no file of card names (run through ctest)")
    with open(path, encoding="utf-8") as f:
        names = frozenset(line.strip() for line in f if line.strip())
    if len(names) != 52:
        raise SystemExit(f"{path} holds {len(names)} card names, not 52")
    return names


NAMES = _read()

