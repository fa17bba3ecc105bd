#!/usr/bin/env python3
"""Writes the render tests' tiny fixtures: an atlas (png + plist), a repeating pattern and a
bitmap font. Run from anywhere; the outputs are committed beside this script."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RED, GREEN, BLUE, WHITE = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def write_png(name, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def canvas(w, h, fill=CLEAR):
    return [[fill for _ in range(w)] for _ in range(h)]


def paste(dst, x0, y0, src):
    for y, row in enumerate(src):
        for x, p in enumerate(row):
            dst[y0 + y][x0 + x] = p


def half(w, h):  # left half blue, right half red
    return [[BLUE if x < w // 2 else RED for x in range(w)] for _ in range(h)]


def nine():  # 30x30: red 10x10 corners, green edges, blue centre
    def zone(v):
        return 0 if v < 10 else 1 if v < 20 else 2
    out = []
    for y in range(30):
        row = []
        for x in range(30):
            zx, zy = zone(x), zone(y)
            row.append(RED if zx != 1 and zy != 1 else BLUE if zx == 1 and zy == 1 else GREEN)
        out.append(row)
    return out


def mask():  # 30x10 white: alpha 255, 100 and 0 in three 10-wide bands
    return [[(255, 255, 255, (255, 100, 0)[x // 10]) for x in range(30)] for _ in range(10)]


def turned(upright):  # stored turned 90 degrees clockwise: h x w texels
    h, w = len(upright), len(upright[0])
    return [[upright[h - 1 - sx][sy] for sx in range(h)] for sy in range(w)]


# Atlas 128x64, pictures 2 texels apart so that filtering never reaches a neighbour.
# Frames (x, y, w, h are the upright picture; rotated ones cover h x w).
FRAMES = {
    "half.png": (0, 0, 32, 16, False),
    "white.png": (34, 0, 16, 16, False),
    "nine.png": (0, 18, 30, 30, False),
    "mask.png": (34, 18, 30, 10, False),
    "turned.png": (34, 30, 16, 8, True),
}
# A 32 x 32 picture trimmed to its red bottom-right quarter: 16 x 16, centre 8 right, 8 down.
TRIMMED = ("trimmed.png", 52, 0, 16, 16, (8, -8), (32, 32))
atlas = canvas(128, 64)
paste(atlas, 0, 0, half(32, 16))
paste(atlas, 34, 0, canvas(16, 16, WHITE))
paste(atlas, 0, 18, nine())
paste(atlas, 34, 18, mask())
paste(atlas, 34, 30, turned(half(16, 8)))
paste(atlas, 52, 0, canvas(16, 16, RED))
write_png("render_atlas.png", atlas)

entries = []
for name, (x, y, w, h, rotated) in FRAMES.items():
    entries.append(f"""        <key>{name}</key>
        <dict>
            <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
            <key>offset</key><string>{{0,0}}</string>
            <key>rotated</key><{'true' if rotated else 'false'}/>
            <key>sourceColorRect</key><string>{{{{0,0}},{{{w},{h}}}}}</string>
            <key>sourceSize</key><string>{{{w},{h}}}</string>
        </dict>""")
name, x, y, w, h, (ox, oy), (sw, sh) = TRIMMED
entries.append(f"""        <key>{name}</key>
        <dict>
            <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
            <key>offset</key><string>{{{ox},{oy}}}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{{{{sw - w},{sh - h}}},{{{w},{h}}}}}</string>
            <key>sourceSize</key><string>{{{sw},{sh}}}</string>
        </dict>""")
with open(os.path.join(HERE, "render_atlas.plist"), "w") as f:
    f.write("""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
""" + "\n".join(entries) + """
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>size</key><string>{128,64}</string>
        <key>textureFileName</key><string>render_atlas.png</string>
    </dict>
</dict>
</plist>
""")

# Pattern 8x8 (power of two): quadrants red, green (top), blue, white (bottom).
write_png("render_pattern.png",
          [[(RED if x < 4 else GREEN) if y < 4 else (BLUE if x < 4 else WHITE) for x in range(8)] for y in range(8)])

# Font: "A" a solid 8x10 block, "B" an 8x10 frame with a hollow 4x6 middle; advance 12.
font = canvas(32, 16)
paste(font, 0, 0, canvas(8, 10, WHITE))
paste(font, 10, 0, [[CLEAR if 2 <= x < 6 and 2 <= y < 8 else WHITE for x in range(8)] for y in range(10)])
write_png("render_font_0.png", font)
with open(os.path.join(HERE, "render_font.fnt"), "w") as f:
    f.write("""info face="RenderTest" size=10 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1 packed=0
page id=0 file="render_font_0.png"
chars count=3
char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=12 page=0 chnl=15
char id=66 x=10 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=12 page=0 chnl=15
char id=32 x=20 y=0 width=0 height=10 xoffset=0 yoffset=1 xadvance=12 page=0 chnl=15
""")
