#!/usr/bin/env python3
"""Writes Tulip Polder, the seventh land (Scenes/Land_Polder.json, the engine's scene format).

Run from anywhere: python3 content/resources/Scenes/make_land_polder.py
Flat green fields under a bright spring sky, striped with rows of red, yellow and pink tulips; a
straight canal with a little wooden bridge; windmills with four sails; a dyke with sheep grazing on
it; farmers walking the paths. The owner is the traveller of every land (make_lands.py) in a cap,
with Woolly the old sheep and Biscuit the dog beside her: LandCharacter figures the game builds from
a few fields. Each Deco stage has one decoration, a standing copy of its picture on a small base,
named after the stage's resource. Deterministic.
"""
import math, os, random, sys

sys.dont_write_bytecode = True   # no __pycache__ among the game's resources
from land_parts import BISCUIT, arrives, character, figure, prim, prince, write_land

HERE = os.path.dirname(os.path.abspath(__file__))
SKY = "#a9dcf7"


def part(name, shape, pos, size, color, *rest, **named):
    # A shape at a position worked out here, kept to two decimals.
    return prim(name, shape, [round(v, 2) for v in pos], size, color, *rest, **named)


def windmill(name, pos, yaw, h=4.6, body="#f5efe3", cap="#7b3f2a"):
    # A tapering tower with a pointed cap and four lattice sails turned to the wind.
    sails = [part("Sail%d" % k, "box", [0, 0, 0], [0.42, 2.6, 0.06], "#fafafa" if k % 2 else "#e8e0d0",
                  rot=[0, 0, 45 + 90 * k], children=[part("Spar", "box", [0, 0, -0.04], [0.08, 2.6, 0.06], "#6d4c41")])
             for k in range(4)]
    hub = {"name": "Hub", "position": [0, round(h * 0.86, 2), -0.95], "children": sails}
    return {"name": name, "position": [round(v, 2) for v in pos], "rotation": [0, yaw, 0],
            "children": [part("Tower", "cylinder", [0, 0, 0], [0.95, h * 0.8, 0.95], body, "#d8cfbf", segments=8),
                         part("Cap", "cone", [0, h * 0.8, 0], [1.15, h * 0.3, 1.15], cap, segments=8),
                         part("Door", "box", [0, 0, -0.9], [0.45, 0.8, 0.06], "#5d4037"),
                         hub]}


def tulip_row(name, start, end, color, step=0.62):
    # A row of tulips along a ridge of leaves: a bloom on a short stalk every `step`, from start
    # to end (x, z).
    (x0, z0), (x1, z1) = start, end
    length = math.hypot(x1 - x0, z1 - z0)
    n = max(2, int(length / step))
    ridge = part("Leaves", "box", [(x0 + x1) / 2, 0.12, (z0 + z1) / 2], [length + 0.3, 0.24, 0.42], "#3f9b3a",
                 rot=[0, round(-math.degrees(math.atan2(z1 - z0, x1 - x0)), 2), 0])
    blooms = [part("Tulip%d" % i, "ball", [x0 + (x1 - x0) * i / n, 0.5, z0 + (z1 - z0) * i / n], [0.3, 0.4, 0.3], color,
                   segments=6) for i in range(n + 1)]
    return {"name": name, "children": [ridge] + blooms}


def sheep(name, pos, radius=2.5):
    # A grazing sheep: the goat figure in a white fleece with a dark face.
    return figure(name, pos, None, radius=radius, speed=0.6, kind="goat", fur="#f7f5ef", accent="#4e4a46", scale=1.0)


def owner():
    # In the wind of the polder the traveller wears a cap; the red scarf is the snowman's now.
    woolly = arrives(character("Woolly", [1.2, 0, 0.1], kind="goat", rot=220, fur="#f7f5ef", accent="#5d5853", scale=1.15),
                     "sheep")
    biscuit = character("Biscuit", [-1.0, 0, -0.3], rot=150, **BISCUIT)
    return prince("sheep", [0, 0, 1.4], [woolly, biscuit],
                  traveller={"scarf": None, "hat": "cap", "hatColor": "#1e88e5", "shirt": "#fbc02d"})


random.seed(707)
props = [part("Base", "cylinder", [0, -1.2, 0], [13, 1.2, 13], "#7cc453", "#6d4c34", segments=6)]
# The canal runs straight across the back of the land, with a little bridge over it.
props += [part("Canal", "box", [0, -0.06, 8.6], [22, 0.12, 1.8], "#4fb3e8"),
          part("CanalBankN", "box", [0, 0.02, 9.6], [22, 0.16, 0.3], "#5d8a3a"),
          part("CanalBankS", "box", [0, 0.02, 7.6], [22, 0.16, 0.3], "#5d8a3a"),
          part("Bridge", "box", [-1.5, 0.35, 8.6], [1.6, 0.14, 2.6], "#a1764f",
               children=[part("RailL", "box", [-0.75, 0.35, 0], [0.08, 0.5, 2.6], "#6d4c41"),
                         part("RailR", "box", [0.75, 0.35, 0], [0.08, 0.5, 2.6], "#6d4c41")]),
          part("Dyke", "box", [-10.5, 0.2, 0], [1.6, 0.6, 12], "#69b34a", rot=[0, 0, 0])]
# Tulip fields in stripes, left and right of the path to the middle.
colors = ["#e53935", "#fdd835", "#ec407a", "#ff7043", "#ab47bc"]
rows = []
for i in range(7):
    z = -8.2 + i * 0.75
    rows.append(tulip_row("FieldW%d" % i, (-9.0, z), (-5.8, z), colors[i % len(colors)]))
    rows.append(tulip_row("FieldE%d" % i, (5.8, z), (9.0, z), colors[(i + 2) % len(colors)]))
props += rows
props += [windmill("Windmill1", [-8.2, 0, 5.4], 200), windmill("Windmill2", [8.6, 0, 5.8], 160, h=5.2),
          windmill("Windmill3", [4.2, 0, 11.0], 180, h=3.8, body="#e9ddc8", cap="#37474f")]
props += [part("Hay%d" % i, "cylinder", [x, 0.35, z], [0.5, 0.7, 0.5], "#e6c36a", "#c9a44a", segments=8, rot=[90, r, 0])
          for i, (x, z, r) in enumerate([(9.6, 1.2, 20), (10.2, 2.4, 70), (-3.0, -9.4, 40)])]
props += [sheep("Sheep1", [-10.0, 0.5, -2.0], radius=1.5), sheep("Sheep2", [-10.3, 0.5, 3.0], radius=1.5),
          figure("Walker1", [2.5, 0, -4.0], "#e53935", radius=3.0, hat="straw", hatColor="#f0d27a", trousers="#1565c0"),
          figure("Walker2", [-2.8, 0, -2.5], "#fafafa", radius=2.6, hat="cap", hatColor="#e53935", hairStyle="long",
                 hair="#f0c27a", trousers="#5d4037")]

decos = [("tulip", [-3.8, 0, -1.0]), ("tractor", [3.4, 0, -0.8]), ("rose", [-6.6, 0, 3.4]), ("cottage", [6.8, 0, 3.0]),
         ("pottedplant", [0.6, 0, 5.0])]
write_land(HERE, "Land_Polder", owner(), props, decos, SKY, "#ffb74d", base="tulips")
