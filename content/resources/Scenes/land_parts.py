"""The parts every land scene is made of, shared by make_lands.py and make_land_grove.py: flat
LandPrimitive shapes, the LandCharacter figures the game builds from a few fields
(src/lobby/LandCharacter.h), the story's traveller and her dog, decorations on their bases and the
bird that comes for the owner. Only definitions: importing it writes nothing.
"""
import json
import os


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

def figure(name, pos, shirt, radius=3.0, speed=1.2, kind="person", **look):
    # An inhabitant who strolls about, swinging arms and legs as it walks.
    o = character(name, pos, kind=kind, **look)
    if kind == "person":
        o["components"][0]["shirt"] = shirt
    o["components"].insert(0, {"type": "DecoWalkController", "walkRadius": radius, "walkSpeed": speed, "turnSpeed": 4})
    return o

def deco(resource, pos, base="#d7ccc8", height=3.4):
    return {"name": resource, "position": pos,
            "components": [{"type": "LandPrimitive", "shape": "picture", "picture": "Model2D/" + resource, "pictureHeight": height}],
            "children": [prim("Base", "cylinder", [0, -0.25, 0], [1.3, 0.3, 1.3], base, segments=10)]}

# The traveller of the story: the same woman in every land, in a straw hat and her old red scarf
# (she gives it to the snowman in Cloud Peaks), with Biscuit the dog, who came home in the meadow.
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


def write_land(folder, resource, owner, props, decos, sky, bird_color, base="#bca37a", above=()):
    # The land's scene file: its ground (the props, the owner, the decorations on their bases), what
    # hangs above it and stays put as the land sways (`above`), and the bird.
    ground = {"name": "Ground", "components": [],
              "children": props + [owner, {"name": "Decos", "children": [deco(r, p, base=base) for r, p in decos]}]}
    root = {"name": "Land", "tag": "LandController",
            "components": [{"type": "LandController", "princeController": "@/Land/Ground/" + owner["name"],
                            "sceneChangeBirdController": "@/Land/SceneChangeBird", "ground": "@/Land/Ground",
                            "decoRoot": "@/Land/Ground/Decos", "skyColor": sky}],
            "children": [ground] + list(above) + [bird(bird_color)]}
    with open(os.path.join(folder, resource + ".json"), "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")
    print(resource, "written")
