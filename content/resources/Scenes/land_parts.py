"""The parts every land scene is made of, shared by make_lands.py and make_land_grove.py: flat
LandPrimitive shapes, the LandCharacter figures the game builds from a few fields
(src/lobby/LandCharacter.h), the story's traveller and her dog, decorations on their bases and the
bird that comes for the owner. Only definitions: importing it writes nothing.
"""
import json
import math
import os
import sys


def prim(name, shape, pos, size, color, side=None, segments=8, rot=None, children=None, active=True, **extra):
    c = {"type": "LandPrimitive", "shape": shape, "size": size, "color": color, "segments": segments}
    if side: c["sideColor"] = side
    o = {"name": name, "position": pos, "components": [c]}
    if rot: o["rotation"] = rot
    if children: o["children"] = children
    if not active: o["active"] = False
    o.update(extra)
    return o

def character(name, pos, kind="person", rot=None, **look):
    # A LandCharacter: the game builds its parts from these fields.
    c = {"type": "LandCharacter", "kind": kind}
    c.update(look)
    o = {"name": name, "position": pos, "components": [c]}
    if rot is not None:
        o["rotation"] = [0, rot, 0]
    return o

def arrives(o, stage):
    # What the story brings with a stage: hidden until that stage is solved (a StoryArrival).
    o["components"].append({"type": "StoryArrival", "stage": stage})
    return o

def figure(name, pos, shirt, radius=3.0, speed=1.2, kind="person", **look):
    # An inhabitant who strolls about, swinging arms and legs as it walks.
    o = character(name, pos, kind=kind, **look)
    if kind == "person":
        o["components"][0]["shirt"] = shirt
    o["components"].insert(0, {"type": "DecoWalkController", "walkRadius": radius, "walkSpeed": speed, "turnSpeed": 4})
    return o

# The ground a decoration stands on, in each land's own kind: a round pad of that ground with a few
# small things of it on top, kept clear of the picture (which stands across the pad's middle, at
# z = 0): tufts of grass, pebbles on sand, a ring of cobbles, a snow drift, moss and a mushroom.
PADS = {
    "grass":   dict(top="#7cb342", side="#795548",
                    bits=[("Tuft", "cone", [-0.8, 0.1, -0.7], [0.16, 0.38, 0.16], "#558b2f"),
                          ("Tuft", "cone", [0.9, 0.1, -0.6], [0.14, 0.32, 0.14], "#689f38"),
                          ("Tuft", "cone", [0.5, 0.1, 0.8], [0.15, 0.34, 0.15], "#558b2f"),
                          ("Flower", "ball", [-0.55, 0.1, 0.85], [0.14, 0.2, 0.14], "#fff176")]),
    "tulips":  dict(top="#6fb548", side="#6d4c34",
                    bits=[("Tuft", "cone", [-0.8, 0.1, -0.7], [0.16, 0.38, 0.16], "#3f9b3a"),
                          ("Tulip", "ball", [0.85, 0.3, -0.6], [0.17, 0.24, 0.17], "#e53935"),
                          ("Stalk", "cylinder", [0.85, 0.1, -0.6], [0.03, 0.22, 0.03], "#3f9b3a"),
                          ("Tulip", "ball", [-0.6, 0.3, 0.8], [0.17, 0.24, 0.17], "#fdd835"),
                          ("Stalk", "cylinder", [-0.6, 0.1, 0.8], [0.03, 0.22, 0.03], "#3f9b3a")]),
    "sand":    dict(top="#f3d9a4", side="#c8a165",
                    bits=[("Pebble", "ball", [-0.85, 0.08, -0.65], [0.2, 0.16, 0.17], "#bcaaa4"),
                          ("Pebble", "ball", [0.95, 0.08, 0.55], [0.15, 0.12, 0.13], "#a1887f"),
                          ("Shell", "ball", [0.7, 0.08, -0.8], [0.16, 0.1, 0.2], "#ffccbc")]),
    "dune":    dict(top="#f0c46e", side="#c98f4a",
                    bits=[("Pebble", "ball", [-0.85, 0.08, -0.65], [0.2, 0.16, 0.17], "#d9a07a"),
                          ("Scrub", "ball", [0.9, 0.08, 0.6], [0.22, 0.26, 0.22], "#9e9d24")]),
    "cobbles": dict(top="#b7aca5", side="#7d6e63", cobbles=("#9e938c", "#cfc5be")),
    "snow":    dict(top="#f7fbff", side="#9fb1c7",
                    bits=[("Drift", "ball", [-0.7, 0.0, 0.75], [0.5, 0.32, 0.35], "#ffffff"),
                          ("Snowball", "ball", [0.9, 0.08, -0.6], [0.17, 0.22, 0.17], "#eef4fb"),
                          ("Snowball", "ball", [0.65, 0.08, -0.85], [0.12, 0.15, 0.12], "#ffffff")]),
    "moss":    dict(top="#3b7356", side="#3e2c26",
                    bits=[("Moss", "ball", [-0.8, 0.05, -0.6], [0.3, 0.18, 0.26], "#4a8a62"),
                          ("Stem", "cylinder", [0.85, 0.1, 0.65], [0.05, 0.22, 0.05], "#efe6dc"),
                          ("Cap", "ball", [0.85, 0.3, 0.65], [0.17, 0.13, 0.17], "#ff7aa8"),
                          ("Fern", "cone", [0.7, 0.1, -0.75], [0.18, 0.3, 0.18], "#2e6b4f")]),
    "beach":   dict(top="#ead6ad", side="#9c7a55",
                    bits=[("Pebble", "ball", [-0.85, 0.08, -0.65], [0.18, 0.14, 0.15], "#8a819c"),
                          ("Shell", "ball", [0.85, 0.08, 0.65], [0.15, 0.1, 0.19], "#fbe9e7"),
                          ("Starfish", "box", [0.75, 0.11, -0.75], [0.08, 0.03, 0.34], "#ff7043")]),
}

