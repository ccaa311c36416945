#!/usr/bin/env python3
"""Writes the land scenes (JSON in the engine's scene format), one Scenes/<resource>.json per land.

Run from anywhere: python3 content/resources/Scenes/make_lands.py
The lands are built from LandPrimitive shapes with flat colours; each Deco stage has one
decoration, a standing copy of its picture on a small base, named after the stage's resource.
Owners, their companions and the walkers are LandCharacter figures that the game builds from a few
fields (src/lobby/LandCharacter.h); the owner object keeps the owner stage's name.
"""
import json, math, os, random, sys

sys.dont_write_bytecode = True   # no __pycache__ among the game's resources
from land_parts import BISCUIT, arrives, bird, character, deco, figure, prim, prince

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = "/".join(os.path.abspath(__file__).split(os.sep)[-4:])   # named in what it writes

def tree(name, pos, h=3.2, top="#4caf50", trunk="#8d6e63"):
    return prim(name, "box", pos, [0.35, h * 0.4, 0.35], trunk,
                children=[prim("Top", "cone", [0, h * 0.3, 0], [1.2, h * 0.8, 1.2], top, segments=7),
                          prim("Top2", "cone", [0, h * 0.62, 0], [0.9, h * 0.6, 0.9], top, segments=7)])

def bush(name, pos, color, r=0.8):
    return prim(name, "ball", pos, [r, r * 1.3, r], color, segments=8)

def house(name, pos, wall, roof, rot=0, w=2.4):
    return prim(name, "box", pos, [w, 1.8, w * 0.8], wall, rot=[0, rot, 0],
                children=[prim("Roof", "roof", [0, 1.8, 0], [w * 1.15, 1.3, w * 0.9], roof),
                          prim("Door", "box", [0, 0, -w * 0.41], [0.5, 0.9, 0.05], "#6d4c41")])

def lamp(name, pos):
    head = {"name": "Head", "position": [0, 2.6, 0],
            "components": [{"type": "LandPrimitive", "shape": "ball", "size": [0.35, 0.6, 0.35], "color": "#ffe082", "segments": 8}]}
    glow = prim("Glow", "ball", [0, 2.45, 0], [0.6, 0.9, 0.6], "#fff59d80", segments=8)
    return prim(name, "cylinder", pos, [0.1, 2.6, 0.1], "#37474f", segments=6, children=[head, glow],
                components_extra=None)

def land_scene(name, owner, decos, ground, soil, extras, bird_color, pad="grass"):
    # `pad`: the kind of ground the decorations stand on (land_parts.PADS); a decoration given as a
    # whole object (a dict) stands as it is.
    ground_obj = {"name": "Ground", "components": [],
                  "children": [prim("Base", "cylinder", [0, -1.2, 0], [13, 1.2, 13], ground, soil, segments=6)]
                  + extras + [prince(*owner),
                              {"name": "Decos", "children": [d if isinstance(d, dict) else deco(d[0], d[1], base=pad)
                                                           for d in decos]}]}
    root = {"name": "Land", "tag": "LandController",
            "components": [{"type": "LandController", "princeController": "@/Land/Ground/" + owner[0],
                            "sceneChangeBirdController": "@/Land/SceneChangeBird", "ground": "@/Land/Ground",
                            "decoRoot": "@/Land/Ground/Decos"}],
            "children": [ground_obj, bird(bird_color)]}
    for o in [root]:
        fix_lamps(o)
    with open(os.path.join(HERE, name + ".json"), "w") as f:
        json.dump({"generator": GENERATOR, "objects": [root]}, f, indent=1)
        f.write("\n")

def fix_lamps(o):
    # Lamps carry their controller next to the pole's primitive.
    o.pop("components_extra", None)
    if o.get("name", "").startswith("Lamp") and not o["name"].startswith("LampKeeper") and "components" in o:
        o["components"].append({"type": "StreetLampController", "light": "@Head", "glow": "@Glow"})
    for c in o.get("children", []):
        fix_lamps(c)

