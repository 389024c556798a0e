#!/usr/bin/python3
"""Plays the running program through its accessibility tree (AT-SPI), as assistive technology does.

    table_a11y.py [--ready FILE] play --template RC_FILE --keys xdotool|xdotool-focus|none [--screenshots DIR]
    table_a11y.py [--ready FILE] listen

play: checks that the table shows at its template size, plays a deal with actions only (Start,
two ticks, ChangeCard, Bet), opens the About box with the Menu key and the menu's entry (keys go
through xdotool, which first focuses the table where no window manager does), checks that it is
described by its lines, closes it with its OK button, and ends the program with Esc. Where no key can reach the program (--keys none) the About box is left
out and Finish ends it.
With --screenshots (X11 only), DIR gets screenshot.png of the dealt table with two boxes
ticked and showdown.png of the showdown, as the README and the metainfo show them.
listen: plays two deals by actions alone (focus, tick, press), one ending on the fifth exchange
and one on Bet, and checks at each step the events a screen reader receives, in order, with
what each reads at once: focus moves, the status region's one name change for each message and
the table's description after it, each as one line, one notification showing for each count
with the player's cards after it and for the showdown with the computer's (a screen reader
speaks it wherever the focus is), the boxes' descriptions following the sorted hand, the
computer's cards face down until the showdown, and, when the focused button goes off, one focus
move to Start before the showdown text.
Prints what was heard, step by step.
Exits 0 when all holds, 1 with a message on the first thing that does not, 2 on a bad call.
"""

import argparse
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

DEADLINE = 20.0  # seconds for any one thing to happen; only a hang guard

# The template font's base units at 96 DPI: the substitute fonts share its 6 x 12 metrics.
BASE_X, BASE_Y = 6, 12
COUNT_5 = "カード交換はあと5回できます。"
FACE_DOWN = "裏向きのカード"
from cardnames import NAMES as CARD_NAMES  # noqa: E402
VERDICT = re.compile(r"^(あなたの勝ちです。|引き分けです。|あなたの負けです。)")
# The showdown's three lines as a screen reader gets them: one line.
SPOKEN_VERDICT = re.compile(VERDICT.pattern + r" コンピュータ：\S+ あなた　　　：\S+$")
ABOUT_ENTRY = "Corvanta のﾊﾞｰｼﾞｮﾝ情報(A)..."
ABOUT_TITLE = "Corvantaのﾊﾞｰｼﾞｮﾝ情報"
ABOUT_LINES = "Corvanta Version 1.0 ひとりで遊ぶ五枚ドローポーカー"


class Failure(Exception):
    pass


class Events:
    """The events a screen reader would receive, in order, each with what it reads at once."""

    TYPES = ("object:", "window:", "focus:")

    def __init__(self):
        self.log = []
        self.popups = []
        for t in self.TYPES:
            pyatspi.Registry.registerEventListener(self.on_event, t)

    def on_event(self, event):
        try:
            source = event.source
            role = source.getRoleName()
            # What a screen reader reads on the event: the source's name, and its description
            # when that is what changed.
            described = source.description if event.type.endswith("accessible-description") else ""
            # A notification is read by the texts it holds.
            name = "".join(c.name for c in children(source)) if role == "notification" else source.name
            self.log.append((event.type, role, name, described, event.detail1))
            # Popup menus are no children of the application: they are found by their events.
            if role == "popup menu" and event.type == "object:state-changed:showing" and event.detail1:
                self.popups.append(source)
        except (GLib.Error, RuntimeError):
            pass

    def heard(self, start=0):
        """The events from index start that a screen reader presents, as short tuples."""
        out = []
        for kind, role, name, described, detail in self.log[start:]:
            if kind == "object:state-changed:focused" and detail:
                out.append(("focus", role, name))
            elif kind == "object:property-change:accessible-name" and role in ("status bar", "image"):
                out.append(("name", role, name))
            elif kind == "object:property-change:accessible-description":
                out.append(("description", role, name, described))
            elif kind == "object:state-changed:checked":
                out.append(("checked" if detail else "unchecked", name))
            elif kind == "object:state-changed:sensitive" and role == "push button":
                out.append(("sensitive" if detail else "insensitive", name))
            elif kind == "object:state-changed:showing" and role == "notification" and detail:
                out.append(("notification", name))
        return out


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, deadline=DEADLINE):
    """Polls probe() while dispatching events until it returns something true."""
    end = time.monotonic() + deadline
    while True:
        pump()
        try:
            value = probe()
        except (GLib.Error, RuntimeError, LookupError):
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"gave up waiting for {what}")
        GLib.usleep(20000)


