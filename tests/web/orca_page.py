#!/usr/bin/python3
"""Plays the page by keyboard alone in Chromium while the Orca screen reader listens, as a blind
player would: a deal, the About box by Shift+F10 and its closing, then all of it again; and checks
what Orca spoke and what reached the synthesizer, as the program's Orca test does.

    orca_page.py --speech ORCA_DEBUG_LOG --synthesizer SYNTH_LOG --workdir DIR --orca-pid PID
                 --page PAGEDIR

Run by tests/desktop/orca_test.sh, which gives it an X display, a session bus with the
accessibility bus, Orca and the speech service. Chromium shows the page served from PAGEDIR with
its accessibility on; keys go through xdotool, as a keyboard's do, and the table's true state
(the message, the cards, the boxes) is read from the page through the DevTools protocol.
Exits 0 when all holds, 1 with a message on the first thing that does not, 77 (a skip) when
Chromium or the protocol's client is missing.
"""

import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "desktop"))
import orca_ear as ear_  # noqa: E402
from orca_ear import DEADLINE  # noqa: E402

try:
    import cdp  # noqa: E402
    import page as pagemod  # noqa: E402
except ImportError as e:
    print(f"SKIP: {e}")
    sys.exit(77)

SERVE = os.path.join(here, "..", "..", "scripts", "webserve.py")


class PageTable(ear_.Table):
    """The page's table in Chromium, keys by xdotool, read through the DevTools protocol."""

    errors = (cdp.PageError,)

    def __init__(self, browser):
        self.browser = browser
        self.window = None

    def probe(self):
        return self.browser.eval(pagemod.PROBE)

    def focus(self):
        # No window manager gives the browser the keyboard.
        if self.window is None:
            found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                    "^Corvanta"], check=True, capture_output=True, text=True,
                                   timeout=DEADLINE).stdout.split()
            self.window = found[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True,
                       timeout=DEADLINE)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True, timeout=DEADLINE)

    def message(self):
        # The tree reads the line breaks as spaces.
        return re.sub(r"\s*\n+\s*", " ", self.probe()["message"] or "").strip()

    def player(self):
        return self.probe()["hands"][1]

    def computer(self):
        return self.probe()["hands"][0]

    def checked(self, i):
        return self.probe()["boxes"][i]["checked"]

    def about_open(self):
        return self.probe()["dialogs"] == 2


def run(ear, table, before):
    table.wait_for("the table", lambda: table.probe().get("focus") == "Start")
    ear_.hear_session(ear, table, before)
    table.wait_for("the end of the game",
                   lambda: table.probe()["state"] == "ゲームは終了しました。")


def play(args, ear):
    ear.wait("Orca to start speaking", (0, 0), lambda spoken, handed: spoken and handed)
    before = ear.mark()
    server = subprocess.Popen([sys.executable, SERVE, args.page], stdout=subprocess.PIPE,
                              text=True)
    try:
        url = server.stdout.readline().strip()
        browser = cdp.Chromium(headless=False, url=url, width=640, height=640)
        try:
            run(ear, PageTable(browser), before)
        finally:
            browser.close()
    finally:
        server.terminate()
        server.wait()


def main():
    return ear_.main(play, "two deals and the About box on the page by keyboard",
                     errors=(cdp.PageError,), player_arguments=(("--page", "the page's folder"),),
                     skip=lambda: None if os.access(cdp.CHROMIUM, os.X_OK)
                     else f"{cdp.CHROMIUM} is not installed")


if __name__ == "__main__":
    sys.exit(main())
