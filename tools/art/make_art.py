#!/usr/bin/env python3
"""Draws the game's icon and logo as SVG, in the same flat low-poly style as the puzzles.

    make_art.py OUT_DIR

writes OUT_DIR/shardlands.svg (the square app icon, also installed as the scalable icon) and
OUT_DIR/logo.svg (the wide logo laid over shared screenshots). The build renders both to PNG
with rsvg-convert. The drawing is deterministic: the same script always writes the same files.

The picture: a cut gem made of flat, vertex-coloured shards on a night-blue low-poly tile. One
shard of the crown has come loose and floats up and away, turned a little: the moment before the
player turns the picture into place. The gem's colours are the three lands': meadow greens, sea
turquoise and lantern gold.
"""
import math
import os
import random
import sys

# The gem in a 128 x 128 box: girdle (widest row), table (top row), pavilion (lower half).
G = [(18, 54), (41, 54), (64, 54), (87, 54), (110, 54)]
T = [(40, 30), (64, 30), (88, 30)]
L, C, R, P = (43, 77), (64, 82), (85, 77), (64, 112)

# Each shard: its corners and its colour (before the light is applied).
GOLD, HONEY, CORAL = "#ffc83a", "#ffe27a", "#ff8a5b"
SEA, TEAL, SKY = "#2ec4b6", "#1f9e9a", "#5ab8ff"
LEAF, MOSS = "#7ed957", "#3bb273"
SHARDS = [
    # crown
    ((G[0], T[0], G[1]), HONEY),
    ((G[1], T[0], T[1]), GOLD),
    ((G[1], T[1], G[2]), CORAL),
    ((G[2], T[1], G[3]), GOLD),
    ((G[3], T[1], T[2]), HONEY),
    # pavilion
    ((G[0], G[1], L), LEAF),
    ((G[1], G[2], L), MOSS),
    ((L, G[2], C), SEA),
    ((C, G[2], R), SKY),
    ((G[2], G[3], R), SEA),
    ((G[3], G[4], R), TEAL),
    ((G[0], L, P), MOSS),
    ((L, C, P), TEAL),
    ((C, R, P), SEA),
    ((R, G[4], P), SKY),
]
# The loose shard: the crown's right corner, lifted out of its place.
LOOSE = ((G[3], T[2], G[4]), CORAL)
LOOSE_OFFSET = (9, -13)
LOOSE_TURN = 16  # degrees

# Light from the upper left: shards facing it are lighter, the others darker.
LIGHT = (-0.55, -0.85)


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in rgb)


def shade(colour, amount):
    """Lightens (amount > 0) towards white or darkens (amount < 0) towards black."""
    r, g, b = hex_rgb(colour)
    if amount >= 0:
        return rgb_hex((v + (255 - v) * amount for v in (r, g, b)))
    return rgb_hex((v * (1 + amount) for v in (r, g, b)))


def lit(tri, colour):
    # The facet's lean: from the gem's centre line to the shard's centre, against the light.
    cx = sum(p[0] for p in tri) / 3 - 64
    cy = sum(p[1] for p in tri) / 3 - 60
    d = math.hypot(cx, cy) or 1.0
    facing = (cx * LIGHT[0] + cy * LIGHT[1]) / d
    return shade(colour, 0.22 * facing if facing > 0 else 0.18 * facing)


def turned(tri, offset, degrees):
    cx = sum(p[0] for p in tri) / 3
    cy = sum(p[1] for p in tri) / 3
    a = math.radians(degrees)
    out = []
    for x, y in tri:
        dx, dy = x - cx, y - cy
        out.append((cx + dx * math.cos(a) - dy * math.sin(a) + offset[0],
                    cy + dx * math.sin(a) + dy * math.cos(a) + offset[1]))
    return tuple(out)


def polygon(points, fill, extra=""):
    # A hairline of the fill's own colour closes the seams that anti-aliasing leaves between shards.
    pts = " ".join("%.2f,%.2f" % p for p in points)
    return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.6" stroke-linejoin="round"%s/>'
            % (pts, fill, fill, extra))


