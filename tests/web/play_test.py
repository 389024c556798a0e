#!/usr/bin/python3
"""Plays the page in headless Chromium as a player would: deals with the mouse and with the
keyboard alone, every showdown checked against our scorer, the About box, the context menu's
keys, the end of the game and another game, and what the accessibility tree reads.

Usage: play_test.py PAGEDIR SHOWDOWN_JS [SCALE]
"""
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as pagemod  # noqa: E402
from page import ALT, IN_VIEW, SHIFT, ax_property, ax_value  # noqa: E402

START = "カード交換はあと5回できます。"
BACK = "裏向きのカード"
SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "webserve.py")

failures = []


def check(condition, what, seen=None):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what}" + (f" (seen: {seen!r})" if seen is not None else ""))


def count_message(n):
    return f"カード交換はあと{n}回できます。"


def showdown(script, hands):
    out = subprocess.run(["node", "--no-experimental-fetch", script] + hands[0] + hands[1],
                         check=True, capture_output=True, text=True).stdout
    return out.replace("\r\n", "\n")


def check_showdown(p, script, what):
    s = p.probe()
    computer, player = s["hands"]
    check(None not in computer and BACK not in computer, f"{what}: computer's cards face up",
          computer)
    check(s["buttons"]["ChangeCard"] is False and s["buttons"]["Bet"] is False,
          f"{what}: ChangeCard and Bet off after the showdown", s["buttons"])
    if None in computer or None in player:
        return
    check(s["message"] == showdown(script, [computer, player]),
          f"{what}: showdown text as our scorer has it", s["message"])


def deal_by_mouse(p, script):
    p.click(p.button("Start"))
    s = p.probe()
    check(s["message"] == START, "Start: the count message", s["message"])
    check(s["hands"][0] == [BACK] * 5, "Start: the computer's cards face down", s["hands"][0])
    check(None not in s["hands"][1], "Start: five cards for the player", s["hands"][1])
    check([b["description"] for b in s["boxes"]] == s["hands"][1],
          "each box described by the card above it", s["boxes"])
    check(s["focus"] == "Start", "the focus stays on Start after the click", s["focus"])
    p.click(p.box(0))
    p.click(p.box(2))
    s = p.probe()
    check([b["checked"] for b in s["boxes"]] == [True, False, True, False, False],
          "a click ticks a box", [b["checked"] for b in s["boxes"]])
    before = s["hands"][1]
    p.click(p.button("ChangeCard"))
    s = p.probe()
    check(s["message"] == count_message(4), "ChangeCard: one exchange fewer", s["message"])
    check(not any(b["checked"] for b in s["boxes"]), "ChangeCard unticks the boxes")
    # A thrown card goes back into the deck first, so it may come back.
    check(len(set(before) & set(s["hands"][1])) >= 3, "the unticked cards kept",
          (before, s["hands"][1]))
    p.click(p.button("Bet"))
    check_showdown(p, script, "Bet by mouse")


