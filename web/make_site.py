#!/usr/bin/env python3
"""Lays out the web build's site folder. The program and the data packages are copied under
names that carry their content's version (picnic.js as picnic.0123456789.js), so a host may
cache them for good; the page (index.html, from the shell) and the service worker get the table
of those names and the site's version written in; the icons and the manifest keep their names.
Files an earlier build wrote that are no longer part of the site are removed, and the large files get
their precompressed twins (precompress.py). Files the build never wrote are left alone.
Usage: make_site.py OUT SHELL WORKER --versioned NAME=FILE ... --plain NAME=FILE ..."""
import argparse
import hashlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import precompress  # noqa: E402

VERSION_DIGITS = 10


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def versioned_name(name, content_digest):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{content_digest[:VERSION_DIGITS]}{ext}"


def pairs(values):
    out = []
    for value in values or []:
        name, sep, path = value.partition("=")
        if not sep or not name or name.startswith("/") or ".." in name.split("/"):
            sys.exit(f"make_site.py: expected NAME=FILE with a relative NAME, got '{value}'")
        out.append((name, path))
    return out


def copy_if_changed(source, target):
    """Copies unless the target has the same bytes (a versioned name already means that)."""
    if os.path.exists(target) and os.path.getsize(target) == os.path.getsize(source) and digest(target) == digest(source):
        return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + ".tmp"
    shutil.copyfile(source, tmp)
    os.replace(tmp, target)


def write_if_changed(target, text):
    if os.path.exists(target):
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    tmp = target + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, target)


def build_site(out, shell, worker, versioned, plain):
    os.makedirs(out, exist_ok=True)
    files, site = {}, set()
    version = hashlib.sha256()
    for name, path in versioned:
        content_digest = digest(path)
        files[name] = versioned_name(name, content_digest)
        version.update(content_digest.encode())
        copy_if_changed(path, os.path.join(out, files[name]))
        site.add(files[name])
    for name, path in plain:
        version.update(digest(path).encode())
        copy_if_changed(path, os.path.join(out, name))
        site.add(name)
    table = json.dumps(files, sort_keys=True)
    with open(shell, encoding="utf-8") as f:
        page = f.read().replace("@SITE_FILES@", table).replace("@PICNIC_JS@", files.get("picnic.js", "picnic.js")).replace(
            "@PICNIC_WASM@", files.get("picnic.wasm", "picnic.wasm"))
    version.update(page.encode())
    with open(worker, encoding="utf-8") as f:
        worker_text = f.read().replace("@SITE_FILES@", table).replace("@SITE_VERSION@", version.hexdigest()[:16])
    write_if_changed(os.path.join(out, "index.html"), page)
    write_if_changed(os.path.join(out, "sw.js"), worker_text)
    site |= {"index.html", "sw.js"}
    # What the last build wrote and this one did not (old versions, files since dropped) goes,
    # its twins with it below; files the build never wrote are left alone.
    listing = os.path.abspath(out).rstrip(os.sep) + ".files"  # beside the folder, not served
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            for rel in f.read().split("\n"):
                path = os.path.join(out, rel)
                if rel and rel not in site and ".." not in rel.split("/") and os.path.isfile(path):
                    os.remove(path)
    write_if_changed(listing, "\n".join(sorted(site)) + "\n")
    precompress.precompress_folder(out)
    return files


def main():
    parser = argparse.ArgumentParser(description="Lays out the web build's site folder.")
    parser.add_argument("out")
    parser.add_argument("shell")
    parser.add_argument("worker")
    parser.add_argument("--versioned", action="append", metavar="NAME=FILE")
    parser.add_argument("--plain", action="append", metavar="NAME=FILE")
    args = parser.parse_args()
    build_site(args.out, args.shell, args.worker, pairs(args.versioned), pairs(args.plain))


if __name__ == "__main__":
    main()
