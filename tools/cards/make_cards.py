#!/usr/bin/python3
"""Draws the collectible cards: a face and a back for every card theme, as SVG, rendered to PNG
with librsvg (rsvg-convert, Debian's librsvg2-bin).

Every card is a rounded 330 x 420 picture, the size the lobby's stage cards have at the game's
reference resolution (1080 x 1920), in the game's low-poly look: a mosaic of flat triangles in the
theme's colours, a light glow where the stage's picture sits, a double frame and small faceted
gems. Faces keep a light, calm middle for the picture, a header strip under the stage number and
the coin pill, and a darker ribbon at the bottom on which the gold stars stand out.

Usage: make_cards.py [--svg-only] OUT_DIR      (the game's folder is content/resources/Card)
The output is deterministic: every random choice comes from a generator seeded by the theme.
"""
import math
import os
import random
import subprocess
import sys

W, H = 330, 420          # the stage card at the reference resolution
RADIUS = 40              # the corner radius of the card panels and their shadow
INNER = 17               # the inset of a face's inner frame, where its light middle ends

# name, then dark, mid, light mosaic colours, the accent (frame, gems) and the face colour.
THEMES = [
    ("01", "meadow",   "#2f7d4f", "#4caf6a", "#b5dc74", "#fff3b0", "#f6fbe8"),
    ("02", "tide",     "#1b5a86", "#2f9ec4", "#86dcd2", "#e9fbff", "#eef9fb"),
    ("03", "sunset",   "#a8385a", "#ee7458", "#ffc76e", "#fff0d6", "#fff6ec"),
    ("04", "night",    "#161c3d", "#2c3b78", "#5b5fb8", "#ffd86b", "#f2f2fb"),
    ("05", "lantern",  "#6e1b27", "#c43f37", "#f2a541", "#ffe3a1", "#fff5e6"),
    ("06", "blossom",  "#b9487a", "#f092b3", "#ffdbe6", "#ffffff", "#fff4f7"),
    ("07", "aurora",   "#1f2a58", "#23868a", "#8fdc8f", "#e4fff0", "#eefaf4"),
    ("08", "amethyst", "#43246f", "#8456c2", "#cfb0f2", "#f7ecff", "#f7f2fd"),
]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hex_of(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, amount):
    """Lighter (amount > 0) or darker (amount < 0), towards white or black."""
    return mix(c, (255, 255, 255), amount) if amount > 0 else mix(c, (0, 0, 0), -amount)


def ramp(stops, t):
    """A colour along a list of colours, t in [0, 1]."""
    t = max(0.0, min(1.0, t)) * (len(stops) - 1)
    i = min(int(t), len(stops) - 2)
    return mix(stops[i], stops[i + 1], t - i)


def mosaic(rng, x0, y0, x1, y1, step, colour_at, jitter=0.38, tone=0.07):
    """Flat triangles over a rectangle: a jittered grid, each cell split along a random diagonal,
    each triangle coloured at its centre with a small random change of tone."""
    cols = max(1, round((x1 - x0) / step))
    rows = max(1, round((y1 - y0) / step))
    dx, dy = (x1 - x0) / cols, (y1 - y0) / rows
    pts = {}
    for r in range(rows + 1):
        for c in range(cols + 1):
            x, y = x0 + c * dx, y0 + r * dy
            if 0 < c < cols:
                x += rng.uniform(-jitter, jitter) * dx
            if 0 < r < rows:
                y += rng.uniform(-jitter, jitter) * dy
            pts[r, c] = (x, y)
    out = []
    for r in range(rows):
        for c in range(cols):
            a, b, cc, d = pts[r, c], pts[r, c + 1], pts[r + 1, c + 1], pts[r + 1, c]
            tris = [(a, b, cc), (a, cc, d)] if rng.random() < 0.5 else [(a, b, d), (b, cc, d)]
            for t in tris:
                mx = sum(p[0] for p in t) / 3
                my = sum(p[1] for p in t) / 3
                col = shade(colour_at(mx, my), rng.uniform(-tone, tone))
                out.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" stroke="%s" stroke-width="0.6"/>'
                           % (t[0][0], t[0][1], t[1][0], t[1][1], t[2][0], t[2][1], hex_of(col), hex_of(col)))
    return out