random.seed(11)
meadow_extras = [tree("Tree%d" % i, [round(math.cos(a) * 10, 2), 0, round(math.sin(a) * 10, 2)], 2.6 + random.random() * 1.4,
                      random.choice(["#43a047", "#66bb6a", "#2e7d32"]))
                 for i, a in enumerate([0.4, 1.1, 1.9, 2.6, 3.5, 4.2, 5.0, 5.7])]
meadow_extras += [bush("Bush%d" % i, [round(math.cos(a) * 7.5, 2), 0, round(math.sin(a) * 7.5, 2)],
                       random.choice(["#9ccc65", "#7cb342", "#f48fb1", "#fff176"]), 0.5 + random.random() * 0.4)
                  for i, a in enumerate([0.1, 0.9, 2.2, 3.1, 4.0, 4.8, 5.4])]
meadow_extras += [prim("Pond", "cylinder", [4.5, -0.05, 4.0], [2.3, 0.12, 2.3], "#4fc3f7", "#0288d1", segments=9),
                  prim("Hill", "ball", [-6.5, -0.6, 5.5], [3.5, 3.2, 3.5], "#8bc34a", segments=10),
                  figure("Walker1", [2, 0, -3], "#e57373", hat="cap", hatColor="#5d8a3a", trousers="#6d4c41"),
                  figure("Walker2", [-3, 0, -1], "#64b5f6", hairStyle="long", hair="#f4d27a", skin="#e0ac83"),
                  # The butterflies Biscuit chases over the hill.
                  character("Butterfly1", [-6.2, 3.3, 5.2], kind="butterfly", wings="#ffb300", accent="#ff7043", scale=2.6),
                  character("Butterfly2", [-7.2, 3.0, 6.0], kind="butterfly", wings="#f8f8ff", accent="#90caf9", scale=2.4)]
land_scene("Land_Meadow", ("dog", [0, 0, 1.5], [arrives(character("Biscuit", [1.0, 0, -0.2], rot=200, **BISCUIT), "dog")]), [("tree", [-4, 0, -1]), ("sunflower", [4, 0, -2]), ("house", [0, 0, 5.5])],
           "#9ccc65", "#8d6e63", meadow_extras, "#ffffff")

seaside_extras = [prim("Water", "cylinder", [0, -1.3, 0], [17, 0.9, 17], "#4dd0e1", "#00838f", segments=6),
                  prim("Pier", "box", [7.5, 0, -6], [1.6, 0.25, 6.5], "#a1887f", rot=[0, 35, 0]),
                  prim("Rock1", "ball", [-8, -0.3, -4], [1.2, 1.4, 1.0], "#90a4ae", segments=6),
                  prim("Rock2", "ball", [-9, -0.3, 3], [0.9, 1.0, 0.8], "#b0bec5", segments=6),
                  figure("Walker1", [1, 0, -4], "#ffb74d", radius=3.5, hat="cap", hatColor="#0288d1", trousers="#f5f5f5"),
                  figure("Walker2", [-4, 0, 2], "#ba68c8", hairStyle="long", hair="#3e2723", skin="#c68a5e", hat="straw",
                         hatColor="#fff3c4", accent="#ba68c8")]
seaside_extras += [prim("Umbrella%d" % i, "cylinder", p, [0.08, 2.2, 0.08], "#eeeeee", segments=6,
                        children=[prim("Top", "cone", [0, 2.0, 0], [1.6, 0.7, 1.6], c, segments=8)])
                   for i, (p, c) in enumerate([([8.4, 0, 1.0], "#ef5350"), ([-2, 0, -6], "#ffee58")])]
