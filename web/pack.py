#!/usr/bin/env python3
"""Packs a folder for the web page: a little-endian u32 length, a JSON index of
[{"path", "size"}] and then every file's bytes in index order. The page unpacks it into the
virtual file system under the given prefix."""
import json
import os
import struct
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: pack.py FOLDER PREFIX OUT")
    folder, prefix, out = sys.argv[1:]
    entries, blobs = [], []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            with open(full, "rb") as f:
                data = f.read()
            entries.append({"path": prefix + "/" + rel, "size": len(data)})
            blobs.append(data)
    index = json.dumps(entries, separators=(",", ":")).encode()
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(struct.pack("<I", len(index)))
        f.write(index)
        for blob in blobs:
            f.write(blob)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
