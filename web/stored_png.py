#!/usr/bin/env python3
"""Re-encodes an 8-bit RGBA PNG with no filtering and no compression (stored deflate blocks),
for files a server sends compressed anyway: brotli packs such a file tighter than the original
PNG, and the game's decoder only copies its rows, which on a phone's first visit comes before
the first frame. The pixels stay exactly the same.
Usage: stored_png.py IN OUT"""
import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    at = len(SIGNATURE)
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            break
        yield kind, body
        at += 12 + length
        if kind == b"IEND":
            return
    raise ValueError("a PNG file that ends early")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfilter(rows, width, height):
    stride, out, prev = width * 4, bytearray(), bytearray(width * 4)
    for y in range(height):
        at = y * (stride + 1)
        kind, line = rows[at], bytearray(rows[at + 1:at + 1 + stride])
        if kind == 1:
            for x in range(4, stride):
                line[x] = (line[x] + line[x - 4]) & 255
        elif kind == 2:
            line = bytearray((v + p) & 255 for v, p in zip(line, prev))
        elif kind == 3:
            for x in range(stride):
                line[x] = (line[x] + (((line[x - 4] if x >= 4 else 0) + prev[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                left, up_left = (line[x - 4], prev[x - 4]) if x >= 4 else (0, 0)
                line[x] = (line[x] + paeth(left, prev[x], up_left)) & 255
        elif kind != 0:
            raise ValueError(f"unknown filter {kind} in row {y}")
        out += line
        prev = line
    return out


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def stored(data):
    parts = list(chunks(data))
    header = parts[0][1] if parts and parts[0][0] == b"IHDR" else b""
    if len(header) != 13:
        raise ValueError("a PNG file without its header")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("only 8-bit RGBA PNG files without interlacing are re-encoded")
    rows = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    if len(rows) != height * (width * 4 + 1):
        raise ValueError("a PNG file whose pixels do not match its size")
    pixels = unfilter(rows, width, height)
    stride = width * 4
    plain = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(plain, 0)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stored_png.py IN OUT")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        out = stored(data)
    except (ValueError, zlib.error) as error:
        sys.exit(f"stored_png.py: {sys.argv[1]}: {error}")
    tmp = sys.argv[2] + ".tmp"
    with open(tmp, "wb") as f:
        f.write(out)
    os.replace(tmp, sys.argv[2])


if __name__ == "__main__":
    main()
