#!/usr/bin/python3
"""Plays one deal and opens the About box by keyboard alone while Orca listens, and checks what a
blind player hears: what Orca spoke (its debug log's SPEECH OUTPUT lines) and what reached the
synthesizer (one line per text handed to it).

    orca_play.py --program PROGRAM --speech ORCA_DEBUG_LOG --synthesizer SYNTH_LOG --workdir DIR
                 --orca-pid PID

Keys go through xdotool, as a keyboard's do; the table's true state (the cards, the boxes) is read
through the accessibility tree, to know what should be heard. Each step waits, with a hang guard,
until what it should bring has been spoken and handed on; nothing waits a fixed time. At the end
the whole session is printed as Orca spoke it and as the synthesizer got it.
Exits 0 when all holds, 1 with a message on the first thing that does not.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import table_a11y as a11y  # noqa: E402

DEADLINE = 30.0  # seconds for any one thing to be heard; only a hang guard

ABOUT_ENTRY = "Corvanta のﾊﾞｰｼﾞｮﾝ情報(A)..."
ABOUT_TITLE = a11y.ABOUT_TITLE
ABOUT_FIRST = "Corvanta Version 1.0"
# An utterance in Orca's debug log: the text in quotes, then the voice it was spoken in.
SPOKEN = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?\s*$", re.S)

# What the speech service makes of punctuation before the synthesizer gets it, in the words of
# its Japanese symbol tables at Orca's punctuation level, and the marks that it drops.
SYMBOL_WORDS = ("マル", "テン", "コロン", "ピリオド")
MARKS = re.compile(r"[\s。、：.]")


class Failure(Exception):
    pass


def plain(text):
    """A text without its punctuation and spaces, nor the speech service's words for the marks:
    what must reach the synthesizer of it, word for word, whatever the service says of them."""
    text = MARKS.sub("", text)
    for word in SYMBOL_WORDS:
        text = text.replace(word, "")
    return text


class Ear:
    """What Orca spoke and what the synthesizer was handed, read as the logs grow."""

    def __init__(self, speech, synthesizer, orca_pid):
        self.speech_path, self.synth_path, self.orca_pid = speech, synthesizer, orca_pid
        self.spoken, self.handed = [], []
        self.waited = []  # (what, seconds) for each wait, to tell a slow step

    def read(self):
        try:
            with open(self.speech_path, encoding="utf-8", errors="replace") as f:
                entries = re.split(r"\n(?=\S+ - )", f.read())
            with open(self.synth_path, "rb") as f:
                raw = f.read()
        except FileNotFoundError:
            return  # Orca has yet to open its log
        self.spoken = [m.group(1) for m in (SPOKEN.match(e.strip("\n")) for e in entries) if m]
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise Failure(f"the synthesizer was handed invalid UTF-8: {raw[max(0, e.start - 40):e.end + 40]!r}")
        self.handed = text.splitlines()

    def mark(self):
        self.read()
        return len(self.spoken), len(self.handed)

    def wait(self, what, since, probe):
        """Waits until probe(spoken, handed), given what came since the mark, holds."""
        began = time.monotonic()
        end = began + DEADLINE
        while True:
            a11y.pump()
            self.read()
            got = probe(self.spoken[since[0]:], self.handed[since[1]:])
            if got:
                self.waited.append((what, time.monotonic() - began))
                return got
            try:
                os.kill(self.orca_pid, 0)
            except ProcessLookupError:
                raise Failure(f"Orca ended while waiting for {what}") from None
            if time.monotonic() > end:
                raise Failure(f"gave up waiting for {what}; Orca said {self.spoken[since[0]:]}, "
                              f"the synthesizer got {self.handed[since[1]:]}")
            time.sleep(0.05)

    def hear(self, what, since, text):
        """Waits until Orca has said text as one utterance and the synthesizer has got it whole;
        returns the synthesizer's line."""
        def probe(spoken, handed):
            if not any(s.rstrip(".") == text for s in spoken):
                return None
            lines = [h for h in handed if plain(text) in plain(h)]
            return lines[-1] if lines else None
        line = self.wait(what, since, probe)
        # Whole and clean: nothing but the text and the speech service's words for its marks.
        if plain(line) != plain(text):
            raise Failure(f"{what}: the synthesizer got {line!r}, more than {text!r}")
        return line


def focus_table():
    # No window manager gives the table the keyboard, nor gives it back after the About box.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Corvanta$",
                    "windowfocus", "--sync"], check=True, timeout=DEADLINE)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=DEADLINE)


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
    return ear


def step(ear, what, keys, probe, focus=True):
    since = ear.mark()
    if focus:
        focus_table()
    for k in keys:
        key(k)
    return since, ear.wait(what, since, probe)


def said(text):
    """A probe: Orca said text, alone or as the start of one utterance (which Orca may end with
    a full stop)."""
    return lambda spoken, handed: any(s.rstrip(".").startswith(text.rstrip(".")) for s in spoken)


