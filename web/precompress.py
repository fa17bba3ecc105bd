#!/usr/bin/env python3
"""Writes NAME.br and NAME.gz beside each large file of a site folder, for servers that send a
file's precompressed twin to browsers that accept it (scripts/web/serve.py, nginx's gzip_static
and brotli_static). A twin that would not save at least MIN_SAVING of the file is not written,
and a twin left from an earlier build whose file changed or went is removed. Twins are kept in a
cache named after their content (PICNIC_TWIN_CACHE, else ~/.cache/picnic/twins), so a build
compresses only what changed.
Usage: precompress.py SITE_DIR"""
import concurrent.futures
import gzip
import hashlib
import os
import shutil
import subprocess
import sys

MIN_SIZE = 1024  # smaller files gain less than the headers of a compressed answer cost
MIN_SAVING = 0.05
TWINS = (".br", ".gz")
# What a cached twin was made with: a change here makes every twin anew.
RECIPE = b"brotli --quality=11; gzip -9 without a name or time; saving at least 0.05\n"


def cache_folder():
    """Twins already made, named after the recipe and the content they compress: the packs
    rarely change from one build to the next, and brotli at its best quality is slow."""
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.environ.get("PICNIC_TWIN_CACHE") or os.path.join(base, "picnic", "twins")


def find_brotli():
    tool = shutil.which("brotli")
    if not tool:
        sys.exit("precompress: the brotli program is missing (Debian's package brotli)")
    return tool


def compress(path, data, suffix, brotli):
    """The compressed bytes of a file: gzip -9 without a name or time (the same bytes every
    build), brotli at its best quality (from the file, whose size chooses its window)."""
    if suffix == ".gz":
        return gzip.compress(data, compresslevel=9, mtime=0)
    return subprocess.run([brotli, "--quality=11", "--stdout", "--", path], check=True, capture_output=True).stdout


def decompress(data, suffix, brotli):
    if suffix == ".gz":
        return gzip.decompress(data)
    return subprocess.run([brotli, "--decompress", "--stdout"], input=data, check=True, capture_output=True).stdout


def write_atomically(path, data):
    tmp = f"{path}.{os.getpid()}.tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def twin_bytes(path, data, suffix, brotli, cache):
    """The twin of a file's bytes, or None when it would not save enough; from the cache when a
    build made it before and it still inflates to these very bytes."""
    key = hashlib.sha256(RECIPE + data).hexdigest() + suffix
    cached = os.path.join(cache, key)
    if os.path.exists(cached + ".none"):
        return None
    try:
        with open(cached, "rb") as f:
            twin = f.read()
        if decompress(twin, suffix, brotli) == data:
            return twin
    except (OSError, subprocess.CalledProcessError, gzip.BadGzipFile, EOFError):
        pass
    twin = compress(path, data, suffix, brotli)
    worth = len(twin) <= len(data) * (1 - MIN_SAVING)
    try:
        os.makedirs(cache, exist_ok=True)
        write_atomically(cached if worth else cached + ".none", twin if worth else b"")
    except OSError:
        pass  # no cache: the next build compresses again
    return twin if worth else None


def twin_is_current(path, twin):
    return os.path.exists(twin) and os.path.getmtime(twin) >= os.path.getmtime(path)


def make_twin(path, suffix, brotli, cache):
    """Writes PATH+SUFFIX when it saves enough; returns whether it did."""
    with open(path, "rb") as f:
        data = f.read()
    twin = twin_bytes(path, data, suffix, brotli, cache)
    if twin is None:
        return False
    write_atomically(path + suffix, twin)
    return True


def precompress_folder(folder):
    """Returns the twins written, kept and removed, as lists of paths. The twins are made side
    by side, one per core."""
    brotli = find_brotli()
    cache = cache_folder()
    kept, removed, wanted = [], [], []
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
            if os.path.getsize(path) < MIN_SIZE:
                continue
            for suffix in TWINS:
                if twin_is_current(path, path + suffix):
                    kept.append(path + suffix)
                else:
                    wanted.append((path, suffix))
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        made = list(pool.map(lambda job: make_twin(*job, brotli, cache), wanted))
    written = [path + suffix for (path, suffix), ok in zip(wanted, made) if ok]
    return written, kept, removed


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: precompress.py SITE_DIR")
    precompress_folder(sys.argv[1])


if __name__ == "__main__":
    main()