def children(obj):
    # Windows come and go (menus, the About box): read them afresh, not from the client's cache.
    # A window on its way out can leave a hole for a moment.
    obj.clearCache()
    return [c for c in (obj.getChildAtIndex(i) for i in range(obj.childCount)) if c is not None]


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def size(obj):
    ext = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.width, ext.height


def position(obj):
    ext = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x, ext.y


def do(obj, action):
    iface = obj.queryAction()
    names = [iface.getName(i) for i in range(iface.nActions)]
    if action not in names:
        raise Failure(f"{obj.getRoleName()} '{obj.name}' has no action {action}: {names}")
    iface.doAction(names.index(action))


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "corvanta":
            return app
    return None


def find_dialog(app, title):
    for window in children(app):
        if window.getRoleName() == "dialog" and window.name == title and showing(window):
            return window
    return None


class Table:
    """The table dialog's accessible objects, found by role, name and place."""

    def __init__(self, dialog):
        self.dialog = dialog
        kids = children(dialog)
        self.buttons = {k.name: k for k in kids if k.getRoleName() == "push button"}
        boxes = [k for k in kids if k.getRoleName() == "check box"]
        self.boxes = sorted(boxes, key=lambda b: position(b)[0])
        # The message area is the table's status region; the card places, images once they show
        # a card, lie above and below it.
        status = [k for k in kids if k.getRoleName() == "status bar"]
        if len(status) != 1:
            raise Failure(f"{len(status)} status regions on the table, not one")
        self.message = status[0]
        cards = [k for k in kids if k.getRoleName() in ("label", "image")]
        top = position(self.message)[1]
        self.computer = sorted([c for c in cards if position(c)[1] < top], key=lambda c: position(c)[0])
        self.player = sorted([c for c in cards if position(c)[1] > top], key=lambda c: position(c)[0])
        for name in ("Start", "ChangeCard", "Bet", "Finish"):
            if name not in self.buttons:
                raise Failure(f"no button named {name}: {sorted(self.buttons)}")
        if (len(self.boxes), len(self.computer), len(self.player)) != (5, 5, 5):
            raise Failure(f"{len(self.boxes)} boxes, {len(self.computer)} + {len(self.player)} card places")

    def names(self, places):
        return [p.name for p in places]

    def sensitive(self, name):
        return states(self.buttons[name]).contains(pyatspi.STATE_SENSITIVE)

    def checked(self, box):
        return states(box).contains(pyatspi.STATE_CHECKED)


def expected_size(rc_file):
    with open(rc_file, encoding="utf-8") as f:
        m = re.search(r"^IDD_CORVANTA_DIALOG\s+DIALOGEX\s+\d+,\s*\d+,\s*(\d+),\s*(\d+)", f.read(), re.M)
    if not m:
        raise Failure(f"no IDD_CORVANTA_DIALOG template in {rc_file}")
    return round(int(m.group(1)) * BASE_X / 4), round(int(m.group(2)) * BASE_Y / 8)


def press_key(keys, key, held_until=None):
    """Presses key; with held_until, holds it down until held_until() is true, as a hand does."""
    if keys == "none":
        raise Failure(f"cannot press {key}: no way to send keys")
    if keys == "xdotool-focus":
        # No window manager gives the table the focus, nor gives it back after the About box.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Corvanta$",
                        "windowfocus", "--sync"], check=True, timeout=DEADLINE)
    if held_until is None:
        subprocess.run(["xdotool", "key", key], check=True, timeout=DEADLINE)
        return
    subprocess.run(["xdotool", "keydown", key], check=True, timeout=DEADLINE)
    try:
        wait_for(f"what {key} does", held_until)
    finally:
        subprocess.run(["xdotool", "keyup", key], check=True, timeout=DEADLINE)