def gem(cx, cy, r, base, sides=6, rotation=-90):
    """A faceted gem: a polygon cut into triangles from its centre, each facet lit differently,
    like a shard of the game's pictures."""
    out = []
    light = (-0.6, -0.8)   # from the top left
    for i in range(sides):
        a0 = math.radians(rotation + 360 * i / sides)
        a1 = math.radians(rotation + 360 * (i + 1) / sides)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        mid = (math.cos((a0 + a1) / 2), math.sin((a0 + a1) / 2))
        lit = mid[0] * light[0] + mid[1] * light[1]
        col = shade(base, 0.45 * lit) if lit > 0 else shade(base, 0.35 * lit)
        out.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>'
                   % (cx, cy, p0[0], p0[1], p1[0], p1[1], hex_of(col)))
    # A small bright table in the middle.
    t = r * 0.38
    pts = " ".join("%.1f,%.1f" % (cx + t * math.cos(math.radians(rotation + 360 * i / sides)),
                                  cy + t * math.sin(math.radians(rotation + 360 * i / sides))) for i in range(sides))
    out.append('<polygon points="%s" fill="%s" opacity="0.9"/>' % (pts, hex_of(shade(base, 0.55))))
    return out


def frame(inset, width, colour, opacity, radius):
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="none" stroke="%s" '
            'stroke-width="%.1f" opacity="%.2f"/>' % (inset, inset, W - 2 * inset, H - 2 * inset, radius, colour, width, opacity))


def sparkles(rng, colour, count, area, size):
    """Four-pointed sparkles (for the night sky and the aurora)."""
    out = []
    x0, y0, x1, y1 = area
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        s = rng.uniform(size * 0.5, size)
        w = s * 0.28
        out.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" '
                   'fill="%s" opacity="%.2f"/>' % (x, y - s, x + w, y - w, x + s, y, x + w, y + w, x, y + s, x - w, y + w,
                                                   x - s, y, x - w, y - w, colour, rng.uniform(0.55, 0.95)))
    return out


def svg(body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs><clipPath id="card"><rect x="0" y="0" width="%d" height="%d" rx="%d"/></clipPath>%s</defs>'
            '<g clip-path="url(#card)">%s</g></svg>\n' % (W, H, W, H, W, H, RADIUS, defs, "\n".join(body)))