# The crabs who taught the traveller to walk sideways.
seaside_crabs = [arrives(character("Crab1", [-1.1, 0, -0.4], kind="crab", rot=100, shell="#e8553e", accent="#ff8a65", scale=1.5), "crab"),
                 arrives(character("Crab2", [1.5, 0, 0.5], kind="crab", rot=60, shell="#f4511e", accent="#ffab91", scale=1.2), "crab"),
                 character("Biscuit", [0.9, 0, -0.5], rot=210, **BISCUIT)]
land_scene("Land_Seaside", ("crab", [0, 0, 1.5], seaside_crabs), [("palm", [-4.5, 0, -1.5]), ("shell", [4.5, 0, -1]), ("volcano", [-1, 0, 6])],
           "#ffe0a3", "#c8a165", seaside_extras, "#ffffff", pad="sand")

def lamp_keeper(o):
    o["components"].append({"type": "LampKeeperController", "streetLampController": "@/Land/Ground/Lamp2", "roundSeconds": 5})
    return o

town_extras = [house("House%d" % i, p, w, r, rot) for i, (p, w, r, rot) in enumerate([
    ([-8, 0, 3], "#ffccbc", "#d84315", 20), ([-6, 0, 8], "#fff9c4", "#5d4037", 5), ([7, 0, 6], "#c5e1a5", "#6a1b9a", -25),
    ([9, 0, -1], "#b3e5fc", "#c62828", -70), ([-9, 0, -4], "#f8bbd0", "#37474f", 80)])]
town_extras += [prim("Square", "cylinder", [0, -0.02, 0], [5.5, 0.06, 5.5], "#bcaaa4", "#8d6e63", segments=8),
                lamp("Lamp1", [1.6, 0, -4.4]), lamp("Lamp2", [-1.8, 0, -4.4]), lamp("Lamp3", [5, 0, 3]),
                figure("Walker1", [2, 0, 1], "#8e24aa", hat="top", hatColor="#37474f", accent="#ffca28", trousers="#424242"),
                # The lamp keeper, in a keeper's cap, who lights the lamps at dusk.
                lamp_keeper(figure("LampKeeper", [-1, 0, -4], "#455a64", radius=2.5, speed=1.0, hat="cap", hatColor="#263238",
                                   trousers="#263238", hair="#9e9e9e")),
                # The traveller's own door in town, where the gift was left.
                house("TravellersHouse", [-0.75, 0, 3.4], "#fff3e0", "#ef6c00", 0, w=2.0)]
land_scene("Land_Town", ("gift", [0, 0, 1.6], [arrives(character("Gift", [-0.75, 0, 0.35], kind="gift", rot=190, box="#42a5f5",
                                                       accent="#ffd54f", scale=1.3), "gift"),
                                             character("Biscuit", [1.0, 0, -0.2], rot=200, **BISCUIT)]),
           [("balloon", [-4.2, 0, -1.0]), deco("car", [4.0, 0, -1.4], base="cobbles", height=2.7), ("tower", [-3.3, 0, 6.0]),
            ("castle", [3, 0, 6])],
           "#a5d6a7", "#6d4c41", town_extras, "#ffcc80", pad="cobbles")

# Cloud Peaks: a snowfield ringed by grey peaks with white caps, clouds drifting around their tops,
# snowy pines, a frozen pond and climbers in woolly caps.
def peak(name, pos, r, h, rock="#8d99ae", snow="#f5f9ff"):
    return prim(name, "cone", pos, [r, h, r], rock, segments=6,
                children=[prim("Snow", "cone", [0, h * 0.58, 0], [r * 0.43, h * 0.43, r * 0.43], snow, segments=6)])

def snowy_pine(name, pos, h=3.0, top="#2e6b4f"):
    t = tree(name, pos, h, top, "#6d4c41")
    t["children"].append(prim("Cap", "cone", [0, h * 0.86, 0], [0.5, h * 0.32, 0.5], "#ffffff", segments=7))
    return t

