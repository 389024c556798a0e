"""What the Orca screen reader said and what reached the speech synthesizer, and a deal and the
About box played by keyboard and checked by ear, for the Orca tests of the program and the page.

A player (orca_play.py, the page's orca_page.py) gives the session a table: how to hand it the
keyboard and press a key, and how to read its true state (the message, the cards, the boxes)
to know what should be heard. Each step waits, with a hang guard, until what it should bring has
been spoken and handed on; nothing waits a fixed time.
"""

import os
import re
import sys
import time

DEADLINE = 30.0  # seconds for any one thing to be heard; only a hang guard

COUNT_5 = "カード交換はあと5回できます。"
from cardnames import NAMES as CARD_NAMES
# The showdown's three lines as a screen reader gets them: one line.
SPOKEN_VERDICT = re.compile(r"^(あなたの勝ちです。|引き分けです。|あなたの負けです。)"
                            r" コンピュータ：\S+ あなた　　　：\S+$")
BOX_NAMES = [f"{i}枚目を交換" for i in range(1, 6)]
TABLE_TITLE = "Corvanta"
ABOUT_ENTRY = "Corvanta のﾊﾞｰｼﾞｮﾝ情報(A)..."
ABOUT_TITLE = "Corvantaのﾊﾞｰｼﾞｮﾝ情報"
ABOUT_LINES = "Corvanta Version 1.0 ひとりで遊ぶ五枚ドローポーカー"

# An utterance in Orca's debug log: the text in quotes, then the voice it was spoken in.
SPOKEN = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?\s*$", re.S)

# What the speech service makes of punctuation before the synthesizer gets it, in the words of
# its Japanese symbol tables at Orca's punctuation level, and the marks that it drops.
SYMBOL_WORDS = ("マル", "テン", "コロン", "ピリオド")
MARKS = re.compile(r"[\s。、：:.]")


class Failure(Exception):
    pass


def plain(text):
    """A text without its punctuation and spaces, nor the speech service's words for the marks:
    what must reach the synthesizer of it, word for word, whatever the service says of them."""
    text = MARKS.sub("", text)
    for word in SYMBOL_WORDS:
        text = text.replace(word, "")
    return text


def news_of(text, cards):
    """What the program announces: text, then five cards by their names."""
    return " ".join([text] + cards)


def said(text):
    """A probe: Orca said text, alone or as the start of one utterance (which Orca may end with
    a full stop)."""
    return lambda spoken, handed: any(s.rstrip(".").startswith(text.rstrip(".")) for s in spoken)


def wait_for(what, probe, pump=lambda: None, errors=(), deadline=DEADLINE):
    """Polls probe() until it returns something true; the deadline is a hang guard only. An
    error of the kinds given counts as not yet (a window on its way)."""
    end = time.monotonic() + deadline
    while True:
        pump()
        try:
            value = probe()
        except errors:
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"gave up waiting for {what}")
        time.sleep(0.02)


class Ear:
    """What Orca spoke and what the synthesizer was handed, read as the logs grow."""

    def __init__(self, speech, synthesizer, orca_pid, pump=lambda: None):
        self.speech_path, self.synth_path, self.orca_pid = speech, synthesizer, orca_pid
        self.pump = pump  # dispatches the player's own events while it waits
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
            self.pump()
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

    def once(self, what, since, until, text):
        """Between the two marks Orca said text, or an utterance that holds it, once, and the
        synthesizer got it once. The later mark is taken once something after it was heard:
        Orca speaks in the order things happen, so a second telling would have come first.
        Orca's saying of the table itself, by its name and role with its description (the
        message), is where the focus is, not a second telling."""
        context = f"{TABLE_TITLE} ダイアログ "
        spoken = [s for s in self.spoken[since[0]:until[0]] if not s.startswith(context)]
        if len([s for s in spoken if text in s]) != 1:
            raise Failure(f"{what} was said {len([s for s in spoken if text in s])} times: {spoken}")
        handed = [h for h in self.handed[since[1]:until[1]] if not h.startswith(context)]
        if len([h for h in handed if plain(text) in plain(h)]) != 1:
            raise Failure(f"the synthesizer got {what} other than once: {handed}")

    def report(self, began):
        print("Orca said:")
        for s in self.spoken:
            print("   ", s)
        print("The synthesizer got:")
        for h in self.handed:
            print("   ", h)
        print("Waited:", ", ".join(f"{what} {seconds:.1f} s" for what, seconds in self.waited))
        print(f"played in {time.monotonic() - began:.1f} s")