def news_tips_and_scale(p):
    """What a screen reader hears of a deal, the buttons' tips, and the cards drawn again when
    the display's scale changes (zoom, another screen)."""
    s = p.probe()
    # The region lies inside the open dialog: the page outside it is inert, heard by no one.
    news = p.eval("(document.querySelector('dialog[open] .wnd-news') || {}).textContent || ''")
    # At the showdown: the verdict on one line, then the computer's cards.
    check(news.startswith(re.sub(r"\n+", " ", s["message"]).strip()) and
          all(c in news for c in s["hands"][0]),
          "the news live region holds the last message and the cards", news)
    check(p.eval("document.querySelector('dialog[open] [role=status]').getAttribute('aria-live')")
          == "off", "the status region stays quiet while the program announces its news")
    tips = p.eval("Array.prototype.map.call(document.querySelectorAll('dialog[open] button'),"
                  " function(b) { return b.title; })")
    check(tips == ["ポーカーを始める", "チェックしたカードを交換する", "勝負する", "終了する"],
          "each button has its tooltip", tips)
    scale = p.browser.scale
    other = 3 if scale == 1 else 1
    size = p.eval("[innerWidth, innerHeight]")
    p.browser.send("Emulation.setDeviceMetricsOverride", width=size[0], height=size[1],
                   deviceScaleFactor=other, mobile=False)
    # The emulated display sends no change of its own: the next input brings it.
    x, y = p.center("document.querySelector('dialog[open] .wnd-client')")
    p.browser.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    p.wait("Array.prototype.every.call(document.querySelectorAll('dialog[open] fieldset canvas'),"
           " function(c) { return !c.getAttribute('aria-label') || c.width === %d; })"
           % (71 * other), f"the cards drawn again at {other}x")
    check(p.probe()["hands"] == s["hands"], "the same cards after the scale changed")
    p.browser.send("Emulation.clearDeviceMetricsOverride")
    p.browser.send("Input.dispatchMouseEvent", type="mouseMoved", x=x + 1, y=y)
    p.wait("Array.prototype.every.call(document.querySelectorAll('dialog[open] fieldset canvas'),"
           " function(c) { return !c.getAttribute('aria-label') || c.width === %d; })"
           % (71 * scale), f"the cards drawn again at {scale}x")


def deal_by_keys(p, script):
    p.key("S", ALT)
    s = p.probe()
    check(s["message"] == START, "Alt+S deals", s["message"])
    # Tab walks the boxes; Space ticks on its way up.
    p.key("Tab")
    s = p.probe()
    check(s["focus"] == "1枚目を交換", "Tab from Start reaches the first box", s["focus"])
    p.key("Space", up=False)
    check(not p.probe()["boxes"][0]["checked"], "Space ticks only when it goes up")
    p.browser.send("Input.dispatchKeyEvent", type="keyUp", key=" ", code="Space",
                   windowsVirtualKeyCode=32)
    check(p.probe()["boxes"][0]["checked"], "Space ticks the focused box")
    p.key("Tab")
    p.key("Tab", SHIFT)
    check(p.probe()["focus"] == "1枚目を交換", "Shift+Tab goes back")
    p.key("C", ALT)
    check(p.probe()["message"] == count_message(4), "Alt+C exchanges the ticked card")
    for n in range(3, -1, -1):
        # From ChangeCard, Shift+Tab reaches the last box.
        p.key("Tab", SHIFT)
        p.key("Space")
        p.key("C", ALT)
        if n:
            check(p.probe()["message"] == count_message(n), f"exchange by keys to {n} left")
    s = p.probe()
    check(s["buttons"]["ChangeCard"] is False, "the fifth exchange ends the deal")
    check_showdown(p, script, "fifth exchange by keys")
    # The focus is where the keys still work: Tab reaches a control, Enter on Start deals.
    for _ in range(12):
        if p.probe()["focus"] == "Start":
            break
        p.key("Tab")
    check(p.probe()["focus"] == "Start", "Tab reaches Start after the showdown")
    p.key("Enter")
    s = p.probe()
    check(s["message"] == START, "Enter on Start deals", s["message"])
    p.key("B", ALT)
    check_showdown(p, script, "Bet by Alt+B")
    p.key("F1")
    s = p.probe()
    check(s["dialogs"] == 1 and s["message"] != START, "F1 does nothing", s)


