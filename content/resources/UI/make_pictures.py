#!/usr/bin/env python3
"""Draws the UI framework's small pictures (coin, rounded panel, rounded button, soft dot, padlock) as PNGs.

Run from this folder: python3 make_pictures.py. Pure Python (zlib only), so the pictures can be
remade on any machine; the output is deterministic.
"""
import math
import struct
import zlib


def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((int(r), int(g), int(b), int(a)))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(name, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0.0, min(1.0, v))


def rounded_rect_coverage(x, y, w, h, r):
    # Signed distance to a rounded rectangle, turned into about one pixel of anti-aliasing.
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return clamp(0.5 - d)


def coin(x, y):
    cx = cy = 64
    d = math.hypot(x - cx, y - cy)
    outer = clamp(60.5 - d)
    if outer <= 0:
        return (0, 0, 0, 0)
    rim = clamp(d - 47.5)              # the darker rim
    shine = clamp(1 - math.hypot(x - 46, y - 44) / 30) * 0.35
    r = 255 * (1 - 0.18 * rim) + 0 * shine
    g = 200 * (1 - 0.22 * rim) + 55 * shine
    b = 40 * (1 - 0.3 * rim) + 150 * shine
    # An embossed star-like mark: a smaller ring.
    ring = clamp(1.2 - abs(d - 30) ) * 0.5
    r, g = r * (1 - 0.15 * ring), g * (1 - 0.2 * ring)
    return (min(r, 255), min(g, 255), min(b, 255), 255 * outer)


def panel(x, y):
    a = rounded_rect_coverage(x, y, 96, 96, 40)
    return (255, 255, 255, 255 * a)


def button(x, y):
    a = rounded_rect_coverage(x, y, 96, 96, 46)
    return (255, 255, 255, 255 * a)


def dot(x, y):
    d = math.hypot(x - 32, y - 32) / 32
    return (255, 255, 255, 255 * clamp(1 - d) ** 1.5)


def lock(x, y):
    # A padlock, white (tinted by its image): a rounded body with a keyhole, and a shackle whose
    # legs run down into the body.
    bx = x - 20
    body = rounded_rect_coverage(bx, y - 58, 88, 62, 14) if 20 <= x <= 108 and 58 <= y <= 120 else 0.0
    d = math.hypot(x - 64, y - 52)
    ring = clamp(min(31.5 - d, d - 18.5))
    shackle = ring if y <= 52 else (clamp(min(31.5 - abs(x - 64), abs(x - 64) - 18.5)) if y <= 66 else 0.0)
    hole = max(clamp(7.5 - math.hypot(x - 64, y - 82)), clamp(min(4.5 - abs(x - 64), 0.5 + min(y - 82, 104 - y))))
    a = max(body * (1 - hole), shackle)
    return (255, 255, 255, 255 * a)


if __name__ == "__main__":
    write_png("coin.png", 128, 128, coin)
    write_png("panel.png", 96, 96, panel)
    write_png("button.png", 96, 96, button)
    write_png("dot.png", 64, 64, dot)
    write_png("lock.png", 128, 128, lock)