class Table:
    """What a player gives the session: the keyboard and the table's true state.

    focus() hands the table the keyboard, key(name) presses a key by its X keysym name;
    message() is the message area's text on one line, player() and computer() the names of the
    cards shown, checked(i) whether box i is ticked, about_open() whether the About box shows.
    pump() dispatches the player's own events while the session waits; errors are those its
    reading raises while a window comes or goes."""

    errors = ()

    def pump(self):
        pass

    def wait_for(self, what, probe):
        return wait_for(what, probe, self.pump, self.errors)


def step(ear, table, what, keys, probe, focus=True):
    since = ear.mark()
    if focus:
        table.focus()
    for k in keys:
        table.key(k)
    return since, ear.wait(what, since, probe)


def hear_deal(ear, table, n=""):
    """Start, Tab through the five boxes, a tick, Alt+C and Alt+B, each heard as it should be;
    returns the showdown's text and the mark before it, for hear_about."""
    wait = table.wait_for
    # Start (the focus is on it): the count, then the five cards as the table shows them.
    since = ear.mark()
    table.focus()
    table.key("Return")
    wait(f"the deal{n}", lambda: table.message() == COUNT_5
         and all(c in CARD_NAMES for c in table.player()))
    dealt = table.player()
    ear.hear(f"the deal{n}", since, news_of(COUNT_5, dealt))
    dealt_since = since

    # Tab through the five boxes: each by its name, then the card above it.
    for i, name in enumerate(BOX_NAMES):
        since, _ = step(ear, table, f"box {i + 1}{n}", ["Tab"], said(name))
        if i == 0:
            ear.once(f"the count after Start{n}", dealt_since, ear.mark(), COUNT_5)
        ear.wait(f"box {i + 1}'s card{n}", since,
                 lambda spoken, handed: any(s.rstrip(".") == dealt[i] for s in spoken))
        if not any(s.startswith(name) and "not checked" in s for s in ear.spoken[since[0]:]):
            raise Failure(f"box {i + 1}{n} was not said to be unticked: {ear.spoken[since[0]:]}")

    # Space ticks the fifth box, and Orca says so.
    step(ear, table, f"the tick{n}", ["space"],
         lambda spoken, handed: "checked" in [s.rstrip(".") for s in spoken])
    wait(f"the tick on the table{n}", lambda: table.checked(4))

    # Alt+C: the exchange, and the new hand.
    since = ear.mark()
    table.focus()
    table.key("alt+c")
    want = "カード交換はあと4回できます。"
    wait(f"the exchange{n}", lambda: table.message() == want and not table.checked(4))
    ear.hear(f"the exchange{n}", since, news_of(want, table.player()))
    exchanged_since = since
    if not set(dealt[:4]) <= set(table.player()):
        raise Failure(f"an unticked card went: dealt {dealt}, now {table.player()}")

    # Alt+B: the showdown, the verdict and the computer's cards, once.
    since = ear.mark()
    table.focus()
    table.key("alt+b")
    wait(f"the showdown{n}", lambda: SPOKEN_VERDICT.match(table.message())
         and all(c in CARD_NAMES for c in table.computer()))
    verdict = table.message()
    ear.hear(f"the showdown{n}", since, news_of(verdict, table.computer()))
    ear.once(f"the count after the exchange{n}", exchanged_since, ear.mark(), want)
    return verdict, since