def about_box(p):
    before = p.probe()
    p.click("document.querySelector('dialog[open] .wnd-client')", button="right")
    s = p.probe()
    check(s["menu"], "a right click opens the context menu")
    check(s["focus"].startswith("menu:Corvanta"), "the menu's About entry has the focus",
          s["focus"])
    p.key("Enter")
    s = p.probe()
    check(s["dialogs"] == 2, "Enter on the entry opens the About box", s)
    check(s.get("caption") == "Corvantaのﾊﾞｰｼﾞｮﾝ情報", "the About box's caption", s.get("caption"))
    check("Corvanta Version 1.0" in s.get("texts", []), "the About box's version line",
          s.get("texts"))
    check(s.get("focus") == "OK", "OK has the focus in the About box", s.get("focus"))
    p.key("F1")
    check(p.probe()["dialogs"] == 2, "F1 in the About box does nothing")
    tree = p.ax_tree()
    dialogs = [n for n in tree if ax_value(n, "role") == "dialog"]
    check(any(ax_value(n, "name") == "Corvantaのﾊﾞｰｼﾞｮﾝ情報" for n in dialogs),
          "the About box reads as a dialog by its caption")
    p.key("Enter")
    s = p.probe()
    check(s["dialogs"] == 1, "Enter closes the About box")
    check(s["hands"] == before["hands"] and s["message"] == before["message"],
          "the table is as it was after the About box")
    check(s["focus"] == before["focus"], "the focus is back where it was",
          (before["focus"], s["focus"]))
    # The keyboard's ways to the menu.
    for keys, what in (((("F10", SHIFT),), "Shift+F10"), ((("ContextMenu", 0),), "the Menu key")):
        for name, mods in keys:
            p.key(name, mods)
        s = p.probe()
        check(s["menu"], f"{what} opens the context menu")
        p.key("Escape")
        s = p.probe()
        check(not s["menu"] and s["dialogs"] == 1, f"Esc closes the menu opened by {what}")
    p.key("ContextMenu")
    p.key("Enter")
    check(p.probe()["dialogs"] == 2, "the About box from the keyboard")
    p.key("Escape")
    check(p.probe()["dialogs"] == 1, "Esc closes the About box")


def accessibility(p):
    s = p.probe()
    tree = p.ax_tree()
    by_role = {}
    for n in tree:
        by_role.setdefault(ax_value(n, "role"), []).append(n)
    names = lambda role: [ax_value(n, "name") for n in by_role.get(role, [])]  # noqa: E731
    check(all(b in names("button") for b in ("Start", "ChangeCard", "Bet", "Finish")),
          "the buttons read by their captions", names("button"))
    boxes = by_role.get("checkbox", [])
    check([ax_value(n, "name") for n in boxes] == [f"{i}枚目を交換" for i in range(1, 6)],
          "the boxes read by their names", [ax_value(n, "name") for n in boxes])
    check([ax_value(n, "description") for n in boxes] == s["hands"][1],
          "each box's description is the card above it",
          [ax_value(n, "description") for n in boxes])
    check([ax_property(n, "checked") for n in boxes] == ["false"] * 5 or
          all(ax_property(n, "checked") in ("false", "true") for n in boxes),
          "the boxes say whether they are ticked")
    check(set(names("group")) >= {"コンピュータの手札", "あなたの手札"},
          "the group boxes read as groups by their titles", names("group"))
    texts = [ax_value(n, "name") for n in tree
             if ax_value(n, "role") == "StaticText" and not n.get("ignored")]
    check(not {"コンピュータの手札", "あなたの手札"} & set(texts),
          "each group box's title is read once, as the group's name, not again as a text", texts)
    images = [ax_value(n, "name") for n in by_role.get("image", [])]
    check(sorted(images) == sorted(s["hands"][0] + s["hands"][1]),
          "the cards read as images by their names", images)
    status = by_role.get("status", [])
    check(len(status) == 1, "the message area is a status region", len(status))
    table = [n for n in by_role.get("dialog", []) if ax_value(n, "name") == "Corvanta"]
    # The tree reads the line breaks as spaces.
    check(len(table) == 1 and
          ax_value(table[0], "description") == re.sub(r"\n+", " ", s["message"]).strip(),
          "the table reads as a dialog described by the message",
          (table and ax_value(table[0], "description"), s["message"]))
    off = [ax_value(n, "name") for n in by_role.get("button", [])
           if ax_property(n, "disabled")]
    check(set(off) == {"ChangeCard", "Bet"} if s["buttons"]["Bet"] is False else True,
          "the buttons that are off read as unavailable", off)