def back(theme):
    num, name, dark, mid, light, accent, face = theme
    rng = random.Random("back-" + name)
    d, m, l, a = rgb(dark), rgb(mid), rgb(light), rgb(accent)
    stops = [d, m, l]
    # A diagonal sweep from the dark bottom left to the light top right, with a gentle wave.
    def colour_at(x, y):
        t = 0.55 * (x / W) + 0.45 * (1 - y / H)
        t += 0.08 * math.sin(x / 38.0 + y / 57.0)
        return ramp(stops, t)
    body = mosaic(rng, 0, 0, W, H, 46, colour_at)
    if name in ("night", "aurora"):
        body += sparkles(rng, "#ffffff", 14, (24, 24, W - 24, H - 24), 9)
    if name == "tide":
        for i, y in enumerate((300, 336, 372)):   # three rolling wave lines
            pts = " ".join("%.1f,%.1f" % (x, y + 7 * math.sin(x / 24.0 + i)) for x in range(0, W + 11, 10))
            body.append('<polyline points="%s" fill="none" stroke="#ffffff" stroke-width="3" opacity="%.2f"/>' % (pts, 0.45 - 0.1 * i))
    if name == "blossom":
        for _ in range(9):   # five-petal blossoms scattered over the mosaic
            cx, cy, r = rng.uniform(30, W - 30), rng.uniform(30, H - 30), rng.uniform(9, 15)
            for k in range(5):
                ang = math.radians(72 * k + rng.uniform(0, 10))
                body.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" opacity="0.6" '
                            'transform="rotate(%.1f %.1f %.1f)"/>' % (cx + r * 0.6 * math.cos(ang), cy + r * 0.6 * math.sin(ang),
                                                                    r * 0.55, r * 0.35, math.degrees(ang), cx + r * 0.6 * math.cos(ang),
                                                                    cy + r * 0.6 * math.sin(ang)))
            body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx, cy, r * 0.25, accent if accent != "#ffffff" else "#ffd86b"))
    if name == "lantern":
        for i in range(4):   # a string of paper lanterns along the top
            cx, cy = 58 + i * 71, 96 + 10 * math.sin(i * 1.7)
            body.append('<ellipse cx="%.1f" cy="%.1f" rx="17" ry="21" fill="#ffcf6b" opacity="0.85"/>' % (cx, cy))
            body.append('<rect x="%.1f" y="%.1f" width="14" height="5" fill="%s"/>' % (cx - 7, cy - 25, dark))
        body.append('<path d="M0 70 Q 165 100 330 70" fill="none" stroke="%s" stroke-width="2" opacity="0.7"/>' % dark)
    # The glow behind the stage's picture (the picture sits a little above the middle).
    defs = ('<radialGradient id="glow" cx="50%%" cy="50%%" r="50%%"><stop offset="0" stop-color="#ffffff" stop-opacity="0.42"/>'
            '<stop offset="0.6" stop-color="#ffffff" stop-opacity="0.16"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    body.append('<circle cx="165" cy="180" r="150" fill="url(#glow)"/>')
    body.append(frame(12, 5, accent, 0.9, RADIUS - 10))
    body.append(frame(22, 1.6, accent, 0.55, RADIUS - 18))
    body += gem(165, 372, 22, a if name != "blossom" else rgb("#ffd86b"))
    body += gem(62, 378, 9, shade(a, -0.1), sides=4, rotation=-90)
    body += gem(268, 378, 9, shade(a, -0.1), sides=4, rotation=-90)
    return svg(body, defs)


def front(theme):
    num, name, dark, mid, light, accent, face = theme
    rng = random.Random("front-" + name)
    d, m, l, f = rgb(dark), rgb(mid), rgb(light), rgb(face)
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, H, mid)]
    # The card's own colour all round: the header strip under the stage number and the coin pill,
    # and the rim outside the inner frame, so the light middle never reaches the card's edge.
    body += mosaic(rng, 0, 0, W, H, 40, lambda x, y: ramp([m, l], 0.3 + 0.6 * (x / W)), jitter=0.3, tone=0.06)
    # The face: very calm, large triangles only a shade apart, so the picture stays in front; it
    # ends at the inner frame.
    body += mosaic(rng, INNER, 78, W - INNER, 332, 82, lambda x, y: mix(f, l, 0.10 + 0.10 * (y / H)), jitter=0.3, tone=0.025)
    body.append('<path d="M%d 78 L%d 78" stroke="%s" stroke-width="3" opacity="0.6"/>' % (INNER, W - INNER, hex_of(shade(d, 0.1))))
    # The ribbon that carries the stars.
    body += mosaic(rng, 0, 332, W, H, 40, lambda x, y: ramp([d, m], 0.15 + 0.5 * (x / W)), jitter=0.3, tone=0.06)
    body.append('<path d="M%d 332 L%d 332" stroke="%s" stroke-width="3" opacity="0.7"/>' % (INNER, W - INNER, hex_of(shade(l, 0.2))))
    body.append(frame(8, 6, dark, 0.85, RADIUS - 6))
    body.append(frame(INNER, 1.5, mid, 0.6, RADIUS - 14))
    for x in (30, 300):   # small gems at the ends of the ribbon
        body += gem(x, 392, 8, rgb(accent) if accent != "#ffffff" else l, sides=4)
    return svg(body)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    svg_only = "--svg-only" in sys.argv
    if len(args) != 1:
        print(__doc__)
        return 2
    out = args[0]
    os.makedirs(out, exist_ok=True)
    for theme in THEMES:
        for kind, draw in (("front", front), ("back", back)):
            name = "%s_%s" % (kind, theme[0])
            svg_path = os.path.join(out, name + ".svg")
            with open(svg_path, "w") as f:
                f.write(draw(theme))
            if svg_only:
                continue
            subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-o", os.path.join(out, name + ".png"), svg_path], check=True)
            os.remove(svg_path)
            print("make_cards: %s.png (%s)" % (name, theme[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