def cloud(name, pos, scale=1.0):
    puffs = [([0, 0, 0], 1.2), ([1.1, -0.15, 0.2], 0.9), ([-1.1, -0.2, -0.1], 0.85), ([0.4, 0.35, -0.3], 0.8)]
    return {"name": name, "position": pos,
            "children": [prim("Puff%d" % i, "ball", [round(x * scale, 2), round(y * scale, 2), round(z * scale, 2)],
                              [round(r * scale, 2), round(r * 1.1 * scale, 2), round(r * scale, 2)], "#ffffff", segments=8)
                         for i, ((x, y, z), r) in enumerate(puffs)]}

def summit_of_peaks():
    # The peaks' last decoration, the top above the clouds: a snowy summit standing high on a bank
    # of clouds at the back of the land, the tallest thing on it but for the far peaks.
    bank = [cloud("CloudBank%d" % i, at, scale) for i, (at, scale) in
            enumerate([([0, -1.1, 0.2], 1.35), ([-2.1, -1.2, -0.4], 1.0), ([2.2, -1.15, -0.3], 1.05),
                       ([-1.0, -0.9, -1.3], 0.75), ([1.2, -0.85, -1.4], 0.8), ([0, -1.3, 1.5], 1.0)])]
    return deco("mountain", [2.2, 1.7, 6.6], base="snow", height=5.0, pad_radius=1.9, extra=bank)

random.seed(23)
peaks_extras = [peak("Peak1", [-7.5, 0, 10.0], 3.6, 8.5), peak("Peak2", [1.5, 0, 13.0], 4.2, 10.5),
                peak("Peak3", [8.6, 0, 8.6], 3.2, 7.0), peak("Peak4", [-10.5, 0, 6], 2.4, 5.2, rock="#7d8597"),
                peak("Peak5", [10.5, 0, -1.5], 2.2, 4.6, rock="#7d8597")]
peaks_extras += [snowy_pine("Pine%d" % i, [round(math.cos(a) * 10.5, 2), 0, round(math.sin(a) * 10.5, 2)],
                            2.4 + random.random() * 1.2, random.choice(["#2e6b4f", "#1b5e45", "#3d7a5a"]))
                 for i, a in enumerate([3.6, 4.1, 4.6, 5.1, 5.6, 6.1])]
peaks_extras += [prim("Pond", "cylinder", [-4.5, -0.05, -5.5], [2.1, 0.12, 2.1], "#8fd3f7", "#4fa3d9", segments=8),
                 prim("Drift1", "ball", [7.6, -0.5, -5.6], [2.0, 1.3, 1.5], "#ffffff", segments=8),
                 prim("Drift2", "ball", [-8, -0.5, -1.5], [1.8, 1.1, 1.5], "#f3f7fd", segments=8),
                 prim("Rock1", "ball", [9.5, -0.2, 3.5], [0.9, 1.0, 0.8], "#90a4ae", segments=6),
                 prim("Rock2", "ball", [-2.5, -0.2, -8], [0.7, 0.8, 0.6], "#a7b4c2", segments=6),
                 cloud("Cloud1", [-4, 7.5, 9], 1.3), cloud("Cloud2", [5.5, 6.2, 8], 1.1), cloud("Cloud3", [-9.5, 5, 1], 0.8),
                 figure("Walker1", [2.5, 0, -4], "#e53935", radius=3.0, hat="wool", hatColor="#1e88e5", accent="#ffffff",
                        backpack="#6d4c41"),
                 figure("Walker2", [-3, 0, -2.5], "#3949ab", radius=3.0, hat="wool", hatColor="#ffca28", accent="#ffffff",
                        backpack="#2e7d32", hairStyle="long", hair="#212121")]