def end_and_again(p):
    p.key("Escape")
    p.wait("document.querySelector('#again.shown')", "the line after the game")
    s = p.probe()
    check(s["dialogs"] == 0 and s["state"] == "ゲームは終了しました。",
          "Esc ends the game and the page says so", s["state"])
    p.click(p.button("もう一度遊ぶ"))
    p.wait('document.querySelector("dialog[open] button")', "the table again")
    s = p.probe()
    check(s["buttons"] == {"Start": True, "ChangeCard": False, "Bet": False, "Finish": True},
          "another game starts as the first", s["buttons"])
    check(s["focus"] == "Start", "Start has the focus at start-up", s["focus"])
    p.click(p.button("Finish"))
    p.wait("document.querySelector('#again.shown')", "the line after Finish")
    check(p.probe()["state"] == "ゲームは終了しました。", "Finish ends the game")


# Width, height, device scale, touch: phones upright and turned, a tablet, short windows, and
# the smallest screen the table is made to fit.
SCREENS = [(320, 568, 2, True), (360, 640, 3, True), (390, 844, 3, True), (844, 390, 3, True),
           (768, 1024, 2, True), (320, 480, 2, True), (910, 433, 1, False), (1280, 577, 1, False)]


def check_in_view(p, what):
    v = p.eval(IN_VIEW)
    check(not v["outside"] and not v["scrolls"], f"{what}: all of it in view, no scrolling", v)
    # Shown at its own size where that fits with the margin, smaller only as far as it must.
    fit = min(1, (v["view"][0] - 16) / v["size"][0], (v["view"][1] - 16) / v["size"][1])
    check(abs(v["shown"] - fit) < 0.01, f"{what}: shown at {fit:.3f}", v["shown"])
    return fit


