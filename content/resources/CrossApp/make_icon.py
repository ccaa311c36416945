#!/usr/bin/env python3
"""Draws the game's own icon for the more-games list (shardlands.png, 256 x 256): flat-coloured
shards on the dusk blue of the start screen. Run from anywhere; needs only the standard library."""
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
N = 256
BG = (0x27, 0x32, 0x4f)
SHARDS = [((40, 200), (128, 40), (128, 150), (0xff, 0x8a, 0x65)), ((128, 40), (216, 200), (128, 150), (0xff, 0xd3, 0x4d)),
          ((40, 200), (128, 150), (216, 200), (0x4f, 0xc3, 0xa1)), ((70, 210), (128, 232), (186, 210), (0x5b, 0x6e, 0xe1)),
          ((150, 60), (206, 40), (190, 110), (0xf0, 0x62, 0x92)), ((50, 60), (96, 44), (80, 100), (0x81, 0xd4, 0xfa))]


def inside(p, a, b, c):
    def side(u, v, w):
        return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0])
    d1, d2, d3 = side(a, b, p), side(b, c, p), side(c, a, p)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def pixel(x, y):
    # Four samples per pixel smooth the shards' edges; the corners are rounded off.
    r = 40
    cx, cy = min(max(x, r), N - 1 - r), min(max(y, r), N - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    acc = [0, 0, 0]
    for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
        colour = BG
        for a, b, c, col in SHARDS:
            if inside((x + sx, y + sy), a, b, c):
                colour = col
        acc = [acc[i] + colour[i] for i in range(3)]
    return tuple(v // 4 for v in acc) + (255,)


rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(N)) for y in range(N))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
with open(os.path.join(HERE, "shardlands.png"), "wb") as f:
    f.write(png)
print("icon written")
