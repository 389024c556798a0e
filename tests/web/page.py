"""The page seen as a player and a screen reader see it, for the page's tests and benchmark."""
import base64
import json
import struct
import subprocess
import sys
import time
import zlib

import cdp

# What the page shows, read from the DOM as a user reads it: the topmost dialog's caption and
# controls by their texts and places, the focus, the line around the game.
PROBE = r"""(function() {
  var dialogs = document.querySelectorAll('dialog[open]');
  var d = dialogs[dialogs.length - 1];
  var line = document.getElementById('state');
  var out = {state: line ? line.textContent : '', again: !!document.querySelector('#again.shown'),
             dialogs: dialogs.length};
  if (!d) return out;
  function left(a, b) { return a.getBoundingClientRect().left - b.getBoundingClientRect().left; }
  function describe(el) {
    if (!el || el === document.body) return '';
    if (el === d) return 'dialog';
    if (el.type === 'checkbox') return el.getAttribute('aria-label') || '';
    if (el.getAttribute('role') === 'menuitem') return 'menu:' + el.getAttribute('aria-label');
    return el.textContent;
  }
  out.caption = d.querySelector('.wnd-caption span').textContent;
  out.focus = describe(document.activeElement);
  out.buttons = {};
  d.querySelectorAll('button').forEach(function(b) { out.buttons[b.textContent] = !b.disabled; });
  out.boxes = Array.prototype.slice.call(d.querySelectorAll('input[type=checkbox]')).sort(left)
    .map(function(b) {
      return {name: b.getAttribute('aria-label'), description: b.getAttribute('aria-description'),
              checked: b.checked, enabled: !b.disabled};
    });
  out.hands = Array.prototype.slice.call(d.querySelectorAll('fieldset')).map(function(f) {
    return Array.prototype.slice.call(f.querySelectorAll('canvas')).sort(left).map(function(c) {
      return c.width ? c.getAttribute('aria-label') : null;
    });
  });
  out.widths = Array.prototype.map.call(d.querySelectorAll('fieldset canvas'),
                                        function(c) { return c.width; });
  var status = d.querySelector('[role=status]');
  out.message = status ? status.textContent : null;
  out.texts = Array.prototype.map.call(d.querySelectorAll('.wnd-text'),
                                       function(t) { return t.textContent; });
  out.menu = !!d.querySelector('[role=menu]');
  return out;
})()"""

# Every control, card and caption of the open dialogs outside the view, and whether the page
# would scroll; the scale the dialogs are shown at and their own size.
IN_VIEW = r"""(function() {
  var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  var out = [];
  document.querySelectorAll('dialog[open], dialog[open] button, dialog[open] input,' +
                            ' dialog[open] fieldset canvas, dialog[open] .wnd-caption,' +
                            ' dialog[open] [role=menu]').forEach(function(e) {
    var r = e.getBoundingClientRect();
    if (r.left < 0 || r.top < 0 || r.right > vw + 0.01 || r.bottom > vh + 0.01)
      out.push((e.textContent || e.tagName).slice(0, 20));
  });
  var d = document.querySelector('dialog[open]');
  var root = document.scrollingElement;
  return {outside: out, scrolls: root.scrollWidth > vw || root.scrollHeight > vh,
          shown: d.getBoundingClientRect().width / d.offsetWidth,
          size: [d.offsetWidth, d.offsetHeight], view: [vw, vh]};
})()"""

KEYS = {  # key, code, virtual key
    "Tab": ("Tab", "Tab", 9), "Enter": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27),
    "Space": (" ", "Space", 32), "F1": ("F1", "F1", 112), "F10": ("F10", "F10", 121),
    "ContextMenu": ("ContextMenu", "ContextMenu", 93), "ArrowDown": ("ArrowDown", "ArrowDown", 40),
}
ALT, SHIFT = 1, 8


class Page:
    def __init__(self, url, scale=1, extra_args=()):
        self.browser = cdp.Chromium(scale=scale, extra_args=extra_args)
        self.url = url
        self.browser.send("Accessibility.enable")

    def open(self):
        self.browser.send("Page.navigate", url=self.url)
        self.wait('document.querySelector("dialog[open] button")', "the table")

    def close(self):
        self.browser.close()

    def wait(self, expression, what):
        return self.browser.wait_for(expression, what)

    def eval(self, expression):
        return self.browser.eval(expression)

    def probe(self):
        # A frame first, so that what the last input did has run.
        self.browser.eval("new Promise(function(r) { requestAnimationFrame(function() { r(); }); })",
                          await_promise=True)
        return self.browser.eval(PROBE)

    def center(self, selector):
        r = self.browser.eval(
            "(function() { var e = %s; if (!e) return null; var r = e.getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)
        if not r:
            raise cdp.PageError(f"nothing on the page for {selector}")
        return r

    def mouse(self, x, y, button="left", clicks=1):
        send = self.browser.send
        send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=button,
             clickCount=clicks)
        send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button,
             clickCount=clicks)

    def click(self, selector, button="left"):
        x, y = self.center(selector)
        self.mouse(x, y, button)

    def button(self, text):
        return ("Array.prototype.find.call(document.querySelectorAll('dialog[open] button, #again'),"
                " function(b) { return b.textContent === %s; })" % json.dumps(text))

    def box(self, n):
        return ("Array.prototype.slice.call(document.querySelectorAll("
                "'dialog[open] input[type=checkbox]')).sort(function(a, b) {"
                " return a.getBoundingClientRect().left - b.getBoundingClientRect().left; })[%d]"
                % n)

    def key(self, name, modifiers=0, up=True):
        if name in KEYS:
            key, code, vk = KEYS[name]
        else:  # a letter
            key, code, vk = name.lower(), "Key" + name.upper(), ord(name.upper())
        send = self.browser.send
        send("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
             windowsVirtualKeyCode=vk, modifiers=modifiers)
        if up:
            send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                 windowsVirtualKeyCode=vk, modifiers=modifiers)

    def ax_tree(self):
        return self.browser.send("Accessibility.getFullAXTree")["nodes"]

    def touch(self, x, y, up=True):
        """A finger put down at x, y (and lifted at once, a tap, unless up is False)."""
        send = self.browser.send
        send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        if up:
            self.lift()

    def lift(self):
        self.browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap(self, selector):
        x, y = self.center(selector)
        self.touch(x, y)

    def pixels(self, selector):
        """The screen's pixels over an element's rectangle, as the display shows them: rows of
        (r, g, b), device pixels."""
        r = self.browser.eval(
            "(function() { var r = (%s).getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()" % selector)
        shot = self.browser.send("Page.captureScreenshot", format="png", clip={
            "x": r[0], "y": r[1], "width": r[2], "height": r[3], "scale": 1})
        return decode_png(base64.b64decode(shot["data"]))


def decode_png(data):
    """The pixels of an 8-bit RGB or RGBA PNG, as rows of (r, g, b)."""
    at, chunks, width = 8, [], 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("not an 8-bit RGB(A) PNG")
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + size
    raw = zlib.decompress(b"".join(chunks))
    stride, rows, prev = width * step, [], bytearray(width * step)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(cur[x * step:x * step + 3]) for x in range(width)])
        prev = cur
    return rows


def ax_value(node, field):
    v = node.get(field)
    return v.get("value") if isinstance(v, dict) else None


def ax_property(node, name):
    for p in node.get("properties", []):
        if p["name"] == name:
            return p["value"].get("value")
    return None
