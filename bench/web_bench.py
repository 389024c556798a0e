#!/usr/bin/python3
"""The web page's figures in headless Chromium: its bytes gzipped, the time from navigation to
the table painted, and from a click on Start to the new hand painted, the first click and later;
the table in view at phones' and short windows' sizes, the bytes a first visit transfers, a cold
load on a slow mobile network to the table playable, and a visit with the server gone.

Usage: web_bench.py PAGEDIR [RUNS]
"""
import gzip
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page as pagemod  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "webserve.py")
# What a visit loads: the page, the program, the fonts and the icon.
LOADED = ("index.html", "page.js", "page.css", "corvanta.js", "corvanta.wasm", "serif.woff2",
          "sans.woff2", "icon-32.png")

# Arms the timing of the next click on Start, made by real mouse input: from the click's input
# time to the first task after the frame that shows the new hand, and to the end of the
# program's handler (a listener on the button after the backend's own).
ARM = r"""(function() {
  var start = Array.prototype.find.call(document.querySelectorAll('dialog[open] button'),
                                        function(b) { return b.textContent === 'Start'; });
  var t0 = 0, t1 = 0;
  window.benchClick = null;
  window.addEventListener('click', function(e) { t0 = e.timeStamp; },
                          {once: true, capture: true});
  start.addEventListener('click', function() {
    t1 = performance.now();
    requestAnimationFrame(function() {
      var c = new MessageChannel();
      c.port1.onmessage = function() { window.benchClick = [performance.now() - t0, t1 - t0]; };
      c.port2.postMessage(0);
    });
  }, {once: true});
  var r = start.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})()"""


def click_start(p):
    x, y = p.eval(ARM)
    p.mouse(x, y)
    p.wait("window.benchClick", "the new hand painted")
    return p.eval("window.benchClick")


# Lighthouse's mobile throttling: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, and the
# processor four times slower.
THROTTLED = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
             "uploadThroughput": 750e3 / 8}
PAINTED = "(performance.getEntriesByName('corvanta-table')[0] || {}).startTime"
SCREENS = [(320, 568, 2, True), (360, 640, 3, True), (390, 844, 3, True), (844, 390, 3, True),
           (768, 1024, 2, True), (910, 433, 1, False), (1280, 577, 1, False)]


def screens(url):
    print("in view (every button, box, card and caption; shown at):")
    p = pagemod.Page(url, 1)
    try:
        for width, height, dpr, touch in SCREENS:
            p.browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                           deviceScaleFactor=dpr, mobile=touch)
            p.browser.send("Emulation.setTouchEmulationEnabled", enabled=touch)
            p.open()
            p.click(p.button("Start"))
            p.probe()
            v = p.eval(pagemod.IN_VIEW)
            seen = "all in view" if not v["outside"] and not v["scrolls"] else \
                f"OUTSIDE: {v['outside']}{' (scrolls)' if v['scrolls'] else ''}"
            print(f"  {width}x{height} at {dpr}x{' touch' if touch else ''}: {seen},"
                  f" scale {v['shown']:.3f}, cards {min(3, math.ceil(dpr * v['shown'] - 0.01))}x")
    finally:
        p.close()


def transfer(url):
    """The bytes of a first visit on the wire (headers and bodies), as the browser counts them."""
    p = pagemod.Page(url, 1)
    try:
        p.open()
        # Everything a visit asks for: the icon shown and the manifest the browser reads.
        p.wait("document.querySelector('dialog[open] .wnd-icon').complete &&"
               " performance.getEntriesByName(new URL('manifest.webmanifest', location).href)"
               ".length", "the icon and the manifest")
        entries = p.eval("performance.getEntriesByType('navigation').concat("
                         "performance.getEntriesByType('resource')).map(function(e) {"
                         " return [e.name, e.transferSize, e.encodedBodySize]; })")
    finally:
        p.close()
    total = sum(e[1] for e in entries)
    print(f"first visit on the wire: {total} bytes in {len(entries)} responses"
          f" (bodies {sum(e[2] for e in entries)})")