def hear_about(ear, table, showdown, n=""):
    """Shift+F10 and the menu's first entry, Enter and the About box with both of its lines and
    its OK button. showdown is what hear_deal returned: the verdict was said once before the
    menu (Orca may say more after the showdown, the focus moving on, but not the verdict)."""
    verdict, since_showdown = showdown
    step(ear, table, f"the menu's first entry{n}", ["shift+F10"], said(ABOUT_ENTRY))
    ear.once(f"the showdown{n}", since_showdown, ear.mark(), verdict.split()[0])
    since, _ = step(ear, table, f"the About box{n}", ["Return"], said(ABOUT_TITLE), focus=False)
    # Both lines whole, alone or after the box's name and role (a browser's screen reader says
    # a dialog's description with them).
    lines = (ABOUT_LINES, f"{ABOUT_TITLE} ダイアログ {ABOUT_LINES}")
    ear.wait(f"the About box's lines{n}", since,
             lambda spoken, handed: any(s.rstrip(".") in lines for s in spoken))
    ear.wait(f"the OK button{n}", since, said("OK"))
    if not any(plain(ABOUT_LINES) in plain(h) for h in ear.handed[since[1]:]):
        raise Failure(f"the synthesizer did not get the About box's lines: {ear.handed[since[1]:]}")
    table.wait_for(f"the About box{n}", table.about_open)


def hear_closed(ear, table, showdown, n=""):
    """Esc closes the About box, and Orca says where the focus is: the table by its name, with
    its message (the showdown's text) whole, then the focused Start, in that order."""
    verdict, _ = showdown
    since = ear.mark()
    table.key("Escape")  # the About box has the keyboard
    table.wait_for(f"the About box to close{n}", lambda: not table.about_open())
    table.focus()  # where no window manager gives the table the keyboard back

    def probe(spoken, handed):
        told = [i for i, s in enumerate(spoken) if s.startswith(TABLE_TITLE)]
        if not told:
            return None
        rest = spoken[told[0]:]
        message = [i for i, s in enumerate(rest) if plain(verdict) in plain(s)]
        start = [i for i, s in enumerate(rest) if s.startswith("Start")]
        return message and start and message[0] < start[-1]
    ear.wait(f"the table, its message and Start after the About box{n}", since, probe)
    if not any(plain(verdict) in plain(h) for h in ear.handed[since[1]:]):
        raise Failure(f"the synthesizer did not get the message after the About box{n}: "
                      f"{ear.handed[since[1]:]}")


def hear_session(ear, table, before):
    """The session both players play, from the table with the focus on Start: two deals, each
    with the About box opened and closed, then Esc."""
    table.focus()
    ear.wait("the table", before, said("Start"))
    for n in ("", " in the second deal"):
        showdown = hear_deal(ear, table, n)
        hear_about(ear, table, showdown, n)
        hear_closed(ear, table, showdown, n)
    # Esc ends the game.
    table.focus()
    table.key("Escape")


def main(play, what, errors=(), player_arguments=(), skip=None, pump=None):
    """A player's command line and run: its own arguments (player_arguments: (flag, help) pairs)
    and the ones orca_test.sh passes; skip() may return a reason to skip (exit 77). play(args,
    ear) plays; errors are its own failures beside Failure. Exits 0 when all holds."""
    import argparse

    parser = argparse.ArgumentParser()
    for flag, text in player_arguments:
        parser.add_argument(flag, required=True, help=text)
    for flag in ("--speech", "--synthesizer", "--workdir"):
        parser.add_argument(flag, required=True)
    parser.add_argument("--orca-pid", type=int, required=True)
    args = parser.parse_args()
    reason = skip() if skip else None
    if reason:
        print(f"SKIP: {reason}")
        return 77
    ear = Ear(args.speech, args.synthesizer, args.orca_pid, *([pump] if pump else []))
    began = time.monotonic()
    status = 0
    try:
        play(args, ear)
    except (Failure, *errors) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        status = 1
    try:
        ear.read()
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        status = 1
    ear.report(began)
    if not status:
        print(f"orca: {what}, heard as a blind player hears them")
    return status