def screenshot(directory, name):
    if directory:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Corvanta$"],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["import", "-window", window, f"{directory}/{name}"], check=True, timeout=DEADLINE)


def play_deal(table, shots):
    do(table.buttons["Start"], "Press")
    wait_for("the deal", lambda: table.message.name == COUNT_5
             and all(n in CARD_NAMES for n in table.names(table.player))
             and table.names(table.computer) == [FACE_DOWN] * 5
             and table.sensitive("ChangeCard") and table.sensitive("Bet"))
    dealt = table.names(table.player)

    do(table.boxes[0], "Toggle")
    do(table.boxes[1], "Toggle")
    wait_for("two ticks", lambda: table.checked(table.boxes[0]) and table.checked(table.boxes[1]))
    screenshot(shots, "screenshot.png")
    do(table.buttons["ChangeCard"], "Press")
    wait_for("the exchange", lambda: table.message.name == "カード交換はあと4回できます。"
             and not any(table.checked(b) for b in table.boxes))
    after = table.names(table.player)
    if not all(n in CARD_NAMES for n in after) or len(set(after)) != 5:
        raise Failure(f"the hand after the exchange reads {after}")
    if not set(dealt[2:]) <= set(after):
        raise Failure(f"an unticked card went: dealt {dealt}, now {after}")

    do(table.buttons["Bet"], "Press")
    wait_for("the showdown", lambda: VERDICT.match(table.message.name)
             and all(n in CARD_NAMES for n in table.names(table.computer))
             and not table.sensitive("ChangeCard") and not table.sensitive("Bet"))
    screenshot(shots, "showdown.png")
    text = table.message.name
    if not SPOKEN_VERDICT.match(text):
        raise Failure(f"the showdown reads {text!r}")
    return text


def wait_until_active(dialog, keys):
    """Where a compositor or window manager hands out the keyboard, waits until the table has it."""
    if keys == "xdotool":
        wait_for("the table to be the active window",
                 lambda: states(dialog).contains(pyatspi.STATE_ACTIVE))


def open_about(app, dialog, keys, events):
    def entry():
        for popup in events.popups:
            for item in children(popup):
                if item.getRoleName() == "menu item" and item.name == ABOUT_ENTRY:
                    return item
        return None

    # The Menu key opens the table's menu, which carries the About entry. The key is held until
    # the menu shows: a Wayland compositor grants the menu its grab only for the serial of the
    # key press, and a release that came first would be the latest serial.
    wait_until_active(dialog, keys)
    press_key(keys, "Menu", held_until=entry)
    do(entry(), "Press")
    try:
        about = wait_for("the About box", lambda: find_dialog(app, ABOUT_TITLE))
    except Failure as e:
        windows = [(w.getRoleName(), w.name, showing(w)) for w in children(app)]
        raise Failure(f"{e}; windows: {windows}") from None
    texts = [k.name for k in children(about) if k.getRoleName() == "label"]
    if "Corvanta Version 1.0" not in texts:
        raise Failure(f"About box texts {texts}")
    if about.description != ABOUT_LINES:
        raise Failure(f"the About box is described as {about.description!r}, not by its lines")
    ok = [k for k in children(about) if k.getRoleName() == "push button" and k.name == "OK"]
    if not ok:
        raise Failure("the About box has no OK button")
    do(ok[0], "Press")
    wait_for("the About box to close", lambda: find_dialog(app, ABOUT_TITLE) is None)


def open_table():
    app = wait_for("the corvanta program on the accessibility bus", find_app)
    dialog = wait_for("the table", lambda: find_dialog(app, "Corvanta"))
    return app, dialog


def settle(dialog):
    """Returns once every event the program sent before now has been dispatched: its answer to
    a question comes after them on the same connection."""
    dialog.clearCache()
    dialog.getState()
    pump()


