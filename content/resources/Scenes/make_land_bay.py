#!/usr/bin/env python3
"""Writes Starfall Bay, the eighth land (Scenes/Land_Bay.json, the engine's scene format).

Run from anywhere: python3 content/resources/Scenes/make_land_bay.py
A twilight beach under a violet sky and the first stars: pale sand sloping to a dark sea, a
striped lighthouse whose lamp glows, a white dome with a slit for watching the sky, rocks and
starfish on the sand, and falling stars hanging over the water (they twinkle: FireflyController).
Two stargazers stroll about. The owner is the traveller of every land (make_lands.py) with Vega
the lighthouse keeper, who carries a star in her lantern, and Biscuit: LandCharacter figures the
game builds from a few fields. Each Deco stage has one decoration, a standing copy of its picture
on a small base, named after the stage's resource. Deterministic.
"""
import math, os, random, sys

sys.dont_write_bytecode = True   # no __pycache__ among the game's resources
from land_parts import BISCUIT, arrives, character, figure, prim, prince, write_land

HERE = os.path.dirname(os.path.abspath(__file__))
SKY = "#4a3f7a"


def part(name, shape, pos, size, color, *rest, **named):
    # A shape at a position worked out here, kept to two decimals.
    return prim(name, shape, [round(v, 2) for v in pos], size, color, *rest, **named)


def lighthouse(name, pos, h=6.4):
    # Three stacked drums in red and white bands, a gallery, a glowing lamp and a dark cap.
    drums = [part("Band%d" % i, "cylinder", [0, h / 4 * i, 0], [0.9 - 0.1 * i, h / 4, 0.9 - 0.1 * i],
                  "#e53935" if i % 2 else "#fafafa", "#c62828" if i % 2 else "#e0e0e0", segments=10) for i in range(4)]
    top = [part("Gallery", "cylinder", [0, h, 0], [0.75, 0.12, 0.75], "#37474f", segments=10),
           part("Lamp", "ball", [0, h + 0.45, 0], [0.45, 0.6, 0.45], "#fff59d", segments=8),
           part("Roof", "cone", [0, h + 0.85, 0], [0.6, 0.6, 0.6], "#263238", segments=10)]
    return {"name": name, "position": [round(v, 2) for v in pos], "children": drums + top}


def observatory(name, pos, yaw):
    return {"name": name, "position": [round(v, 2) for v in pos], "rotation": [0, yaw, 0],
            "children": [part("Drum", "cylinder", [0, 0, 0], [1.6, 1.4, 1.6], "#eceff1", "#b0bec5", segments=12),
                         part("Dome", "ball", [0, 1.4, 0], [1.6, 1.4, 1.6], "#f5f5f5", segments=12),
                         part("Slit", "box", [0, 2.1, -0.9], [0.4, 1.3, 0.8], "#37474f", rot=[-35, 0, 0]),
                         part("Door", "box", [0, 0, -1.55], [0.5, 0.9, 0.06], "#546e7a")]}


def starfish(name, pos, color):
    arms = [part("Arm%d" % k, "box", [0, 0, 0], [0.12, 0.05, 0.55], color, rot=[0, 72 * k, 0]) for k in range(5)]
    return {"name": name, "position": [round(v, 2) for v in pos], "children": arms}


def owner():
    # Vega, the lighthouse keeper, carries the star that fell last winter in her lantern.
    vega = character("Vega", [1.3, 0, 0.2], rot=210, skin="#8d5a3b", hair="#1b1b1b", hairStyle="long", shirt="#3949ab",
                     trousers="#263238", shoes="#212121", hat="cap", hatColor="#263238", accent="#ffd54f",
                     carries="lantern", light="#fff59d", scale=1.25)
    arrives(vega, "glowingstar")
    biscuit = character("Biscuit", [-1.0, 0, -0.3], rot=150, **BISCUIT)
    return prince("glowingstar", [0, 0, 1.4], [vega, biscuit], traveller={"scarf": None, "hat": "wool", "hatColor": "#7e57c2"})


random.seed(808)
props = [part("Base", "cylinder", [0, -1.2, 0], [13, 1.2, 13], "#e8d3a8", "#9c7a55", segments=6)]
# The sea laps the back of the land; foam where it meets the sand.
props += [part("Foam", "cylinder", [0, -0.03, 10.2], [8.6, 0.08, 3.3], "#c8d6f0", segments=12),
          part("Sea", "cylinder", [0, -0.01, 10.9], [8.4, 0.1, 3.0], "#3b5bb5", "#1c2a63", segments=12),
          lighthouse("Lighthouse", [-8.8, 0, 6.2]), observatory("Observatory", [8.6, 0, 5.4], 200)]
props += [part("Rock%d" % i, "ball", [x, -0.15, z], [r, r * 0.8, r * 0.9], c, segments=6)
          for i, (x, z, r, c) in enumerate([(-6.4, 8.0, 0.9, "#5c5470"), (5.8, 8.2, 0.7, "#6d6483"), (10.0, -1.5, 0.8, "#7a7090"),
                                            (-9.8, -2.8, 0.6, "#6d6483")])]
props += [starfish("Starfish%d" % i, [x, 0.03, z], c)
          for i, (x, z, c) in enumerate([(-2.8, -6.2, "#ff7043"), (2.6, -7.4, "#ffca28"), (-7.4, 1.2, "#ec407a")])]
props += [part("Shell%d" % i, "ball", [x, 0.0, z], [0.25, 0.15, 0.3], "#fbe9e7", segments=6)
          for i, (x, z) in enumerate([(1.0, -8.8), (-4.8, -8.0), (6.2, -5.2)])]
# Falling stars and the first stars, hanging over the water; they twinkle.
for i in range(22):
    a = random.uniform(0.15, math.pi - 0.15)
    d = random.uniform(7.0, 11.0)
    star = part("Star%d" % i, "ball", [math.cos(a) * d, random.uniform(4.0, 8.5), math.sin(a) * d],
                [0.18, 0.18, 0.18], random.choice(["#fffde7", "#fff59d", "#e1f5fe"]), segments=6)
    star["components"].append({"type": "FireflyController", "drift": round(0.1 + random.random() * 0.15, 2)})
    props.append(star)
props += [figure("Walker1", [2.6, 0, -4.0], "#5c6bc0", radius=3.0, hat="wool", hatColor="#ffca28", accent="#ffffff"),
          figure("Walker2", [-3.0, 0, -2.6], "#26a69a", radius=2.6, hairStyle="long", hair="#4e342e", skin="#c68a5e")]

decos = [("telescope", [-3.8, 0, -1.0]), ("robot", [3.8, 0, -1.5]), ("satellite", [-6.4, 0, 3.2]), ("milkyway", [5.9, 0, 1.8]),
         ("fireworks", [0.0, 0, 5.6])]
# The evening star over the far side of the land, outside the ground so it stays put as the land sways.
evening = part("EveningStar", "ball", [7.5, 9.5, 30.0], [1.4, 1.4, 1.4], "#fff3c4", segments=10)
write_land(HERE, "Land_Bay", owner(), props, decos, SKY, "#b39ddb", base="beach", above=[evening])
