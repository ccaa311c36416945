#!/usr/bin/env python3
"""Writes Firefly Grove, the sixth land (Scenes/Land_Grove.json, the engine's scene format).

Run from anywhere: python3 content/resources/Scenes/make_land_grove.py
A mossy clearing at night under a deep blue sky: a ring of tall dark pines, glowing mushrooms, a
still pond with the moon in it, a fallen log, stones, and fireflies everywhere that drift and
glow (FireflyController). Two children with firefly jars wander about; the owner, the lantern
keeper, is the traveller of every land (make_lands.py) with her grandmother's lantern in her hand
and Biscuit the dog beside her: LandCharacter figures the game builds from a few fields.
Each Deco stage has one decoration, a standing copy of its picture on a small base, named after
the stage's resource. Deterministic.
"""
import json, math, os, random, sys

sys.dont_write_bytecode = True   # no __pycache__ among the game's resources
from land_parts import BISCUIT, bird, character, deco, figure, prim, prince

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = "/".join(os.path.abspath(__file__).split(os.sep)[-4:])   # named in what it writes
SKY = "#1b2447"


def part(name, shape, pos, size, color, *rest, **named):
    # A shape at a position worked out here, kept to two decimals.
    return prim(name, shape, [round(v, 2) for v in pos], size, color, *rest, **named)


def pine(name, pos, h, color):
    return part(name, "cylinder", pos, [0.22, h * 0.3, 0.22], "#4e342e", segments=6,
                children=[part("Low", "cone", [0, h * 0.22, 0], [1.25, h * 0.5, 1.25], color, segments=7),
                          part("Mid", "cone", [0, h * 0.48, 0], [0.95, h * 0.42, 0.95], color, segments=7),
                          part("Top", "cone", [0, h * 0.72, 0], [0.6, h * 0.34, 0.6], color, segments=7)])


def mushroom(name, pos, cap, h=1.0, r=0.75):
    return part(name, "cylinder", pos, [r * 0.3, h, r * 0.3], "#efe6dc", segments=7,
                children=[part("Cap", "ball", [0, h, 0], [r, r * 0.75, r], cap, segments=9),
                          part("Spot", "ball", [r * 0.35, h + r * 0.45, -r * 0.35], [r * 0.18, r * 0.12, r * 0.18], "#fffde7", segments=6)])


def child(name, pos, shirt, radius, speed, **look):
    # A child carrying a jar of fireflies, walking with a swing of arms and legs.
    return figure(name, pos, shirt, radius=radius, speed=speed, carries="jar", scale=0.8, **look)


def owner():
    # The traveller of every land, without the scarf (the snowman has it), with the lantern.
    biscuit = character("Biscuit", [1.0, 0, -0.2], rot=200, **BISCUIT)
    return prince("lantern", [0, 0, 1.2], [biscuit], traveller={"scarf": None, "carries": "lantern", "light": "#ffe27a"})


random.seed(606)
props = [part("Base", "cylinder", [0, -1.2, 0], [13, 1.2, 13], "#2f5d46", "#3e2c26", segments=6)]
# Moss, a shade lighter, in soft patches.
for i, (x, z, r) in enumerate([(-6, -5, 2.6), (6.5, -5.5, 2.0), (-7, 3.5, 2.2), (1.5, -8, 1.8)]):
    props.append(part("Moss%d" % i, "cylinder", [x, -0.04, z], [r, 0.08, r], "#3b7356", "#2f5d46", segments=9))
# The ring of pines, tall at the back; in front, where they would hide the clearing, low ferns.
for i in range(12):
    a = (i + 0.5) / 12 * math.tau
    x, z = math.cos(a) * 10.6, math.sin(a) * 10.2
    if math.sin(a) < -0.4:
        props.append(part("Fern%d" % i, "ball", [x, -0.1, z], [1.1, 0.9, 1.1], random.choice(["#24573f", "#2e6b4f"]), segments=7))
        continue
    back = (math.sin(a) + 1) / 2
    props.append(pine("Pine%d" % i, [x, 0, z], 3.2 + back * 2.6 + random.random() * 0.6,
                      random.choice(["#1d4a38", "#24573f", "#2e6b4f"])))
