#!/usr/bin/python3
"""The serve script serves its folder alone, read-only, on 127.0.0.1: no way out of the folder
by "..", its encodings or a link, no listing, and the page's files with their types.

Usage: serve_test.py SERVE_SCRIPT
"""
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
        os.mkdir(os.path.join(page, "sub"))
        server = subprocess.Popen([sys.executable, sys.argv[1], page], stdout=subprocess.PIPE,
                                  text=True)
        try:
            url = server.stdout.readline().strip()
            check(url.startswith("http://127.0.0.1:"), "it listens on 127.0.0.1 alone", url)
            port = int(url.rsplit(":", 1)[1].strip("/"))

            def get(path, method="GET"):
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
                c.request(method, path)
                r = c.getresponse()
                body = r.read()
                c.close()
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
        finally:
            server.terminate()
            server.wait()
    finally:
        shutil.rmtree(root)
    print(f"{'passed' if not failures else 'FAILED'}: {len(failures)} failed checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