def pad(kind, radius=1.3):
    # The pad's disc, its top a little above the land's ground, and the small things on it.
    p = PADS[kind]
    children = []
    for i, (name, shape, at, size, color) in enumerate(p.get("bits", [])):
        children.append(prim("%s%d" % (name, i), shape, at, size, color, segments=6))
    if "cobbles" in p:
        # A ring of flat stones round the rim, two tones in turn, and a few more across the middle.
        for i in range(12):
            a = (i + 0.5) / 12 * 6.2832
            at = [round(math.cos(a) * radius * 0.78, 2), 0.1, round(math.sin(a) * radius * 0.78, 2)]
            children.append(prim("Cobble%d" % i, "box", at, [0.34, 0.05, 0.26], p["cobbles"][i % 2],
                                 rot=[0, round(-math.degrees(a), 1), 0]))
    return prim("Base", "cylinder", [0, -0.2, 0], [radius, 0.3, radius], p["top"], p["side"], segments=14,
                children=children)

def deco(resource, pos, base="grass", height=3.4, pad_radius=1.3, extra=()):
    # A decoration: the stage's picture standing on a pad of the land's own ground (`base`, a kind
    # of PADS), and what else belongs to it (`extra`, parts under the decoration).
    return {"name": resource, "position": pos,
            "components": [{"type": "LandPrimitive", "shape": "picture", "picture": "Model2D/" + resource, "pictureHeight": height}],
            "children": [pad(base, pad_radius)] + list(extra)}

# The traveller of the story: the same woman in every land, in a straw hat and her old red scarf
# (she gives it to the snowman in Cloud Peaks), with Biscuit the dog, who comes home in the meadow
# with the dog's stage.
TRAVELLER = dict(skin="#f2c7a0", hair="#5d4037", hairStyle="bun", shirt="#26a69a", trousers="#3f51b5", shoes="#4e342e",
                 hat="straw", hatColor="#f0d27a", accent="#e53935", scarf="#e53935", scale=1.3)
BISCUIT = dict(kind="dog", fur="#d89a5b", accent="#8d5a33", collar="#e53935", scale=1.15)

def prince(resource, pos, companions, traveller=None):
    # The land's owner: the traveller, facing the camera a little turned, with whoever the story
    # names beside her. The object keeps the owner stage's name (the lobby finds the bubble's place by it).
    look = dict(TRAVELLER)
    for key, value in (traveller or {}).items():
        if value is None:
            look.pop(key, None)   # not worn here
        else:
            look[key] = value
    return {"name": resource, "position": pos, "components": [{"type": "PrinceController"}],
            "children": [character("Traveller", [0, 0, 0], rot=165, **look)] + companions}

def bird(color):
    return {"name": "SceneChangeBird", "position": [50, 30, 0],
            "components": [{"type": "SceneChangeBirdController"}],
            "children": [prim("Body", "ball", [0, 0, 0], [0.9, 1.2, 1.4], color, segments=8),
                         prim("WingL", "box", [-1.1, 0.5, 0], [1.6, 0.12, 0.8], color, rot=[0, 0, 18]),
                         prim("WingR", "box", [1.1, 0.5, 0], [1.6, 0.12, 0.8], color, rot=[0, 0, -18]),
                         prim("Beak", "cone", [0, 0.55, -1.2], [0.25, 0.6, 0.25], "#ffb300", rot=[-90, 0, 0]),
                         prim("Head", "ball", [0, 0.9, -0.8], [0.55, 0.9, 0.55], color)]}


def write_land(folder, resource, owner, props, decos, sky, bird_color, base="grass", above=()):
    # The land's scene file: its ground (the props, the owner, the decorations on their bases), what
    # hangs above it and stays put as the land sways (`above`), and the bird.
    ground = {"name": "Ground", "components": [],
              "children": props + [owner, {"name": "Decos", "children": [d if isinstance(d, dict) else deco(d[0], d[1], base=base)
                                                                     for d in decos]}]}
    root = {"name": "Land", "tag": "LandController",
            "components": [{"type": "LandController", "princeController": "@/Land/Ground/" + owner["name"],
                            "sceneChangeBirdController": "@/Land/SceneChangeBird", "ground": "@/Land/Ground",
                            "decoRoot": "@/Land/Ground/Decos", "skyColor": sky}],
            "children": [ground] + list(above) + [bird(bird_color)]}
    # The file names the script that wrote it (the make_land_*.py being run).
    generator = "/".join(os.path.abspath(sys.argv[0]).split(os.sep)[-4:])
    with open(os.path.join(folder, resource + ".json"), "w") as f:
        json.dump({"generator": generator, "objects": [root]}, f, indent=1)
        f.write("\n")
    print(resource, "written")
