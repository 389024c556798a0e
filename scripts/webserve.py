#!/usr/bin/python3
"""Serves one folder (the built page) on localhost and prints its address.

Usage: webserve.py FOLDER [PORT]   (port 0 or none: any free port)
Only files inside FOLDER are served, read-only; the server listens on 127.0.0.1 alone.
A file with a precompressed copy beside it (NAME.br, NAME.gz) is sent as that copy to a browser
that accepts its encoding. Every answer has an ETag of the bytes it sends and the file's
Last-Modified, and a request that names them (If-None-Match, If-Modified-Since) is answered 304
while they still hold; "no-cache" has the browser ask every time, so a new version is seen at once.
"""
import email.utils
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".woff2": "font/woff2",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".zip": "application/zip",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".svg": "image/svg+xml", ".gz": "application/gzip", ".br": "application/octet-stream"}
# The encodings of the precompressed copies, the better first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (those with a q above 0)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    root = ""

    def inside(self, path):
        """The real path of a file inside the folder, or None: no "..", no links that lead out
        of it."""
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = self.inside(path)
        if full is None:
            return None, None, None
        # The precompressed copy the browser accepts, itself inside the folder.
        codings = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in codings:
                copy = self.inside(path + suffix)
                if copy is not None:
                    return full, copy, coding
        return full, full, None

    def answer(self, body):
        full, sent, coding = self.resolve()
        if full is None:
            self.send_error(404)
            return
        with open(sent, "rb") as f:
            data = f.read()
        tag = '"%s"' % hashlib.sha256(data).hexdigest()[:32]
        modified = int(os.stat(full).st_mtime)
        compressible = any(os.path.isfile(full + suffix) for _, suffix in ENCODINGS)
        if self.fresh(tag, modified):
            self.send_response(304)
        else:
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1],
                                                      "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            if coding:
                self.send_header("Content-Encoding", coding)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        if compressible:
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if body and not self.fresh(tag, modified):
            self.wfile.write(data)

    def fresh(self, tag, modified):
        """Whether the browser's copy is the one it would get: If-None-Match decides when it is
        there, If-Modified-Since otherwise."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            tags = [t.strip().removeprefix("W/") for t in match.split(",")]
            return "*" in tags or tag in tags
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError):
            return False
        return when is not None and modified <= when.timestamp()

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: webserve.py FOLDER [PORT]")
    Handler.root = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
