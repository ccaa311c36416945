#!/usr/bin/env python3
"""Draws the UI's pictures as SVG: the rounded panel and its soft shadow, the pill and round
buttons, the icon set, and the designed coin, star, lock and swipe arrows.

    make_ui_art.py OUT_DIR      writes OUT_DIR/NAME.svg for every picture
    make_ui_art.py --list       prints "NAME WIDTH HEIGHT" per picture (the PNG size to render)

The build renders each SVG with rsvg-convert to resources/UI/NAME.png at the size listed, which is
at least twice the size the picture is shown at on a 1080 x 1920 screen, so it stays sharp. The
look is written down in docs/visual-language.md; the colours here are its palette. Icons are
white on transparent, so a layout tints them with the Image colour; the coin, star, lock and
arrows carry their own colours and are drawn like the puzzles: flat shards lit from the upper
left. Deterministic: the same script always writes the same files.
"""
import math
import os
import sys

# The palette (docs/visual-language.md).
NIGHT, INK = "#1f2a48", "#2b3a67"
CREAM = "#fffaf2"
ORANGE, ORANGE_DEEP = "#ff8a3d", "#e2691c"
GOLD, GOLD_LIGHT, GOLD_DEEP, GOLD_RIM = "#ffc83a", "#ffe27a", "#f0a81c", "#c9810f"
SLATE, SLATE_LIGHT, SLATE_DEEP = "#9aa6bf", "#c5cde0", "#6f7a96"


def svg(w, h, body, view=None):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n%s\n</svg>\n'
            % (w, h, view or "0 0 %d %d" % (w, h), body))


def poly(points, fill, extra=""):
    # A hairline of the fill's own colour closes the seams anti-aliasing leaves between shards.
    pts = " ".join("%.2f,%.2f" % p for p in points)
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.8" stroke-linejoin="round"%s/>' % (pts, fill, fill, extra)


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def shade(colour, amount):
    r, g, b = hex_rgb(colour)
    if amount >= 0:
        v = (x + (255 - x) * amount for x in (r, g, b))
    else:
        v = (x * (1 + amount) for x in (r, g, b))
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(x))) for x in v)


def facet(tri, colour, centre, strength=0.26):
    """A shard's colour lit from the upper left, by which way it leans from the centre."""
    cx = sum(p[0] for p in tri) / 3 - centre[0]
    cy = sum(p[1] for p in tri) / 3 - centre[1]
    d = math.hypot(cx, cy) or 1.0
    facing = (cx * -0.6 + cy * -0.8) / d
    return shade(colour, strength * facing if facing > 0 else 0.8 * strength * facing)


# ---- panels and buttons (white, tinted by the layout) -----------------------------------------

def panel():
    # 96 x 96, corner radius 40: sliced with a border of 40 it is any size of rounded panel.
    return svg(96, 96, '<rect width="96" height="96" rx="40" fill="#ffffff"/>')


def button():
    # A pill: radius 46 of 96, sliced with a border of 46.
    return svg(96, 96, '<rect width="96" height="96" rx="46" fill="#ffffff"/>')


def round_button():
    # The disc under an icon button.
    return svg(128, 128, '<circle cx="64" cy="64" r="63" fill="#ffffff"/>')


def dot():
    return svg(64, 64, '<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
                       '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
                       '<circle cx="32" cy="32" r="32" fill="url(#g)"/>')


