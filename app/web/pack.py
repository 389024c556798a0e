#!/usr/bin/python3
"""Finishes the built page for the network: the page's index.html with the size of what its
progress bar counts, the service worker with the list of the page's files and a version key made
from their contents, and a gzip and a brotli copy beside every file that compresses.

Usage: pack.py PAGEDIR INDEX_HTML SERVICE_WORKER

The same files give the same bytes: the key is a hash of the files, the gzip copies carry no
name or date, and brotli has no header to vary.
"""
import gzip
import hashlib
import json
import os
import sys

import brotli

# What the progress bar counts while it loads: the program and the fonts.
LOADED = ("corvanta.js", "corvanta.wasm", "serif.woff2", "sans.woff2")
# What the service worker keeps for playing offline: everything a visit or an install uses.
CACHED = ("index.html", "page.js", "page.css", "corvanta.js", "corvanta.wasm", "serif.woff2",
          "sans.woff2", "icon-16.png", "icon-32.png", "icon-192.png", "icon-512.png",
          "manifest.webmanifest")
# Files whose bytes compress; the fonts and icons already are.
COMPRESSED = (".html", ".js", ".css", ".wasm", ".webmanifest", ".txt")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    page, index_src, worker_src = sys.argv[1:4]
    total = sum(os.path.getsize(os.path.join(page, name)) for name in LOADED)
    with open(index_src, encoding="utf-8") as f:
        index = f.read()
    if "@LOADED_BYTES@" not in index:
        sys.exit("pack.py: index.html has no @LOADED_BYTES@")
    write(os.path.join(page, "index.html"), index.replace("@LOADED_BYTES@", str(total)).encode())

    digest = hashlib.sha256()
    for name in CACHED:
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    with open(worker_src, encoding="utf-8") as f:
        worker = f.read()
    for key, value in (("@VERSION@", json.dumps(digest.hexdigest()[:16])),
                       ("@FILES@", json.dumps(list(CACHED)))):
        if key not in worker:
            sys.exit(f"pack.py: the service worker has no {key}")
        worker = worker.replace(key, value)
    write(os.path.join(page, "sw.js"), worker.encode())

    for name in sorted(os.listdir(page)):
        full = os.path.join(page, name)
        if not os.path.isfile(full) or not name.endswith(COMPRESSED):
            continue
        with open(full, "rb") as f:
            data = f.read()
        write(full + ".gz", gzip.compress(data, 9, mtime=0))
        write(full + ".br", brotli.compress(data, quality=11))


if __name__ == "__main__":
    main()
