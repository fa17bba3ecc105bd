#!/usr/bin/env python3
"""Writes NAME.br and NAME.gz beside each large file of a site folder, for servers that send a
file's precompressed twin to browsers that accept it (scripts/web/serve.py, nginx's gzip_static
and brotli_static). A twin that would not save at least MIN_SAVING of the file is not written,
and a twin left from an earlier build whose file changed or went is removed.
Usage: precompress.py SITE_DIR"""
import gzip
import os
import shutil
import subprocess
import sys

MIN_SIZE = 1024  # smaller files gain less than the headers of a compressed answer cost
MIN_SAVING = 0.05
TWINS = (".br", ".gz")


def find_brotli():
    tool = shutil.which("brotli")
    if not tool:
        sys.exit("precompress: the brotli program is missing (Debian's package brotli)")
    return tool


def compress(path, suffix, brotli):
    """The compressed bytes of one file: gzip -9 without a name or time (the same bytes every
    build), brotli at its best quality."""
    with open(path, "rb") as f:
        data = f.read()
    if suffix == ".gz":
        return gzip.compress(data, compresslevel=9, mtime=0)
    return subprocess.run([brotli, "--quality=11", "--stdout", "--", path], check=True, capture_output=True).stdout


def twin_is_current(path, twin):
    return os.path.exists(twin) and os.path.getmtime(twin) >= os.path.getmtime(path)


def precompress_folder(folder):
    """Returns the twins written, kept and removed, as lists of paths."""
    brotli = find_brotli()
    written, kept, removed = [], [], []
    for root, _, files in os.walk(folder):
        names = set(files)
        for name in sorted(names):
            path = os.path.join(root, name)
            if name.endswith(TWINS):
                original = path[: -len(".br") if name.endswith(".br") else -len(".gz")]
                if os.path.basename(original) not in names or not twin_is_current(original, path):
                    os.remove(path)
                    removed.append(path)
                continue
            size = os.path.getsize(path)
            for suffix in TWINS:
                twin = path + suffix
                if size < MIN_SIZE:
                    continue
                if twin_is_current(path, twin):
                    kept.append(twin)
                    continue
                data = compress(path, suffix, brotli)
                if len(data) > size * (1 - MIN_SAVING):
                    continue
                tmp = twin + ".tmp"
                with open(tmp, "wb") as f:
                    f.write(data)
                os.replace(tmp, twin)
                written.append(twin)
    return written, kept, removed


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: precompress.py SITE_DIR")
    precompress_folder(sys.argv[1])


if __name__ == "__main__":
    main()