class Listener:
    """Steps of play by actions alone, each with the events a screen reader hears for it."""

    def __init__(self, events, dialog, table):
        self.events, self.dialog, self.table = events, dialog, table
        self.transcript = []
        self.start = 0

    def step(self, what, action, done):
        start = self.start = len(self.events.log)
        action()
        wait_for(what, done)
        settle(self.dialog)
        heard = self.events.heard(start)
        self.transcript.append((what, heard))
        return heard

    def focus(self, obj):
        """Moves the focus to obj, as Tab would; a focus already there moves nowhere."""
        already = states(obj).contains(pyatspi.STATE_FOCUSED)
        heard = self.step(f"the focus on {obj.name}", lambda: do(obj, "SetFocus"),
                          lambda: states(obj).contains(pyatspi.STATE_FOCUSED))
        want = [] if already else [("focus", obj.getRoleName(), obj.name)]
        expect(heard, want, f"moving the focus to {obj.name}")

    def announced(self, text):
        """Whether the notification of text with the player's cards has shown since the step
        began: it comes once the handler is done, after the step's other events."""
        return ("notification", news_of(text, self.table.names(self.table.player))) in self.events.heard(self.start)

    def news(self, heard, text, what, aloud=True, cards=None):
        """The message area's one name change to text, and the table's description after it;
        aloud, one notification of text and the cards (the player's unless given) after both,
        else none (the table is read instead)."""
        status = [e for e in heard if e[:2] == ("name", "status bar")]
        described = [e for e in heard if e[:2] == ("description", "dialog")]
        expect(status, [("name", "status bar", text)], f"the status region on {what}")
        expect(described, [("description", "dialog", "Corvanta", text)], f"the table's description on {what}")
        if heard.index(described[0]) < heard.index(status[0]):
            raise Failure(f"on {what} the table's description came before the status region's text")
        told = [e for e in heard if e[0] == "notification"]
        news = news_of(text, self.table.names(self.table.player) if cards is None else cards)
        expect(told, [("notification", news)] if aloud else [], f"the notifications on {what}")
        if told and heard.index(told[0]) < heard.index(described[0]):
            raise Failure(f"on {what} the notification came before the table's description")

    def boxes_follow_the_hand(self, heard, what):
        t = self.table
        cards = t.names(t.player)
        described = [b.description for b in t.boxes]
        if described != cards:
            raise Failure(f"after {what} the boxes describe {described}, the cards are {cards}")
        for e in heard:
            if e[:2] == ("description", "check box"):
                index = int(e[2][0]) - 1
                if e[3] != cards[index]:
                    raise Failure(f"after {what} box {e[2]} was described as {e[3]}, not {cards[index]}")

    def no_focus(self, heard, what):
        moves = [e for e in heard if e[0] == "focus"]
        if moves:
            raise Failure(f"{what} moved the focus: {moves}")

    def deal(self):
        t = self.table
        self.focus(t.buttons["Start"])
        heard = self.step("the deal", lambda: do(t.buttons["Start"], "Press"),
                          lambda: t.message.name == COUNT_5 and t.names(t.computer) == [FACE_DOWN] * 5
                          and all(n in CARD_NAMES for n in t.names(t.player))
                          and [b.description for b in t.boxes] == t.names(t.player)
                          and self.announced(COUNT_5))
        self.news(heard, COUNT_5, "Start")
        self.no_focus(heard, "Start")
        self.boxes_follow_the_hand(heard, "Start")

    def exchange(self, n, last=False):
        """Ticks the first box and exchanges: the n-th exchange of the deal."""
        t = self.table
        box = t.boxes[0]
        self.focus(box)
        heard = self.step("the tick", lambda: do(box, "Toggle"), lambda: t.checked(box))
        expect(heard, [("checked", box.name)], "ticking a box")
        button = t.buttons["ChangeCard"]
        self.focus(button)
        if not last:
            text = f"カード交換はあと{5 - n}回できます。"
            heard = self.step(f"exchange {n}", lambda: do(button, "Press"),
                              lambda: t.message.name == text and not t.checked(box) and self.announced(text))
            self.news(heard, text, f"exchange {n}")
            self.no_focus(heard, f"exchange {n}")
            self.boxes_follow_the_hand(heard, f"exchange {n}")
            if t.names(t.computer) != [FACE_DOWN] * 5 or any(e[1:] == ("image", FACE_DOWN) for e in heard):
                raise Failure(f"exchange {n} touched the computer's cards: {t.names(t.computer)}")
            return
        self.showdown(button, f"exchange {n}")

    def showdown(self, button, what):
        t = self.table
        start = t.buttons["Start"]
        shown = lambda: ("notification", news_of(t.message.name, t.names(t.computer))) in self.events.heard(self.start)
        heard = self.step(f"the showdown on {what}", lambda: do(button, "Press"),
                          lambda: VERDICT.match(t.message.name)
                          and states(start).contains(pyatspi.STATE_FOCUSED) and shown())
        text = t.message.name
        if not SPOKEN_VERDICT.match(text):
            raise Failure(f"after {what} the status region reads {text!r}")
        self.news(heard, text, what, cards=t.names(t.computer))
        self.boxes_follow_the_hand(heard, what)
        if not all(n in CARD_NAMES for n in t.names(t.computer)):
            raise Failure(f"after {what} the computer's cards read {t.names(t.computer)}")
        for name in ("ChangeCard", "Bet"):
            if ("insensitive", name) not in heard:
                raise Failure(f"{what} did not tell that {name} is off: {heard}")
            if states(t.buttons[name]).contains(pyatspi.STATE_FOCUSED):
                raise Failure(f"after {what} the focus is still on {name}, which is off")
        # The focused button goes off: the focus goes to Start first, once, before the showdown
        # text, so the keyboard goes on working; the showdown is then news, as every count is.
        moves = [e for e in heard if e[0] == "focus"]
        expect(moves, [("focus", "push button", "Start")], f"the focus on {what}")
        if heard.index(moves[0]) > heard.index(next(e for e in heard if e[:2] == ("name", "status bar"))):
            raise Failure(f"on {what} the focus reached Start after the showdown text")
        if states(self.dialog).contains(pyatspi.STATE_FOCUSED):
            raise Failure(f"after {what} the focus is on the table itself, not on Start")
        if self.dialog.description != text:
            raise Failure(f"the table reads {self.dialog.description!r} after {what}, not the showdown")


