#!/usr/bin/python3
"""The parity table played on the web page in headless Chromium: each session on a fresh page,
each step as real input (keys and mouse through the DevTools protocol), and after each step what
the page shows and what the accessibility tree reads, judged by parity_judge (our C++ judge,
run under node).

Usage: parity_runner.py PAGEDIR JUDGE_JS SESSIONS
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as pagemod  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "webserve.py")
ROLES = {"button": "push button", "checkbox": "check box", "image": "graphic", "img": "graphic",
         "group": "grouping", "status": "status", "dialog": "dialog", "generic": "label",
         "StaticText": "label", "paragraph": "label", "LabelText": "label"}
NAMED_BY_CONTENT = ("status", "label")

# The open dialogs' elements that the runner reads: the topmost dialog, then its controls in
# template order (a check box by its box).
TOP = "(function() { var ds = document.querySelectorAll('dialog[open]'); return ds[ds.length - 1]; })()"

ELEMENTS = r"""(function() {
  var ds = document.querySelectorAll('dialog[open]');
  var d = ds[ds.length - 1];
  if (!d) return [];
  var out = [d];
  Array.prototype.forEach.call(d.querySelectorAll('*'), function(e) {
    if (e.wndIndex !== undefined)
      out[e.wndIndex + 1] = e.classList.contains('wnd-check') ? e.querySelector('input') : e;
  });
  return out;
})()"""

STATE = r"""(function() {
  var ds = document.querySelectorAll('dialog[open]');
  var d = ds[ds.length - 1];
  if (!d) return null;
  var texts = [d.wndText], focus = -1;
  Array.prototype.forEach.call(d.querySelectorAll('*'), function(e) {
    if (e.wndIndex !== undefined) texts[e.wndIndex + 1] = e.wndText;
  });
  for (var a = document.activeElement; a && a !== d; a = a.parentNode)
    if (a.wndIndex !== undefined) { focus = a.wndIndex; break; }
  return {template: d.wndTemplate, texts: texts, focus: focus};
})()"""


def escape(text):
    return (text or "").replace("\\", "\\\\").replace("\r\n", "\n").replace("\n", "\\n")


# The window's menu is open with an entry selected (the focus on it).
POPUP = """(function() {
  var a = document.activeElement;
  return !!(document.querySelector('.wnd-menu') && a && a.getAttribute('role') === 'menuitem');
})()"""

class Runner:
    def __init__(self, url, symbols):
        self.popup = False  # the last step opened the window's menu
        self.page = pagemod.Page(url)
        self.url = url
        self.symbols = symbols  # template id -> control symbols in template order
        self.send = self.page.browser.send

    def close(self):
        self.page.close()

    def snapshot(self):
        p = self.page
        p.probe()  # a frame, so that the step's effects are in
        state = p.eval(STATE)
        if not state:
            return ["window 0", "ended 1", "focus -"]
        symbols = self.symbols.get(state["template"], [])
        lines = [f"window {state['template']}", "ended 0", f"popup {int(self.popup)}"]
        focus = state["focus"]
        lines.append(f"focus {symbols[focus] if 0 <= focus < len(symbols) else '-'}")
        tree = self.send("Accessibility.getFullAXTree")["nodes"]
        by_dom = {n.get("backendDOMNodeId"): n for n in tree if "backendDOMNodeId" in n}
        by_id = {n["nodeId"]: n for n in tree}
        array = self.send("Runtime.evaluate", expression=ELEMENTS)["result"]["objectId"]
        props = self.send("Runtime.getProperties", objectId=array, ownProperties=True)["result"]
        elements = {int(q["name"]): q["value"]["objectId"] for q in props
                    if q["name"].isdigit() and q["value"].get("objectId")}
        for i in range(len(symbols) + 1):
            symbol = "dialog" if i == 0 else symbols[i - 1]
            lines.append(f"control {symbol}")
            texts = state["texts"]
            lines.append("text " + escape(texts[i] if i < len(texts) else ""))
            node = None
            if i in elements:
                backend = self.send("DOM.describeNode", objectId=elements[i])["node"]
                node = by_dom.get(backend["backendNodeId"])
            lines += self.accessible(node, by_id, i == 0)
        return lines

    def accessible(self, node, by_id, dialog):
        if node is None:
            return ["role -", "enabled 0", "states 0"]
        value = lambda field: (node.get(field) or {}).get("value")  # noqa: E731
        props = {q["name"]: q["value"].get("value") for q in node.get("properties", [])}
        role = ROLES.get(value("role"), value("role") or "-")
        name = value("name") or ""
        if not name and role in NAMED_BY_CONTENT:
            name = self.content(node, by_id)
        description = value("description") or ""
        checked = props.get("checked") == "true"
        enabled = not props.get("disabled") and not (dialog and props.get("hidden"))
        states = (1 if checked else 0) | (0 if enabled else 2) | (4 if props.get("focused") else 0)
        return [f"name {escape(name)}", f"description {escape(description)}",
                f"role {role}", f"checked {int(checked)}", f"enabled {int(enabled)}",
                f"states {states}"]

    def content(self, node, by_id):
        # What a screen reader reads of a text without a name: its text runs.
        parts = []
        for child in node.get("childIds", []):
            c = by_id.get(child)
            if c and (c.get("role") or {}).get("value") == "StaticText":
                parts.append((c.get("name") or {}).get("value") or "")
            elif c:
                parts.append(self.content(c, by_id))
        return "".join(parts)

    def element(self, symbol):
        p = self.page
        state = p.eval(STATE)
        symbols = self.symbols.get(state["template"], []) if state else []
        index = symbols.index(symbol)
        return ("Array.prototype.find.call(%s.querySelectorAll('*'),"
                " function(e) { return e.wndIndex === %d; })" % (TOP, index))

    def key_params(self, vk):
        named = {9: ("Tab", "Tab"), 13: ("Enter", "Enter"), 27: ("Escape", "Escape"),
                 32: (" ", "Space"), 0x25: ("ArrowLeft", "ArrowLeft"),
                 0x26: ("ArrowUp", "ArrowUp"), 0x27: ("ArrowRight", "ArrowRight"),
                 0x28: ("ArrowDown", "ArrowDown"), 0x5D: ("ContextMenu", "ContextMenu")}
        if vk in named:
            return named[vk]
        if 0x70 <= vk <= 0x7B:
            return (f"F{vk - 0x6F}", f"F{vk - 0x6F}")
        ch = chr(vk)
        return (ch.lower(), ("Key" if ch.isalpha() else "Digit") + ch)

    def key(self, vk, shift, alt, target, down=True, up=True):
        key, code = self.key_params(vk)
        state = self.page.eval(STATE)
        if target and state and state["template"] != target:
            # A key at a window under the open dialog: the page gives it no focus, so the key
            # is sent to that dialog's element itself.
            js = ("(function() { var d = Array.prototype.find.call(document.querySelectorAll("
                  "'dialog[open]'), function(d) { return d.wndTemplate === %d; });"
                  " ['keydown', 'keyup'].forEach(function(t) { d.dispatchEvent(new KeyboardEvent("
                  "t, {key: %r, code: %r, shiftKey: %s, altKey: %s, bubbles: true,"
                  " cancelable: true})); }); })()" % (target, key, code,
                                                       "true" if shift else "false",
                                                       "true" if alt else "false"))
            self.page.eval(js)
            return
        mods = (1 if alt else 0) | (8 if shift else 0)
        if down:
            self.send("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
                      windowsVirtualKeyCode=vk, modifiers=mods)
        if up:
            self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                      windowsVirtualKeyCode=vk, modifiers=mods)

    def play(self, step):
        kind, args = step[0], step[1:]
        p = self.page
        self.popup = False
        if kind == "open":
            p.open()
        elif kind == "key":
            self.key(int(args[0]), args[1] == "1", args[2] == "1", int(args[3]))
            # A menu the key opened, with an entry selected, is noted and closed with Esc.
            p.probe()
            if p.eval(POPUP):
                self.popup = True
                self.key(0x1B, False, False, 0)
        elif kind == "keydown":
            self.key(int(args[0]), False, False, 0, up=False)
        elif kind == "keyup":
            self.key(int(args[0]), False, False, 0, down=False)
        elif kind == "click":
            p.click(self.element(args[0]))
        elif kind == "press":
            # What a screen reader's default action does in the browser: the element's click,
            # with no pointer and no move of the focus (a box's label hands it to its box).
            p.eval(self.element(args[0]) + ".click()")
        elif kind == "menu":
            r = p.eval(TOP + ".querySelector('.wnd-client').getBoundingClientRect().toJSON()")
            p.mouse(r["left"] + 2, r["top"] + 2, "right")
            p.click("Array.prototype.find.call(document.querySelectorAll('[role=menuitem]'),"
                    " function(e) { return e.wndItem && e.wndItem.id === %d; })" % int(args[0]))
        elif kind == "close":
            p.click(TOP + ".querySelector('.wnd-close')")


def main():
    page_dir, judge, sessions = sys.argv[1], sys.argv[2], sys.argv[3]
    node = ["node", "--no-experimental-fetch", judge]
    listing = subprocess.run(node + ["steps", sessions], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    symbols = {}
    plan = []
    for line in listing:
        words = line.split(" ")
        if words[0] == "symbols":
            symbols[int(words[1])] = words[2:]
        elif words[0] == "session":
            plan.append((line[len("session "):], []))
        elif words[0] == "step":
            plan[-1][1].append(words[1:])
    server = subprocess.Popen([sys.executable, SERVE, page_dir], stdout=subprocess.PIPE, text=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as out:
        snapshots = out.name
    try:
        url = server.stdout.readline().strip()
        runner = Runner(url, symbols)
        try:
            with open(snapshots, "w", encoding="utf-8") as out:
                for title, steps in plan:
                    for step in steps:
                        try:
                            runner.play(step)
                        except pagemod.cdp.PageError as e:
                            # The checks after it show what went wrong; this says why.
                            print(f"{title}: step {' '.join(step)} could not be played: {e}")
                        out.write("snapshot\n" + "\n".join(runner.snapshot()) + "\nend\n")
        finally:
            runner.close()
        verdict = subprocess.run(node + ["judge", sessions, snapshots], capture_output=True,
                                 text=True)
        sys.stdout.write(verdict.stdout)
        sys.stderr.write(verdict.stderr)
        return verdict.returncode
    finally:
        server.terminate()
        server.wait()
        os.unlink(snapshots)


if __name__ == "__main__":
    sys.exit(main())