def gem(transform=""):
    parts = ['<g%s>' % (' transform="%s"' % transform if transform else "")]
    # The place the loose shard left: a faint outline, so the eye fills it in.
    pts = " ".join("%.2f,%.2f" % p for p in LOOSE[0])
    parts.append('<polygon points="%s" fill="#ffffff" fill-opacity="0.10" stroke="#ffffff" stroke-opacity="0.45" '
                 'stroke-width="1.4" stroke-linejoin="round"/>' % pts)
    for tri, colour in SHARDS:
        parts.append(polygon(tri, lit(tri, colour)))
    # A soft shine on the table's edge.
    parts.append('<polyline points="%d,%d %d,%d" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2" '
                 'stroke-linecap="round" fill="none"/>' % (T[0][0] + 3, T[0][1] + 1, T[1][0] - 2, T[1][1] + 1))
    loose = turned(LOOSE[0], LOOSE_OFFSET, LOOSE_TURN)
    parts.append(polygon(loose, shade(LOOSE[1], 0.12)))
    # Two small sparks that fly with it.
    for (x, y, s, turn) in ((113, 20, 5, 20), (101, 12, 3, -30)):
        spark = turned(((x, y - s), (x + s * 0.87, y + s * 0.5), (x - s * 0.87, y + s * 0.5)), (0, 0), turn)
        parts.append(polygon(spark, "#ffe27a"))
    parts.append("</g>")
    return "\n".join(parts)


def night_tiles(size, radius, rng):
    """The icon's ground: a tile of flat night-blue triangles, lighter towards the top left."""
    top, bottom = hex_rgb("#33467a"), hex_rgb("#141b33")
    n = 5
    step = size / n
    # Grid points, the inner ones nudged so the triangles are not all alike.
    pts = {}
    for j in range(n + 1):
        for i in range(n + 1):
            x, y = i * step, j * step
            if 0 < i < n and 0 < j < n:
                x += rng.uniform(-0.28, 0.28) * step
                y += rng.uniform(-0.28, 0.28) * step
            pts[i, j] = (x, y)
    out = ['<clipPath id="tile"><rect width="%g" height="%g" rx="%g"/></clipPath>' % (size, size, radius),
           '<g clip-path="url(#tile)">']
    for j in range(n):
        for i in range(n):
            a, b, c, d = pts[i, j], pts[i + 1, j], pts[i + 1, j + 1], pts[i, j + 1]
            tris = ((a, b, c), (a, c, d)) if (i + j) % 2 == 0 else ((a, b, d), (b, c, d))
            for tri in tris:
                cx = sum(p[0] for p in tri) / 3 / size
                cy = sum(p[1] for p in tri) / 3 / size
                t = max(0.0, min(1.0, 0.55 * cx + 0.75 * cy - 0.05 + rng.uniform(-0.06, 0.06)))
                colour = rgb_hex(top[k] + (bottom[k] - top[k]) * t for k in range(3))
                out.append(polygon(tri, colour))
    out.append("</g>")
    return "\n".join(out)


def icon_svg():
    rng = random.Random(1809)
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">',
        '<title>Shardlands</title>',
        '<g transform="translate(4 4) scale(0.9375)">',
        night_tiles(128, 26, rng),
        "</g>",
        # The gem a little smaller than the tile, so the loose shard stays inside it.
        gem("translate(12 14) scale(0.80)"),
        "</svg>",
        ""])


def logo_svg():
    # Wide and transparent: the gem, then the name in white with a night-blue edge, so it reads
    # on whatever picture it is laid over.
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="700" height="180" viewBox="0 0 700 180">',
        '<title>Shardlands</title>',
        gem("translate(6 6) scale(1.30)"),
        '<text x="178" y="122" font-family="Noto Sans" font-weight="bold" font-size="88" '
        'fill="#ffffff" stroke="#1f2a48" stroke-width="10" stroke-linejoin="round" paint-order="stroke">'
        'Shardlands</text>',
        '<rect x="182" y="138" width="120" height="8" rx="4" fill="#ffc83a"/>',
        "</svg>",
        ""])


def main():
    if len(sys.argv) != 2:
        print("usage: make_art.py OUT_DIR", file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in (("shardlands.svg", icon_svg()), ("logo.svg", logo_svg())):
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