props += [pine("Pine12", [-8.2, 0, 8.0], 5.2, "#1d4a38"), pine("Pine13", [8.6, 0, 7.4], 4.8, "#24573f"),
          pine("Pine14", [-9.6, 0, -1.5], 3.4, "#2e6b4f")]
# Glowing mushrooms in clusters.
for i, (x, z, cap, h, r) in enumerate([(-6.8, -1.8, "#ff7aa8", 1.2, 0.8), (-7.6, -0.4, "#ff9ec0", 0.7, 0.5),
                                       (7.0, 1.0, "#b388ff", 1.0, 0.7), (7.6, 1.8, "#d1b3ff", 0.6, 0.45),
                                       (-3.8, 8.4, "#4dd0e1", 1.1, 0.7), (2.4, -6.6, "#ff7aa8", 0.8, 0.55)]):
    props.append(mushroom("Mushroom%d" % i, [x, 0, z], cap, h, r))
# The pond with the moon in it, stones around it.
props += [part("Pond", "cylinder", [5.6, -0.05, 4.4], [2.6, 0.1, 2.6], "#283593", "#1a237e", segments=10),
          part("MoonInPond", "cylinder", [6.2, 0.02, 5.0], [0.55, 0.04, 0.55], "#fff8c4", segments=10),
          part("Stone0", "ball", [3.2, -0.1, 3.0], [0.6, 0.55, 0.5], "#607080", segments=6),
          part("Stone1", "ball", [8.2, -0.1, 3.0], [0.45, 0.45, 0.4], "#78909c", segments=6),
          part("Stone2", "ball", [-2.6, -0.1, -6.5], [0.5, 0.45, 0.45], "#607080", segments=6),
          part("Log", "cylinder", [-4.2, 0.32, -5.4], [0.42, 3.2, 0.42], "#6d4c41", "#5d4037", segments=8, rot=[0, 25, 90])]
# Fireflies: small bright drops of light hanging in the air over the whole clearing.
for i in range(34):
    a = random.random() * math.tau
    d = 2.0 + random.random() * 8.0
    fly = part("Firefly%d" % i, "ball", [math.cos(a) * d, 0.8 + random.random() * 3.6, math.sin(a) * d],
               [0.2, 0.2, 0.2], random.choice(["#fff59d", "#f4ff81", "#ffee58"]), segments=6)
    fly["components"].append({"type": "FireflyController", "drift": round(0.25 + random.random() * 0.3, 2)})
    props.append(fly)
props += [child("Walker1", [2.5, 0, -3.5], "#7e57c2", 3.2, 1.0, hat="wool", hatColor="#ffca28", accent="#ffffff"),
          child("Walker2", [-3.0, 0, 1.5], "#26a69a", 2.8, 1.1, hairStyle="long", hair="#3e2723", skin="#c68a5e")]

decos = [("evergreen", [-4.6, 0, -1.4]), ("campfire", [4.2, 0, -2.0]), ("nest", [-4.4, 0, 4.6]),
         ("crystalball", [3.4, 0, 5.4]), ("unicorn", [-0.6, 0, 6.4])]
ground = {"name": "Ground", "components": [],
          "children": props + [owner(),
                               {"name": "Decos", "children": [deco(r, p, base="moss") for r, p in decos]}]}
# The moon hangs over the far side of the land, outside the ground so it stays put as the land sways.
moon = part("Moon", "ball", [-8.5, 8.0, 30.0], [2.6, 2.6, 2.6], "#fff8dc", segments=12)
root = {"name": "Land", "tag": "LandController",
        "components": [{"type": "LandController", "princeController": "@/Land/Ground/lantern",
                        "sceneChangeBirdController": "@/Land/SceneChangeBird", "ground": "@/Land/Ground",
                        "decoRoot": "@/Land/Ground/Decos", "skyColor": SKY}],
        "children": [ground, moon, bird("#cfd8dc")]}
with open(os.path.join(HERE, "Land_Grove.json"), "w") as f:
    json.dump({"generator": GENERATOR, "objects": [root]}, f, indent=1)
    f.write("\n")
print("Land_Grove written")
