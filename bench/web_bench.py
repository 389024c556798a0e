#!/usr/bin/python3
"""The web page's figures in headless Chromium: its bytes gzipped, the time from navigation to
the table painted, and from a click on Start to the new hand painted, the first click and later.

Usage: web_bench.py PAGEDIR [RUNS]
"""
import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page as pagemod  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "webserve.py")
# What a visit loads: the page, the program, the fonts and the icon.
LOADED = ("index.html", "page.js", "page.css", "corvanta.js", "corvanta.wasm", "serif.woff2",
          "sans.woff2", "icon-32.png")

# Times a click on Start: from the click's input time to the first task after the frame that
# shows the new hand, and how long the program took in between.
CLICK = r"""new Promise(function(resolve) {
  var start = Array.prototype.find.call(document.querySelectorAll('dialog[open] button'),
                                        function(b) { return b.textContent === 'Start'; });
  start.addEventListener('click', function(e) {
    var t0 = e.timeStamp, t1 = 0;
    Promise.resolve().then(function() { t1 = performance.now(); });
    requestAnimationFrame(function() {
      var c = new MessageChannel();
      c.port1.onmessage = function() { resolve([performance.now() - t0, t1 - t0]); };
      c.port2.postMessage(0);
    });
  }, {once: true, capture: true});
  start.click();
})"""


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
                    t, busy = p.browser.eval(CLICK, await_promise=True)
                    first.append(t)
                    first_busy.append(busy)
                    for _ in range(5):
                        t, busy = p.browser.eval(CLICK, await_promise=True)
                        later.append(t)
                        later_busy.append(busy)
                print(f"{scale}x: navigation to the table painted: {fmt(painted)}")
                print(f"{scale}x: Start to the new hand painted, first click: {fmt(first)};"
                      f" the program's part {fmt(first_busy)}")
                print(f"{scale}x: Start to the new hand painted, later clicks: {fmt(later)};"
                      f" the program's part {fmt(later_busy)}")
            finally:
                p.close()
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