# Up in the cold the traveller wears a woolly cap, a warm coat and a pack; the red scarf has gone to
# the snowman. Juniper the goat stands beside her.
land_scene("Land_Peaks", ("goat", [0, 0, 1.5], [arrives(character("Juniper", [1.1, 0, 0.0], kind="goat", rot=215, fur="#f5f1e8",
                                                        accent="#a1887f", scale=1.25), "goat"),
                                              character("Biscuit", [-1.0, 0, -0.3], rot=150, **BISCUIT)],
                           dict(hat="wool", hatColor="#c62828", accent="#ffffff", shirt="#ef6c00", backpack="#5d4037",
                                scarf=None)),
           [("snowman", [-3.8, 0, -1]), ("tent", [3.8, 0, -1.5]), ("bell", [-7, 0, 4]), ("tramway", [7.3, 0, 3.0]),
            summit_of_peaks()],
           "#dbe7f3", "#7b8aa0", peaks_extras, "#90caf9", pad="snow")

# Mirage Oasis: golden sand with soft dunes and red mesas, a green-rimmed pool where the lotus
# grows, date palms leaning over the water, an old well, dry scrub, a camel that wanders and
# travellers in head cloths.
def palm(name, pos, h=4.2, lean=8, yaw=0, leaf="#43a047"):
    # A trunk of three short drums, each a little narrower, and a crown of six drooping fronds.
    drums = []
    for i in range(3):
        drums.append(prim("Trunk%d" % i, "cylinder", [0, round(h / 3 * i, 2), 0], [round(0.26 - 0.04 * i, 2), round(h / 3, 2), round(0.26 - 0.04 * i, 2)],
                          "#a1764f", "#8a6240", segments=6))
    fronds = [{"name": "Frond%d" % k, "position": [0, h, 0], "rotation": [0, k * 60 + 15, 0],
               "children": [prim("Leaf", "box", [0, 0, 0.9], [0.55, 0.1, 1.9], leaf if k % 2 else "#66bb6a", rot=[22, 0, 0])]}
              for k in range(6)]
    crown = prim("Dates", "ball", [0, h - 0.45, 0], [0.35, 0.5, 0.35], "#8d4e2a", segments=6)
    return {"name": name, "position": pos, "rotation": [0, yaw, lean], "children": drums + fronds + [crown]}

def dune(name, pos, r, h, color="#f2c572"):
    return prim(name, "ball", pos, [r, h, r * 0.8], color, segments=9)

def mesa(name, pos, r, h, color="#d9825b"):
    return prim(name, "cylinder", pos, [r, h, r], color, "#b8643f", segments=7,
                children=[prim("Top", "cylinder", [0, h, 0], [r * 0.7, h * 0.45, r * 0.7], color, "#b8643f", segments=7)])

def camel(name, pos, radius=3.0):
    # The land's wandering camel: it paces, both legs of a side together, as camels do.
    return figure(name, pos, None, radius=radius, speed=0.8, kind="camel", fur="#c9935a", accent="#8d6e63", scale=1.6)

def desert_at_sunset():
    # The oasis' last decoration: the great desert on the crest of a tall golden dune at the back
    # of the land, between two smaller ones.
    dunes = [dune("CrestDune", [0, -1.6, 0.2], 2.9, 1.75, "#f5b94e")]
    dunes += [dune("SideDune%d" % i, at, rad, h, "#f5b94e") for i, (at, rad, h) in
              enumerate([([-3.3, -1.45, 0.6], 1.4, 1.2), ([2.6, -1.5, 1.4], 0.9, 0.9)])]
    return deco("desert", [2.0, 1.4, 6.4], base="dune", height=4.8, pad_radius=1.9, extra=dunes)

def sunset():
    # What the desert brings: the dunes glow gold at sunset, golden mantles a little larger than
    # the two far dunes.
    return [arrives(dune("GoldenDune%d" % i, at, rad, h, c), "desert") for i, (at, rad, h, c) in
            enumerate([([-7.6, -0.62, 10.6], 4.08, 2.86, "#ffb84d"), ([-1.5, -0.62, 12.6], 4.69, 3.26, "#ffa94a")])]