def screens(url):
    """The table at each screen: all of it in view, played by touch where it is a touch screen
    (taps, each box's target, a long press, the caption's icon), and turned."""
    p = pagemod.Page(url, 1)
    try:
        send = p.browser.send
        for width, height, dpr, touch in SCREENS:
            what = f"{width}x{height}"
            send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=dpr, mobile=touch)
            send("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
            p.open()
            fit = check_in_view(p, what)
            press = p.tap if touch else p.click
            press(p.button("Start"))
            s = p.probe()
            check(s["message"] == START, f"{what}: Start by a {'tap' if touch else 'click'}",
                  s["message"])
            shown = min(3, max(1, math.ceil(dpr * fit - 0.01)))
            check(all(w == 71 * shown for w in s["widths"]),
                  f"{what}: cards drawn at the scale shown, {shown}x", s["widths"])
            if touch:
                touch_table(p, what, fit)
            # The caption's icon opens the menu, its entry the About box, in view too.
            press("document.querySelector('dialog[open] .wnd-icon')")
            s = p.probe()
            check(s["menu"] and s["focus"].startswith("menu:Corvanta"),
                  f"{what}: the caption's icon opens the menu", s["focus"])
            check_in_view(p, f"{what}, the menu")
            press("document.querySelector('dialog[open] [role=menuitem]')")
            s = p.probe()
            check(s["dialogs"] == 2 and s.get("focus") == "OK",
                  f"{what}: the menu's entry opens the About box", s)
            check_in_view(p, f"{what}, the About box")
            press(p.button("OK"))
            s = p.probe()
            check(s["dialogs"] == 1 and s["message"] == START, f"{what}: OK closes the About box",
                  s)
            if (width, height) == (390, 844):
                # Turned on its side: refitted at once, the same hand.
                send("Emulation.setDeviceMetricsOverride", width=height, height=width,
                     deviceScaleFactor=dpr, mobile=True,
                     screenOrientation={"type": "landscapePrimary", "angle": 90})
                p.wait("document.documentElement.clientWidth === %d" % height, "the turn")
                t = p.probe()
                check_in_view(p, f"{what} turned")
                check(t["hands"] == s["hands"], f"{what} turned: the same hand", t["hands"])
                send("Emulation.clearDeviceMetricsOverride")
        send("Emulation.clearDeviceMetricsOverride")
        send("Emulation.setTouchEmulationEnabled", enabled=False)
    finally:
        p.close()


def touch_table(p, what, fit):
    """Each box takes a tap anywhere within 24 CSS pixels square about it, as shown, and looks
    as before; a long press opens the menu, and nothing else happens."""
    half = 11.5
    for n in range(5):
        hits = p.eval(
            "(function() { var b = %s, r = b.getBoundingClientRect();"
            " var x = r.left + r.width / 2, y = r.top + r.height / 2;"
            " return [[-1, -1], [1, -1], [-1, 1], [1, 1]].map(function(o) {"
            "  var e = document.elementFromPoint(x + o[0] * %f, y + o[1] * %f);"
            "  return !!e && e.closest('.wnd-check') === b.parentNode; }); })()"
            % (p.box(n), half, half))
        check(all(hits), f"{what}: box {n + 1} takes taps 24 px square about it", hits)
    x, y = p.center(p.box(2))
    p.touch(x + half, y + half)
    s = p.probe()
    check([b["checked"] for b in s["boxes"]] == [False, False, True, False, False],
          f"{what}: a tap at the corner of the target ticks the box",
          [b["checked"] for b in s["boxes"]])
    p.touch(x + half, y + half)
    check(not p.probe()["boxes"][2]["checked"], f"{what}: a second tap unticks it")
    x, y = p.center("document.querySelector('dialog[open] [role=status]')")
    p.touch(x, y, up=False)
    p.wait("document.querySelector('dialog[open] [role=menu]')", "the menu of a long press")
    p.lift()
    s = p.probe()
    check(s["menu"] and s["focus"].startswith("menu:Corvanta") and s["dialogs"] == 1,
          f"{what}: a long press opens the menu, its entry focused", s)
    check_in_view(p, f"{what}, the menu of a long press")
    p.key("Escape")
    s = p.probe()
    check(not s["menu"] and s["message"] == START and s["dialogs"] == 1,
          f"{what}: Esc closes the menu, nothing else done", s)


def default_look(p):
    """The push button with the dialog manager's default look, and only it, has a dark frame
    one pixel wide round it, read from the screen."""
    k = p.browser.scale  # device pixels to a CSS pixel

    def framed(text):
        rows = p.pixels(p.button(text))
        ring = rows[0] + rows[-1] + [r[0] for r in rows] + [r[-1] for r in rows]
        inner = rows[k][k:-k] + rows[-1 - k][k:-k] + [r[k] for r in rows[k:-k]] + \
            [r[-1 - k] for r in rows[k:-k]]
        dark = lambda px: max(px) < 0x40  # noqa: E731
        return all(dark(px) for px in ring) and not any(dark(px) for px in inner)
    check(p.probe()["focus"] == "Start" and framed("Start") and not framed("Finish"),
          "Start, focused, has the default frame; Finish not")
    p.key("Tab", SHIFT)
    check(p.probe()["focus"] == "Finish" and framed("Finish") and not framed("Start"),
          "the frame follows the focus to Finish")
    p.key("Tab")
    check(framed("Start") and not framed("Finish"), "and back to Start")


def disabled_click(p):
    """A click on a button that is off leaves the focus where it was, and the keys act there."""
    for name in ("ChangeCard", "Bet"):
        p.click(p.button(name))
        s = p.probe()
        check(s["focus"] == "Start", f"a click on {name}, off, leaves the focus on Start",
              s["focus"])
    x, y = p.center(p.button("Bet"))
    p.touch(x, y)
    check(p.probe()["focus"] == "Start", "so does a tap")


# What a visit loads from the network, and which of it comes compressed.
VISIT = {"": True, "page.js": True, "page.css": True, "corvanta.js": True, "corvanta.wasm": True,
         "serif.woff2": False, "sans.woff2": False, "manifest.webmanifest": True}


def network(url):
    """The page's files come compressed to a browser that accepts it, and a second visit is
    answered 304 for every one of them (past the service worker, which would answer first)."""
    p = pagemod.Page(url, 1)
    try:
        send = p.browser.send
        send("Network.enable")
        send("Network.setBypassServiceWorker", bypass=True)
        for visit in (1, 2):
            p.browser.events.clear()
            p.open()
            p.wait("document.querySelector('link[rel=manifest]') && performance.getEntriesByName("
                   "new URL('manifest.webmanifest', location).href).length", "the manifest")
            # The status on the wire, which the browser's own answer (its cached copy after a
            # 304) hides.
            wire, seen = {}, {}
            for e in p.browser.events:
                if e["method"] == "Network.responseReceivedExtraInfo":
                    wire[e["params"]["requestId"]] = e["params"]["statusCode"]
            for e in p.browser.events:
                if e["method"] == "Network.responseReceived":
                    r = e["params"]["response"]
                    name = r["url"][len(url):]
                    headers = {k.lower(): v for k, v in r["headers"].items()}
                    seen[name] = (wire.get(e["params"]["requestId"]),
                                  headers.get("content-encoding"), headers.get("etag"))
            for name, compressed in VISIT.items():
                got = seen.get(name)
                if visit == 1:
                    check(got and got[0] == 200 and (got[1] == "br") == compressed and got[2],
                          f"{name or 'the page'}: {'brotli' if compressed else 'as it is'},"
                          " with an ETag", got)
                else:
                    check(got and got[0] == 304, f"{name or 'the page'}: 304 on a second visit",
                          got)
    finally:
        p.close()


def offline(page_dir):
    """Served from a sub-path, the page is kept by its service worker on the first visit, plays
    with the server gone, and takes a new version whole: not while a page of the old one is
    open, and wholly on the visit after."""
    root = tempfile.mkdtemp(prefix="corvanta-offline-")
    try:
        play = os.path.join(root, "play")
        shutil.copytree(page_dir, play)
        with open(os.path.join(root, "away.html"), "w") as f:
            f.write("<!DOCTYPE html><title>away</title>")
        server, url = served(root)
        port = url.rsplit(":", 1)[1].strip("/")
        p = pagemod.Page(url + "play/", 1)
        try:
            p.open()
            kept = p.browser.eval(
                "navigator.serviceWorker.ready.then(function(r) {"
                " return new Promise(function(done) { (function wait() {"
                "  if (r.active.state === 'activated') done(r.scope); else setTimeout(wait, 20);"
                " })(); }); })", await_promise=True)
            check(kept == url + "play/", "the service worker's scope is the page's folder", kept)
            server.terminate()
            server.wait()
            p.open()
            p.click(p.button("Start"))
            s = p.probe()
            check(s["message"] == START and None not in s["hands"][1],
                  "with the server gone, the page plays", s["message"])

            # A new version: its files marked, its worker's key changed.
            for name, old, new in (("index.html", "</main>", '</main><p id="new"></p>'),
                                   ("page.css", "html,", "/* new */ html,")):
                with open(os.path.join(play, name)) as f:
                    text = f.read()
                with open(os.path.join(play, name), "w") as f:
                    f.write(text.replace(old, new, 1))
                for suffix in (".gz", ".br"):
                    os.remove(os.path.join(play, name + suffix))
            with open(os.path.join(play, "sw.js")) as f:
                worker = f.read()
            worker = re.sub(r'var VERSION = "[0-9a-f]+";', 'var VERSION = "new";', worker)
            with open(os.path.join(play, "sw.js"), "w") as f:
                f.write(worker)
            for suffix in (".gz", ".br"):
                os.remove(os.path.join(play, "sw.js" + suffix))
            server = subprocess.Popen([sys.executable, SERVE, root, port],
                                      stdout=subprocess.PIPE, text=True)
            server.stdout.readline()
            version = ("Promise.all([fetch('page.css').then(function(r) { return r.text(); }),"
                       " !!document.getElementById('new')]).then(function(t) {"
                       " return [t[0].indexOf('/* new */') >= 0, t[1]]; })")
            p.open()
            check(p.browser.eval(version, await_promise=True) == [False, False],
                  "the old version whole while the new one comes in")
            p.browser.eval(
                "navigator.serviceWorker.getRegistration().then(function(r) {"
                " return new Promise(function(done) { (function wait() {"
                "  if (r.waiting) done(true); else setTimeout(wait, 20); })(); }); })",
                await_promise=True)
            # Away from the page, no page of the old version is left: the new one takes over.
            p.browser.send("Page.navigate", url=url + "away.html")
            p.wait("document.title === 'away'", "the page away")
            keys = p.browser.eval(
                "navigator.serviceWorker.getRegistration('play/').then(function(r) {"
                " return new Promise(function(done) { (function wait() {"
                "  if (!r.waiting && r.active && r.active.state === 'activated')"
                "   caches.keys().then(done); else setTimeout(wait, 20); })(); }); })",
                await_promise=True)
            check(len(keys) == 1 and keys[0].endswith(" new"),
                  "the new version's cache alone is kept", keys)
            p.open()
            check(p.browser.eval(version, await_promise=True) == [True, True],
                  "the next visit has the new version whole")
        finally:
            p.close()
            server.terminate()
            server.wait()
    finally:
        shutil.rmtree(root)


def served(page_dir):
    server = subprocess.Popen([sys.executable, SERVE, page_dir], stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


FROM_FILE = ("このページはウェブサーバーから開いてください。ファイルを直接開くと、ブラウザが"
             "プログラムを読み込みません。このフォルダで python3 -m http.server --bind 127.0.0.1"
             " 8000 を実行して、http://127.0.0.1:8000/ を開きます(README.txt)。")
# What the page shows: its visible text, line by line.
SHOWN = "document.body.innerText.split('\\n').filter(function(t) { return t.trim(); })"


def not_served(page_dir):
    """Opened as a file, the page says to serve it and gives README.txt's command; with scripts
    off, it shows the notice alone."""
    p = pagemod.Page("file://" + os.path.abspath(page_dir) + "/index.html", 1)
    try:
        p.browser.send("Page.navigate", url=p.url)
        p.wait("document.querySelector('#state.error')", "the message for a file")
        s = p.probe()
        check(s["state"] == FROM_FILE and s["dialogs"] == 0 and not s["again"],
              "opened as a file, the page says to serve it", s["state"])
        check(p.eval(SHOWN) == [FROM_FILE], "and shows nothing else", p.eval(SHOWN))
        readme = os.path.join(os.path.dirname(SERVE), "..", "app", "web", "README.txt")
        with open(readme, encoding="utf-8") as f:
            check("    python3 -m http.server --bind 127.0.0.1 8000\n" in f.read(),
                  "the command is README.txt's")
    finally:
        p.close()
    server, url = served(page_dir)
    p = pagemod.Page(url, 1)
    try:
        p.browser.send("Emulation.setScriptExecutionDisabled", value=True)
        p.browser.events.clear()
        p.browser.send("Page.navigate", url=url)
        # No script of the page's runs to wait on: the browser's load event is the sign.
        while not any(e["method"] == "Page.loadEventFired" for e in p.browser.events):
            msg = json.loads(p.browser.ws.recv())
            if "method" in msg:
                p.browser.events.append(msg)
        shown = p.eval(SHOWN)
        check(shown == ["このゲームには JavaScript が要ります。"],
              "with scripts off, the notice alone", shown)
    finally:
        p.close()
        server.terminate()
        server.wait()


def failing_page(page_dir):
    """A page that cannot run says so plainly: a file missing, or no WebAssembly."""
    cases = [(f, False, f"ファイル {f} を読み込めませんでした。ページを読み込み直してください。")
             for f in ("corvanta.wasm", "corvanta.js", "serif.woff2")]
    cases.append((None, True, "このブラウザでは遊べません: WebAssembly に対応していません。"))
    for missing, no_wasm, expected in cases:
        folder = tempfile.mkdtemp(prefix="corvanta-page-")
        try:
            for name in os.listdir(page_dir):
                if name != missing:
                    shutil.copy(os.path.join(page_dir, name), folder)
            server, url = served(folder)
            p = pagemod.Page(url, 1)
            try:
                if no_wasm:  # a browser without WebAssembly
                    p.browser.send("Page.addScriptToEvaluateOnNewDocument",
                                   source="delete window.WebAssembly;")
                p.browser.send("Page.navigate", url=url)
                p.wait("document.querySelector('#state.error')", f"the message for {missing}")
                s = p.probe()
                check(s["state"] == expected and s["dialogs"] == 0 and not s["again"],
                      f"the page says what failed: {missing or 'no WebAssembly'}", s["state"])
            finally:
                p.close()
                server.terminate()
                server.wait()
        finally:
            shutil.rmtree(folder)


def main():
    page_dir, script = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    server = subprocess.Popen([sys.executable, SERVE, page_dir], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip()
        p = pagemod.Page(url, scale)
        try:
            p.open()
            s = p.probe()
            check(p.eval("document.title") == "Corvanta", "the page's title")
            check(p.eval("!!document.querySelector('link[rel=icon]')"), "the page has an icon")
            check(p.eval("(document.querySelector('meta[name=description]') || {}).content"),
                  "the page has a description")
            loaded = p.eval("(function(b) { return [b.hidden, b.value, b.max]; })"
                            "(document.getElementById('loading'))")
            check(loaded[0] and loaded[1] == loaded[2] and loaded[2] > 200000,
                  "the progress bar counted every byte of its total, then gave way", loaded)
            errors = p.browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
            check(not errors, "the browser finds the page installable", errors)
            manifest = p.browser.send("Page.getAppManifest")
            check(not manifest.get("errors") and '"start_url": "./"' in manifest.get("data", "")
                  and all(f'"sizes": "{n}x{n}"' in manifest["data"] for n in (192, 512)),
                  "the manifest starts at the page's own folder, with icons at 192 and 512",
                  manifest)
            check(s["buttons"] == {"Start": True, "ChangeCard": False, "Bet": False,
                                   "Finish": True}, "ChangeCard and Bet off at start-up",
                  s["buttons"])
            check(s["focus"] == "Start", "Start has the focus at start-up", s["focus"])
            # Quiet from the start: a screen reader may keep the first setting it sees.
            check(p.eval("document.querySelector('dialog[open] [role=status]')"
                         ".getAttribute('aria-live')") == "off",
                  "the status region is quiet before the first news")
            check(s["hands"] == [[None] * 5, [None] * 5], "no card shows before Start",
                  s["hands"])
            disabled_click(p)
            default_look(p)
            deal_by_mouse(p, script)
            check(all(w == 71 * scale for w in p.probe()["widths"]),
                  f"cards drawn at {scale}x", p.probe()["widths"])
            accessibility(p)
            news_tips_and_scale(p)
            deal_by_keys(p, script)
            about_box(p)
            end_and_again(p)
        finally:
            p.close()
    finally:
        server.terminate()
        server.wait()
    if scale == 1:
        failing_page(page_dir)
        not_served(page_dir)
        server, url = served(page_dir)
        try:
            screens(url)
            network(url)
        finally:
            server.terminate()
            server.wait()
        offline(page_dir)
    print(f"{'passed' if not failures else 'FAILED'}: {len(failures)} failed checks at {scale}x")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