def run(ear, before):
    app, dialog = a11y.open_table()
    table = a11y.Table(dialog)
    # The table with the focus on Start, once the table has the keyboard.
    focus_table()
    ear.wait("the table", before, said("Start"))

    # Start: the count, then the five cards as the table shows them, in one utterance.
    since = ear.mark()
    focus_table()
    key("Return")
    a11y.wait_for("the deal", lambda: table.message.name == a11y.COUNT_5
                  and all(a11y.CARD.match(n) for n in table.names(table.player)))
    dealt = table.names(table.player)
    ear.hear("the deal", since, a11y.news_of(a11y.COUNT_5, dealt))

    # Tab through the five boxes: each by its name, then the card above it.
    for i in range(5):
        box = table.boxes[i]
        since, _ = step(ear, f"box {i + 1}", ["Tab"], said(box.name))
        ear.wait(f"box {i + 1}'s card", since,
                 lambda spoken, handed: any(s.rstrip(".") == dealt[i] for s in spoken))
        if not any(s.startswith(box.name) and "not checked" in s for s in ear.spoken[since[0]:]):
            raise Failure(f"box {i + 1} was not said to be unticked: {ear.spoken[since[0]:]}")

    # Space ticks the fifth box, and Orca says so.
    step(ear, "the tick", ["space"], lambda spoken, handed: "checked" in [s.rstrip(".") for s in spoken])
    a11y.wait_for("the tick on the table", lambda: table.checked(table.boxes[4]))

    # Alt+C: the exchange, and the new hand.
    since = ear.mark()
    focus_table()
    key("alt+c")
    want = "カード交換はあと4回できます。"
    a11y.wait_for("the exchange", lambda: table.message.name == want and not table.checked(table.boxes[4]))
    ear.hear("the exchange", since, a11y.news_of(want, table.names(table.player)))
    if not set(dealt[:4]) <= set(table.names(table.player)):
        raise Failure(f"an unticked card went: dealt {dealt}, now {table.names(table.player)}")

    # Alt+B: the showdown, the verdict and the computer's cards, once.
    since = ear.mark()
    focus_table()
    key("alt+b")
    a11y.wait_for("the showdown", lambda: a11y.SPOKEN_VERDICT.match(table.message.name)
                  and all(a11y.CARD.match(n) for n in table.names(table.computer)))
    verdict = table.message.name
    news = a11y.news_of(verdict, table.names(table.computer))
    ear.hear("the showdown", since, news)
    # Orca may say more after the showdown (the focus moving on); none of it is the verdict.
    since_menu = ear.mark()
    heard = ear.spoken[since[0]:]
    told = [s for s in heard if verdict.split()[0] in s]
    if len(told) != 1:
        raise Failure(f"the showdown was said {len(told)} times: {heard}")
    handed = [h for h in ear.handed[since[1]:] if plain(verdict.split()[0]) in plain(h)]
    if len(handed) != 1:
        raise Failure(f"the synthesizer got the showdown {len(handed)} times: {ear.handed[since[1]:]}")

    # Shift+F10: the menu, its first entry selected and said.
    step(ear, "the menu's first entry", ["shift+F10"], said(ABOUT_ENTRY))

    # Enter: the About box, with both of its lines, and its OK button.
    since, _ = step(ear, "the About box", ["Return"], said(ABOUT_TITLE), focus=False)
    ear.wait("the About box's lines", since,
             lambda spoken, handed: any(s.rstrip(".") == a11y.ABOUT_LINES for s in spoken))
    ear.wait("the OK button", since, said("OK"))
    if not any(plain(a11y.ABOUT_LINES) in plain(h) for h in ear.handed[since[1]:]):
        raise Failure(f"the synthesizer did not get the About box's lines: {ear.handed[since[1]:]}")
    a11y.wait_for("the About box", lambda: a11y.find_dialog(app, ABOUT_TITLE))

    # Enter closes the box, Esc ends the game.
    key("Return")
    a11y.wait_for("the About box to close", lambda: a11y.find_dialog(app, ABOUT_TITLE) is None)
    focus_table()
    key("Escape")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--speech", required=True)
    parser.add_argument("--synthesizer", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--orca-pid", type=int, required=True)
    args = parser.parse_args()
    ear = Ear(args.speech, args.synthesizer, args.orca_pid)
    began = time.monotonic()
    status = 0
    try:
        play(args, ear)
    except (Failure, a11y.Failure) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        status = 1
    try:
        ear.read()
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        status = 1
    print("Orca said:")
    for s in ear.spoken:
        print("   ", s)
    print("The synthesizer got:")
    for h in ear.handed:
        print("   ", h)
    print("Waited:", ", ".join(f"{what} {seconds:.1f} s" for what, seconds in ear.waited))
    print(f"played in {time.monotonic() - began:.1f} s")
    return status


if __name__ == "__main__":
    sys.exit(main())
