#!/usr/bin/env python3
"""Writes the service worker with the site's version: a hash of every file it caches."""
import hashlib
import sys


def main():
    template, out, *files = sys.argv[1:]
    digest = hashlib.sha256()
    for name in files:
        with open(name, "rb") as f:
            digest.update(f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.replace("@SITE_VERSION@", digest.hexdigest()[:16]))


if __name__ == "__main__":
    main()
