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
            finally:
                p.close()
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