random.seed(31)
oasis_extras = [prim("Grass", "cylinder", [7.0, -0.04, 4.6], [3.3, 0.1, 3.0], "#8bc34a", "#689f38", segments=9),
                prim("Pool", "cylinder", [7.0, -0.02, 4.6], [2.5, 0.12, 2.2], "#26c6da", "#00897b", segments=9),
                palm("Palm1", [10.0, 0, 2.8], 4.4, -10, 20), palm("Palm2", [9.4, 0, 7.4], 3.8, -8, 70),
                palm("Palm3", [5.8, 0, 9.4], 3.4, 7, 140, leaf="#2e7d32"), palm("Palm4", [-9.6, 0, 6.0], 4.0, 8, 200),
                dune("Dune1", [-7.6, -0.6, 10.6], 4.0, 2.8), dune("Dune2", [-1.5, -0.6, 12.6], 4.6, 3.2, "#eab860"),
                dune("Dune3", [-10.5, -0.6, -2.5], 2.6, 1.8), dune("Dune4", [9.0, -0.5, -5.5], 2.4, 1.5, "#eab860"),
                mesa("Mesa1", [10.5, 0, -1.2], 1.4, 2.2), mesa("Mesa2", [-11.0, 0, 2.5], 1.3, 1.8, "#cf7650"),
                prim("Rock1", "ball", [5.5, -0.2, -6.5], [0.7, 0.7, 0.6], "#c98b63", segments=6),
                prim("Rock2", "ball", [1.5, -0.2, -8.5], [0.5, 0.6, 0.5], "#d9a07a", segments=6),
                prim("Scrub1", "ball", [-8.5, -0.1, -6.0], [0.7, 0.8, 0.7], "#9e9d24", segments=7),
                prim("Scrub2", "ball", [6.8, -0.1, -7.2], [0.6, 0.7, 0.6], "#afb42b", segments=7),
                prim("Scrub3", "ball", [-2.8, -0.1, -9.0], [0.5, 0.6, 0.5], "#9e9d24", segments=7),
                prim("Well", "cylinder", [-8.0, 0, 0.8], [0.8, 0.7, 0.8], "#d7b48a", "#a67c52", segments=8,
                     children=[prim("Water", "cylinder", [0, 0.62, 0], [0.6, 0.1, 0.6], "#26c6da", "#00897b", segments=8)]),
                camel("Camel", [-5.5, 0, -3.5], radius=2.5)] + sunset() + [
                figure("Walker1", [2.5, 0, -4], "#fafafa", skin="#d7a27a", radius=3.0, hat="cloth", hatColor="#1e88e5",
                       trousers="#eeeeee"),
                figure("Walker2", [-1.5, 0, -2.5], "#ff7043", skin="#c68c5f", radius=2.5, hat="cloth", hatColor="#fdd835",
                       trousers="#6d4c41")]
# The caravan at the pool: the traveller in a head cloth against the sun (no scarf: the snowman has
# it), Dune the camel who carried them here, and Biscuit.
land_scene("Land_Oasis", ("camel", [0, 0, 1.5], [arrives(character("Dune", [1.8, 0, 0.4], kind="camel", rot=235, fur="#d4a06a",
                                                        accent="#8d6e63", collar="#e53935", scale=1.6), "camel"),
                                              character("Biscuit", [-1.0, 0, -0.3], rot=150, **BISCUIT)],
                           dict(hat="cloth", hatColor="#fff8e1", shirt="#26a69a", scarf=None)),
           [("cactus", [-3.8, 0, -0.5]), ("amphora", [3.8, 0, -1.5]), ("fountain", [-7, 0, 4]), ("lotus", [7, 0, 4.4]),
            desert_at_sunset()],
           "#f6d58e", "#c98f4a", oasis_extras, "#ffab40", pad="dune")
print("lands written")