def cold_load(url, runs):
    """A first visit on Lighthouse's mobile throttling: navigation to the table painted, after
    which a click plays."""
    for cpu in (1, 4):
        times = []
        for _ in range(runs):
            p = pagemod.Page(url, 1)
            try:
                p.browser.send("Network.enable")
                p.browser.send("Network.emulateNetworkConditions", **THROTTLED)
                p.browser.send("Emulation.setCPUThrottlingRate", rate=cpu)
                p.open()
                times.append(p.wait(PAINTED, "the table painted"))
            finally:
                p.close()
        print(f"cold load, 150 ms RTT, 1.6 Mbit/s, processor /{cpu}: {fmt(times)}")


def offline(page_dir, runs):
    """After one visit, the server stopped: navigation to the table painted, and a deal."""
    root = tempfile.mkdtemp(prefix="corvanta-bench-")
    shutil.copytree(page_dir, os.path.join(root, "page"))
    server = subprocess.Popen([sys.executable, SERVE, os.path.join(root, "page")],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    p = pagemod.Page(url, 1)
    try:
        p.open()
        p.browser.eval("navigator.serviceWorker.ready.then(function(r) {"
                       " return new Promise(function(done) { (function wait() {"
                       "  if (r.active.state === 'activated') done(); else setTimeout(wait, 20);"
                       " })(); }); })", await_promise=True)
        server.terminate()
        server.wait()
        times, dealt = [], 0
        for _ in range(runs):
            p.open()
            times.append(p.wait(PAINTED, "the table painted"))
            t, _ = click_start(p)
            dealt += p.eval("document.querySelector('dialog[open] [role=status]').textContent")\
                .startswith("カード交換")
        print(f"offline after one visit: table painted {fmt(times)}; dealt {dealt} of {runs}")
    finally:
        p.close()
        if server.poll() is None:
            server.terminate()
        shutil.rmtree(root)


def fmt(values):
    return (f"median {statistics.median(values):.1f} ms, min {min(values):.1f}, "
            f"max {max(values):.1f} ({len(values)} runs)")


def main():
    page_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    total = 0
    print("page bytes, gzipped -9 (raw):")
    for name in LOADED:
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        size = len(gzip.compress(data, 9, mtime=0))
        total += size
        print(f"  {name:14} {size:7} ({len(data)})")
    print(f"  {'all':14} {total:7} = {total / 1024:.1f} KiB")

    server = subprocess.Popen([sys.executable, SERVE, page_dir], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip()
        for scale in (1, 2):
            p = pagemod.Page(url, scale)
            try:
                painted, first, first_busy, later, later_busy = [], [], [], [], []
                for _ in range(runs):
                    p.open()
                    painted.append(p.wait("(performance.getEntriesByName('corvanta-table')[0]"
                                          " || {}).startTime", "the table painted"))
                    # A player's first click comes a moment after the table shows.
                    p.browser.eval("new Promise(function(r) { setTimeout(r, 500); })",
                                   await_promise=True)
                    t, busy = click_start(p)
                    first.append(t)
                    first_busy.append(busy)
                    for i in range(5):
                        # Clicks come at any moment of a frame, not just after one.
                        p.browser.eval("new Promise(function(r) { setTimeout(r, %d); })"
                                       % (37 + 11 * i), await_promise=True)
                        t, busy = click_start(p)
                        later.append(t)
                        later_busy.append(busy)
                print(f"{scale}x: navigation to the table painted: {fmt(painted)}")
                print(f"{scale}x: Start to the new hand painted, first click: {fmt(first)};"
                      f" to the handler's end {fmt(first_busy)}")
                print(f"{scale}x: Start to the new hand painted, later clicks: {fmt(later)};"
                      f" to the handler's end {fmt(later_busy)}")
                print(f"{scale}x: first clicks painted within one frame (16.7 ms):"
                      f" {sum(t <= 1000 / 60 for t in first)} of {len(first)}")
            finally:
                p.close()
        screens(url)
        transfer(url)
        cold_load(url, max(3, runs // 3))
    finally:
        server.terminate()
        server.wait()
    offline(page_dir, max(3, runs // 3))


if __name__ == "__main__":
    main()
