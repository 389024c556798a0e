#!/usr/bin/python3
"""Plays one deal and opens the About box by keyboard alone while Orca listens, and checks what a
blind player hears: what Orca spoke (its debug log's SPEECH OUTPUT lines) and what reached the
synthesizer (one line per text handed to it).

    orca_play.py --speech ORCA_DEBUG_LOG --synthesizer SYNTH_LOG --workdir DIR --orca-pid PID
                 --program PROGRAM

Keys go through xdotool, as a keyboard's do; the table's true state (the cards, the boxes) is read
through the accessibility tree, to know what should be heard. The session's steps and checks are
orca_ear.py's, which the page's Orca test plays too. At the end the whole session is printed as
Orca spoke it and as the synthesizer got it.
Exits 0 when all holds, 1 with a message on the first thing that does not.
"""

import os
import subprocess
import sys

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_ear as ear_  # noqa: E402
import table_a11y as a11y  # noqa: E402
from orca_ear import DEADLINE, Failure  # noqa: E402


class QtTable(ear_.Table):
    """The program's table, keys by xdotool, read through the accessibility tree."""

    errors = (GLib.Error, RuntimeError, LookupError)

    def __init__(self, app, dialog):
        self.app, self.table = app, a11y.Table(dialog)

    def pump(self):
        a11y.pump()

    def focus(self):
        # No window manager gives the table the keyboard, nor gives it back after the About box.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Corvanta$",
                        "windowfocus", "--sync"], check=True, timeout=DEADLINE)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True, timeout=DEADLINE)

    def message(self):
        return self.table.message.name

    def player(self):
        return self.table.names(self.table.player)

    def computer(self):
        return self.table.names(self.table.computer)

    def checked(self, i):
        return self.table.checked(self.table.boxes[i])

    def about_open(self):
        return a11y.find_dialog(self.app, ear_.ABOUT_TITLE)


def play(args, ear):
    start = (0, 0)
    ear.wait("Orca to start speaking", start, lambda spoken, handed: spoken and handed)

    before = ear.mark()
    program = subprocess.Popen([args.program], stdout=open(os.path.join(args.workdir, "program.log"), "w"),
                               stderr=subprocess.STDOUT)
    try:
        run(ear, before)
    except BaseException:
        program.kill()
        program.wait()
        raise
    status = program.wait(timeout=DEADLINE)
    if status != 0:
        raise Failure(f"the program ended with status {status}")


def run(ear, before):
    # The table with the focus on Start, once the table has the keyboard.
    ear_.hear_session(ear, QtTable(*a11y.open_table()), before)


def main():
    return ear_.main(play, "two deals and the About box by keyboard", errors=(a11y.Failure,),
                     player_arguments=(("--program", "the program to play"),), pump=a11y.pump)


if __name__ == "__main__":
    sys.exit(main())
