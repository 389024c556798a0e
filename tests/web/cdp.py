"""Headless Chromium driven through the DevTools protocol, for the page's tests and benchmark.

Chromium() starts the browser on a new empty profile with the network left to localhost, and
opens one page; send() runs a protocol command and returns its result, wait_for() waits for a
condition in the page with a hang guard. Everything ends with close().
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")


class PageError(Exception):
    pass


class Chromium:
    """headless=False shows the browser on the X display of the environment, as an application
    window (no tabs, no address bar) opened on url, for a screen reader to read."""

    def __init__(self, scale=1, width=800, height=700, extra_args=(), headless=True,
                 url="about:blank"):
        self.profile = tempfile.mkdtemp(prefix="corvanta-chromium-")
        shown = ["--headless"] if headless else [
            "--ozone-platform=x11", "--password-store=basic", "--no-default-browser-check",
            "--window-position=0,0"]
        if not headless:
            # No offer to translate the page, which would take a screen reader's attention.
            os.mkdir(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump({"translate": {"enabled": False}}, f)
        args = [CHROMIUM, *shown, "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-extensions", "--mute-audio",
                "--force-renderer-accessibility", "--remote-debugging-port=0",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                f"--force-device-scale-factor={scale}", *extra_args,
                url if headless else f"--app={url}"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        port = None
        deadline = time.monotonic() + 60
        while port is None:
            line = self.proc.stderr.readline()
            if not line and (self.proc.poll() is not None or time.monotonic() > deadline):
                self.close()
                raise PageError("Chromium did not start")
            m = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if m:
                port = int(m.group(1))
        # The rest of its stderr is drained so that it never blocks on a full pipe.
        self.drain = subprocess.Popen(["cat"], stdin=self.proc.stderr,
                                      stdout=subprocess.DEVNULL)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30) as r:
            targets = json.load(r)
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.scale = scale
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise PageError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def eval(self, expression, await_promise=False):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise PageError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        """Waits until expression is truthy in the page; the timeout is a hang guard only."""
        js = ("new Promise(function(resolve) { var end = Date.now() + %d;"
              " (function poll() { var v = (%s);"
              " if (v || Date.now() > end) resolve(v ? (typeof v === 'object' ? true : v) : null);"
              " else requestAnimationFrame(poll); })(); })" % (timeout * 1000, expression))
        value = self.eval(js, await_promise=True)
        if not value:
            raise PageError(f"waited in vain for {what}")
        return value

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        finally:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            if getattr(self, "drain", None):
                self.drain.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
