#!/usr/bin/env python3
"""Packs a folder for the web page: a little-endian u32 length, a JSON index of
[{"path", "size"}] and then every file's bytes in index order. The page unpacks it into the
virtual file system under the given prefix. --only takes just the named files (by their paths in
the folder, comma-separated), --skip all but those: the splash's pictures and the rest of an art
class travel apart. --stored-png re-encodes every PNG uncompressed (stored_png.py): for the
splash, whose pictures the game decodes before its first frame.
Usage: pack.py FOLDER PREFIX OUT [--only NAMES | --skip NAMES] [--stored-png]"""
import json
import os
import struct
import sys
import zlib

import stored_png

USAGE = "usage: pack.py FOLDER PREFIX OUT [--only NAMES | --skip NAMES] [--stored-png]"


def main():
    args = sys.argv[1:]
    store_png = "--stored-png" in args
    if store_png:
        args.remove("--stored-png")
    if len(args) not in (3, 5) or (len(args) == 5 and args[3] not in ("--only", "--skip")):
        sys.exit(USAGE)
    folder, prefix, out = args[:3]
    mode, names = (args[3], set(args[4].split(","))) if len(args) == 5 else ("--skip", set())
    missing = names - {os.path.relpath(os.path.join(r, f), folder).replace(os.sep, "/")
                       for r, _, fs in os.walk(folder) for f in fs}
    if missing:
        sys.exit(f"pack.py: {folder} has no {', '.join(sorted(missing))}")
    entries, blobs = [], []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            if (rel in names) != (mode == "--only"):
                continue
            with open(full, "rb") as f:
                data = f.read()
            if store_png and name.endswith(".png"):
                try:
                    data = stored_png.stored(data)
                except (ValueError, zlib.error) as error:
                    sys.exit(f"pack.py: {full}: {error}")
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