def news_of(text, cards):
    """What the program announces: text, then five cards by their names."""
    return " ".join([text] + cards)


def expect(got, want, what):
    if got != want:
        raise Failure(f"{what}: heard {got}, expected {want}")


def listen(args, events):
    """Two deals by actions alone: five exchanges, the last showing down; then one exchange and
    Bet. What a screen reader hears is checked at each step, and printed."""
    app, dialog = open_table()
    table = Table(dialog)
    ear = Listener(events, dialog, table)
    try:
        ear.deal()
        for n in range(1, 6):
            ear.exchange(n, last=n == 5)
        ear.deal()
        ear.exchange(1)
        ear.focus(table.buttons["Bet"])
        ear.showdown(table.buttons["Bet"], "Bet")
    finally:
        for what, heard in ear.transcript:
            print(f"{what}:")
            for e in heard:
                print("   ", " | ".join(str(x).replace("\n", " / ") for x in e))
    do(table.buttons["Finish"], "Press")


def play(args, events):
    app, dialog = open_table()
    want = expected_size(args.template)
    try:
        wait_for(f"the table at its template size {want}", lambda: size(dialog) == want)
    except Failure as e:
        raise Failure(f"{e}: it is {size(dialog)}") from None
    table = Table(dialog)
    if table.message.name or any(table.names(table.player)) or table.sensitive("Bet"):
        raise Failure("the table is not empty before the first deal")

    text = play_deal(table, args.screenshots)
    print("showdown:", text.replace("\r\n", " / ").replace("\n", " / "))
    if args.keys == "none":
        print("no keys reach the program here: the About entry is not tried")
    else:
        open_about(app, dialog, args.keys, events)
        if table.message.name != text:
            raise Failure("the About box changed the table")

    if args.keys != "none":
        wait_until_active(dialog, args.keys)
        press_key(args.keys, "Escape")
    else:
        do(table.buttons["Finish"], "Press")
    print("table played, About opened and closed, program asked to end")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ready", help="a file made once the listeners are registered")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("play")
    p.add_argument("--template", required=True)
    p.add_argument("--keys", choices=["xdotool", "xdotool-focus", "none"], required=True)
    p.add_argument("--screenshots")
    sub.add_parser("listen")
    args = parser.parse_args()
    events = Events()
    if args.ready:
        open(args.ready, "w").close()
    try:
        (play if args.command == "play" else listen)(args, events)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        print("last events:", *[f"  {e}" for e in events.log[-12:]], sep="\n", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