def blurred(size, shape, blur):
    """A black shape softened by a Gaussian blur: the shadows' pictures."""
    return svg(size, size, '<defs><filter id="b" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                           '<feGaussianBlur stdDeviation="%g"/></filter></defs>%s' % (blur, shape.replace("/>", ' filter="url(#b)"/>')))


def shadow():
    # The soft shadow under a panel: a blurred rounded rect, 160 x 160 with a border of 64, drawn
    # 28 px larger than the panel on every side (the blur's reach) and a little lower.
    return blurred(160, '<rect x="28" y="28" width="104" height="104" rx="40" fill="#000000"/>', 11)


# ---- icons: white line glyphs on a 96 grid, round caps ------------------------------------------

STROKE = 'fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"'


def icon(body):
    return svg(192, 192, body, "0 0 96 96")


ICONS = {
    "close": '<path d="M28 28 L68 68 M68 28 L28 68" %s/>' % STROKE,
    "back": '<path d="M58 22 L32 48 L58 74" %s/>' % STROKE,
    "skip": '<path d="M22 26 L44 48 L22 70 Z M48 26 L70 48 L48 70 Z" fill="#ffffff" stroke="#ffffff" '
            'stroke-width="6" stroke-linejoin="round"/><path d="M78 26 L78 70" %s/>' % STROKE,
    "next": '<path d="M24 48 L70 48 M50 26 L72 48 L50 70" %s/>' % STROKE,
    "retry": '<path d="M70 38 A25 25 0 1 0 72 56" %s/><path d="M74 18 L74 40 L52 40" %s/>' % (STROKE, STROKE),
    "hint": '<path d="M48 14 C32 14 22 26 22 39 C22 50 30 56 34 62 L62 62 C66 56 74 50 74 39 C74 26 64 14 48 14 Z" '
            'fill="#ffffff"/><path d="M36 73 L60 73 M40 83 L56 83" %s/>' % STROKE,
    "sound": '<path d="M16 38 L30 38 L48 22 L48 74 L30 58 L16 58 Z" fill="#ffffff" stroke="#ffffff" stroke-width="6" '
             'stroke-linejoin="round"/><path d="M60 36 C66 42 66 54 60 60 M70 26 C82 38 82 58 70 70" %s/>' % STROKE,
    "music": '<path d="M38 70 L38 22 L74 14 L74 62" %s/><circle cx="28" cy="70" r="12" fill="#ffffff"/>'
             '<circle cx="64" cy="62" r="12" fill="#ffffff"/>' % STROKE,
    "vibration": '<rect x="33" y="16" width="30" height="64" rx="8" fill="none" stroke="#ffffff" stroke-width="9"/>'
                 '<path d="M20 34 L14 40 L20 46 L14 52 L20 58 M76 34 L82 40 L76 46 L82 52 L76 58" '
                 'fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
    "zoom": '<circle cx="42" cy="42" r="22" %s/><path d="M58 58 L78 78 M32 42 L52 42 M42 32 L42 52" %s/>' % (STROKE, STROKE),
    "share": '<path d="M48 56 L48 16 M32 30 L48 14 L64 30" %s/><path d="M30 44 L22 44 L22 80 L74 80 L74 44 L66 44" %s/>'
             % (STROKE, STROKE),
    "menu": '<path d="M20 28 L76 28 M20 48 L76 48 M20 68 L76 68" %s/>' % STROKE,
    "camera": '<mask id="lens"><rect width="96" height="96" fill="#fff"/><circle cx="48" cy="53" r="13" fill="#000"/></mask>'
              '<path d="M14 34 Q14 28 20 28 L32 28 L38 20 L58 20 L64 28 L76 28 Q82 28 82 34 L82 72 Q82 78 76 78 '
              'L20 78 Q14 78 14 72 Z" fill="#ffffff" mask="url(#lens)"/><circle cx="48" cy="53" r="6" fill="#ffffff"/>',
    "play": '<path d="M32 20 L74 48 L32 76 Z" fill="#ffffff" stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>',
    "video": '<rect x="12" y="26" width="52" height="44" rx="10" fill="#ffffff"/>'
             '<path d="M68 42 L84 30 L84 66 L68 54 Z" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>',
    "check": '<path d="M22 50 L40 68 L74 30" %s/>' % STROKE,
    "home": '<path d="M16 46 L48 18 L80 46" %s/><path d="M26 42 L26 78 L70 78 L70 42" %s/>' % (STROKE, STROKE),
}


# ---- the designed pictures --------------------------------------------------------------------

def ring(cx, cy, r, n, phase=0.0):
    return [(cx + r * math.cos(phase + 2 * math.pi * i / n), cy + r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]


def coin():
    """A gold coin cut like a gem: a faceted rim of sixteen shards round a raised face with a star
    of shards in the middle, and a highlight from the upper left."""
    c, n = (96, 96), 16
    outer, inner, face = ring(96, 96, 90, n, -math.pi / 2), ring(96, 96, 72, n, -math.pi / 2), ring(96, 96, 62, n, -math.pi / 2)
    parts = ['<circle cx="96" cy="96" r="91" fill="%s"/>' % GOLD_RIM]
    for i in range(n):
        a, b = outer[i], outer[(i + 1) % n]
        p, q = inner[i], inner[(i + 1) % n]
        parts.append(poly((a, b, q), facet((a, b, q), GOLD_DEEP, c, 0.4)))
        parts.append(poly((a, q, p), facet((a, q, p), GOLD, c, 0.4)))
    parts.append(poly(inner, GOLD_DEEP))
    parts.append(poly(face, GOLD))
    # The face: a five-pointed star of shards, embossed.
    pts = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        ang = -math.pi / 2 + math.pi * i / 5
        pts.append((96 + r * math.cos(ang), 98 + r * math.sin(ang)))
    for i in range(10):
        tri = ((96, 98), pts[i], pts[(i + 1) % 10])
        parts.append(poly(tri, facet(tri, GOLD_LIGHT if i % 2 == 0 else "#ffd659", (96, 98), 0.35)))
    parts.append('<path d="M40 70 A62 62 0 0 1 88 36" fill="none" stroke="#ffffff" stroke-opacity="0.7" '
                 'stroke-width="7" stroke-linecap="round"/>')
    return svg(192, 192, "\n".join(parts))


def star(colour=GOLD, light=GOLD_LIGHT, edge=GOLD_RIM, name="star"):
    """A five-pointed star of ten shards, each point split into a lit and a shaded half."""
    cx, cy = 96, 100
    pts = []
    for i in range(10):
        r = 88 if i % 2 == 0 else 38
        ang = -math.pi / 2 + math.pi * i / 5
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    outline = " ".join("%.2f,%.2f" % p for p in pts)
    parts = ['<polygon points="%s" fill="%s" stroke="%s" stroke-width="9" stroke-linejoin="round"/>' % (outline, edge, edge)]
    for i in range(10):
        tri = ((cx, cy), pts[i], pts[(i + 1) % 10])
        parts.append(poly(tri, facet(tri, light if i % 2 == 0 else colour, (cx, cy), 0.3)))
    return svg(192, 192, "\n".join(parts))


def lock():
    """A padlock: a slate shackle over a gold body of shards with a dark keyhole."""
    parts = ['<path d="M58 88 L58 62 A38 38 0 0 1 134 62 L134 88" fill="none" stroke="%s" stroke-width="20" '
             'stroke-linecap="round"/>' % SLATE_DEEP,
             '<path d="M58 86 L58 62 A38 38 0 0 1 134 62 L134 86" fill="none" stroke="%s" stroke-width="11" '
             'stroke-linecap="round"/>' % SLATE_LIGHT]
    body = [(34, 84), (158, 84), (158, 176), (34, 176)]
    parts.append('<rect x="30" y="80" width="132" height="100" rx="20" fill="%s"/>' % GOLD_RIM)
    c = (96, 130)
    tris = [((34, 84), (96, 84), c), ((96, 84), (158, 84), c), ((158, 84), (158, 176), c),
            ((158, 176), (96, 176), c), ((96, 176), (34, 176), c), ((34, 176), (34, 84), c)]
    for t in tris:
        parts.append(poly(t, facet(t, GOLD, c, 0.35)))
    del body
    parts.append('<circle cx="96" cy="120" r="14" fill="%s"/><path d="M96 122 L96 150" stroke="%s" stroke-width="12" '
                 'stroke-linecap="round"/>' % (NIGHT, NIGHT))
    return svg(192, 192, "\n".join(parts))


def swipe(vertical):
    """The swipe guide: a double-headed arrow of orange shards with a white edge, so it reads on
    the puzzle and on the land behind it."""
    # Drawn horizontal in 256 x 128, then turned for the vertical guide.
    shaft_top, shaft_bottom, head = 46, 82, 30
    pts = [(8, 64), (60, 14), (60, shaft_top), (196, shaft_top), (196, 14), (248, 64), (196, 114), (196, shaft_bottom),
           (60, shaft_bottom), (60, 114)]
    del head
    outline = " ".join("%.2f,%.2f" % p for p in pts)
    parts = ['<polygon points="%s" fill="#ffffff" stroke="#ffffff" stroke-width="14" stroke-linejoin="round"/>' % outline]
    c = (128, 64)
    shards = [((8, 64), (60, 14), (60, 64)), ((8, 64), (60, 64), (60, 114)),
              ((248, 64), (196, 14), (196, 64)), ((248, 64), (196, 64), (196, 114)),
              ((60, shaft_top), (128, shaft_top), (60, shaft_bottom)), ((128, shaft_top), (128, shaft_bottom), (60, shaft_bottom)),
              ((128, shaft_top), (196, shaft_top), (196, shaft_bottom)), ((128, shaft_top), (196, shaft_bottom), (128, shaft_bottom)),
              ((60, 14), (60, shaft_top), (60, 64)), ((196, 14), (196, shaft_top), (196, 64))]
    for i, t in enumerate(shards):
        parts.append(poly(t, facet(t, ORANGE if i % 2 == 0 else ORANGE_DEEP, c, 0.3)))
    body = "\n".join(parts)
    if vertical:
        return svg(128, 256, '<g transform="translate(128 0) rotate(90)">%s</g>' % body)
    return svg(256, 128, body)


def shadow_small():
    # The shadow under a button: half the reach of the panel's, 80 x 80 with a border of 32.
    return blurred(80, '<rect x="14" y="14" width="52" height="52" rx="20" fill="#000000"/>', 5)


def shadow_round():
    # The shadow under a round icon button, drawn whole (not sliced) 20 px beyond the disc.
    return blurred(160, '<circle cx="80" cy="80" r="62" fill="#000000"/>', 8)


def pointer():
    """The tutorial's pointer: one arrow of orange shards pointing down, with a white edge."""
    pts = [(36, 8), (92, 8), (92, 62), (120, 62), (64, 120), (8, 62), (36, 62)]
    outline = " ".join("%.2f,%.2f" % p for p in pts)
    parts = ['<polygon points="%s" fill="#ffffff" stroke="#ffffff" stroke-width="12" stroke-linejoin="round"/>' % outline]
    c = (64, 64)
    shards = [((36, 8), (64, 8), (36, 62)), ((64, 8), (64, 62), (36, 62)), ((64, 8), (92, 8), (92, 62)),
              ((64, 8), (92, 62), (64, 62)), ((8, 62), (64, 62), (64, 120)), ((64, 62), (120, 62), (64, 120))]
    for i, t in enumerate(shards):
        parts.append(poly(t, facet(t, ORANGE if i % 2 == 0 else ORANGE_DEEP, c, 0.3)))
    return svg(128, 128, "\n".join(parts))


def shard():
    """A loose shard for the start screen: a white triangle (tinted by the layout) cut in two facets."""
    a, b, c, m = (8, 112), (64, 10), (120, 104), (70, 80)
    return svg(128, 128, "\n".join([poly((a, b, m), "#ffffff"), poly((b, c, m), "#e6e9f2"), poly((a, m, c), "#cfd5e6")]))


def ground():
    """The start screen's ground: night-blue shards, lighter towards the top, like the icon's tile."""
    import random
    rng = random.Random(1920)
    w, h, nx, ny = 540, 960, 6, 10
    top, bottom = hex_rgb("#34477c"), hex_rgb("#151c35")
    pts = {}
    for j in range(ny + 1):
        for i in range(nx + 1):
            x, y = i * w / nx, j * h / ny
            if 0 < i < nx and 0 < j < ny:
                x += rng.uniform(-0.3, 0.3) * w / nx
                y += rng.uniform(-0.3, 0.3) * h / ny
            pts[i, j] = (x, y)
    out = []
    for j in range(ny):
        for i in range(nx):
            p, q, r, s_ = pts[i, j], pts[i + 1, j], pts[i + 1, j + 1], pts[i, j + 1]
            for tri in (((p, q, r), (p, r, s_)) if (i + j) % 2 == 0 else ((p, q, s_), (q, r, s_))):
                cx = sum(v[0] for v in tri) / 3 / w
                cy = sum(v[1] for v in tri) / 3 / h
                t = max(0.0, min(1.0, 0.25 * cx + 0.85 * cy + rng.uniform(-0.05, 0.05)))
                out.append(poly(tri, "#%02x%02x%02x" % tuple(round(top[k] + (bottom[k] - top[k]) * t) for k in range(3))))
    return svg(1080, 1920, "\n".join(out), "0 0 540 960")


def pictures():
    """NAME -> (svg text, width, height of the PNG to render)."""
    out = {
        "panel": (panel(), 96, 96),
        "button": (button(), 96, 96),
        "button_round": (round_button(), 128, 128),
        "dot": (dot(), 64, 64),
        "shadow": (shadow(), 160, 160),
        "shadow_small": (shadow_small(), 80, 80),
        "shadow_round": (shadow_round(), 160, 160),
        "pointer": (pointer(), 128, 128),
        "shard": (shard(), 128, 128),
        "intro_ground": (ground(), 1080, 1920),
        "coin": (coin(), 192, 192),
        "star": (star(), 192, 192),
        "star_empty": (star(SLATE, SLATE_LIGHT, SLATE_DEEP), 192, 192),
        "lock": (lock(), 192, 192),
        "swipe_horizontal": (swipe(False), 256, 128),
        "swipe_vertical": (swipe(True), 128, 256),
    }
    for name, body in ICONS.items():
        out["icon_" + name] = (icon(body), 192, 192)
    return out


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        for name, (_, w, h) in pictures().items():
            print(name, w, h)
        return 0
    if len(sys.argv) != 2:
        print("usage: make_ui_art.py OUT_DIR | --list", file=sys.stderr)
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, (text, _, _) in pictures().items():
        path = os.path.join(sys.argv[1], name + ".svg")
        # Unchanged files keep their time stamps, so the build renders only what changed.
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
