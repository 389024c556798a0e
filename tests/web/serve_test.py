#!/usr/bin/python3
"""The serve script serves its folder alone, read-only, on 127.0.0.1: no way out of the folder
by "..", its encodings or a link, no listing, and the page's files with their types; the
precompressed copies to a browser that accepts them, and 304 to a browser whose copy still holds.

Usage: serve_test.py SERVE_SCRIPT
"""
import brotli
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, what, seen=None):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what}" + (f" (seen: {seen!r})" if seen is not None else ""))


def main():
    root = tempfile.mkdtemp(prefix="corvanta-serve-")
    try:
        page = os.path.join(root, "page")
        os.mkdir(page)
        for name, data in (("index.html", b"<p>page</p>"), ("corvanta.wasm", b"\0asm"),
                           ("serif.woff2", b"wOF2")):
            with open(os.path.join(page, name), "wb") as f:
                f.write(data)
        with open(os.path.join(root, "secret.txt"), "w") as f:
            f.write("outside")
        os.symlink(os.path.join(root, "secret.txt"), os.path.join(page, "link.txt"))
        script = b"var x = 1;" * 50
        with open(os.path.join(page, "page.js"), "wb") as f:
            f.write(script)
        with open(os.path.join(page, "page.js.gz"), "wb") as f:
            f.write(gzip.compress(script, mtime=0))
        with open(os.path.join(page, "page.js.br"), "wb") as f:
            f.write(brotli.compress(script))
        # A compressed copy that is a link out of the folder is never sent.
        os.symlink(os.path.join(root, "secret.txt"), os.path.join(page, "index.html.br"))
        os.mkdir(os.path.join(page, "sub"))
        server = subprocess.Popen([sys.executable, sys.argv[1], page], stdout=subprocess.PIPE,
                                  text=True)
        try:
            url = server.stdout.readline().strip()
            check(url.startswith("http://127.0.0.1:"), "it listens on 127.0.0.1 alone", url)
            port = int(url.rsplit(":", 1)[1].strip("/"))

            def request(path, method="GET", headers=None):
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
                c.request(method, path, headers=headers or {})
                r = c.getresponse()
                body = r.read()
                c.close()
                return r, body

            def get(path, method="GET"):
                r, body = request(path, method)
                return r.status, r.getheader("Content-Type"), body

            for path, status, ctype in (
                    ("/", 200, "text/html; charset=utf-8"),
                    ("/corvanta.wasm", 200, "application/wasm"),
                    ("/serif.woff2", 200, "font/woff2"),
                    ("/index.html?x=1#y", 200, "text/html; charset=utf-8"),
                    ("/../secret.txt", 404, None), ("/%2e%2e/secret.txt", 404, None),
                    ("/..%2fsecret.txt", 404, None), ("/sub/../../secret.txt", 404, None),
                    ("//etc/passwd", 404, None), ("/link.txt", 404, None),
                    ("/sub/", 404, None), ("/missing", 404, None)):
                got, got_type, body = get(path)
                check(got == status and (ctype is None or got_type == ctype),
                      f"GET {path}: {status}", (got, got_type))
                check(b"outside" not in body, f"GET {path} shows nothing from outside")
            got = get("/index.html", "POST")[0]
            check(got == 501, "nothing but GET and HEAD", got)

            # The copy for what the browser accepts, decoded to the same bytes; the file as it
            # is to one that accepts neither.
            decode = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda b: b}
            for accept, coding in (("gzip, deflate, br", "br"), ("br;q=1.0, gzip;q=0.5", "br"),
                                   ("gzip", "gzip"), ("br;q=0, gzip", "gzip"),
                                   ("identity", None), (None, None), ("deflate", None)):
                r, body = request("/page.js", headers={"Accept-Encoding": accept} if accept else {})
                seen = (r.status, r.getheader("Content-Encoding"), r.getheader("Vary"))
                check(seen == (200, coding, "Accept-Encoding") and
                      decode[coding](body) == script, f"Accept-Encoding {accept}: {coding}", seen)
                check(r.getheader("Content-Type") == "text/javascript; charset=utf-8",
                      f"Accept-Encoding {accept}: the file's own type",
                      r.getheader("Content-Type"))
            r, body = request("/index.html", headers={"Accept-Encoding": "br"})
            check(r.status == 200 and r.getheader("Content-Encoding") is None and
                  body == b"<p>page</p>", "a compressed copy that links outside is not sent",
                  (r.getheader("Content-Encoding"), body))

            # Validators: each encoding its own ETag; 304 with no body while it holds.
            tags = {}
            for accept in ("br", "gzip", None):
                headers = {"Accept-Encoding": accept} if accept else {}
                r, _ = request("/page.js", headers=headers)
                tags[accept] = r.getheader("ETag")
                modified = r.getheader("Last-Modified")
                check(tags[accept] and modified and r.getheader("Cache-Control") == "no-cache",
                      f"{accept}: ETag, Last-Modified, no-cache", (tags[accept], modified))
                r, body = request("/page.js", headers={**headers, "If-None-Match": tags[accept]})
                check(r.status == 304 and body == b"" and r.getheader("ETag") == tags[accept],
                      f"{accept}: If-None-Match of its ETag gives 304", (r.status, body))
                r, body = request("/page.js", headers={**headers, "If-Modified-Since": modified})
                check(r.status == 304 and body == b"", f"{accept}: If-Modified-Since gives 304",
                      r.status)
            check(len(set(tags.values())) == 3, "the three encodings have three ETags", tags)
            for headers, what in (
                    ({"Accept-Encoding": "gzip", "If-None-Match": tags["br"]},
                     "another encoding's ETag"),
                    ({"If-None-Match": '"0"', "If-Modified-Since": modified},
                     "an ETag that no longer holds, whatever the date"),
                    ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, "an older date"),
                    ({"If-Modified-Since": "not a date"}, "a date that is none")):
                r, body = request("/page.js", headers=headers)
                check(r.status == 200 and body, f"the file again for {what}", r.status)
            r, body = request("/index.html", headers={"If-None-Match": "*"})
            check(r.status == 304, "If-None-Match: * gives 304", r.status)
            r, body = request("/secret.txt", headers={"If-None-Match": "*"})
            check(r.status == 404, "nothing from outside with validators", r.status)
        finally:
            server.terminate()
            server.wait()
    finally:
        shutil.rmtree(root)
    print(f"{'passed' if not failures else 'FAILED'}: {len(failures)} failed checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
