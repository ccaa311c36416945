#!/usr/bin/env python3
"""Writes the "My pictures" screen's layout (UIMyPictures.json) in the look of the card collection.

The backdrop, the header with its back button and the scrolling list are the card collection's own
(read from UICardCollection.json, so the two screens keep one look); the title, the bar shown while
a picture is being made, the empty-folder note and the picture cards are this screen's.
Run from anywhere: python3 content/resources/Layouts/make_my_pictures_layout.py
"""
import copy, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = "/".join(os.path.abspath(__file__).split(os.sep)[-4:])   # named in what it writes
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from ui_style import CREAM, GOLD, GREEN, INK, NIGHT, SLATE, picture, round_image, sliced_image  # noqa: E402

from make_menu_layouts import FONT, node, rect  # noqa: E402


def label(name, key, size, color, align="MiddleCenter", r=None, wrap=False):
    t = {"type": "Text", "text": "", "font": FONT, "fontSize": size, "alignment": align, "color": color,
         "bestFit": True, "minSize": max(20, size // 2)}
    if wrap: t["wrap"] = True
    comps = [r or {"type": "RectTransform", "stretch": True}, t]
    if key: comps.append({"type": "UILocalText", "id": key})
    return node(name, comps)


def find(tree, name):
    for child in tree.get("children", []):
        if child["name"] == name:
            return child
    raise SystemExit("UICardCollection.json has no " + name)


def picture_card():
    """One picture as a stage card: the card's face with the picture's name, its stars and best
    time, the play button and, in the corner, the remove button."""
    stars = node("Stars", [rect((0, 0.5), (0, 0.5), (0, 0.5), (260, 80), (330, -10))],
                 [node("Star%d" % i, [rect((0, 0.5), (0, 0.5), (0, 0.5), (76, 76), ((i - 1) * 88, 0)), picture("UI/star")])
                  for i in (1, 2, 3)])
    face = node("Face", [rect((0, 0.5), (0, 0.5), (0, 0.5), (264, 336), (40, 0)),
                         {"type": "Image", "sprite": "Card/front_01", "color": "#ffffff"}, {"type": "Button"}],
                # The finished picture, drawn on the card as the lobby's stage cards draw theirs.
                [dict(node("Model", [rect((0.5, 0.5), (0.5, 0.5), size=(230, 230)), {"type": "UIModel"}]), layer="UIModel")])
    play = node("PlayButton", [rect((1, 0.5), (1, 0.5), (1, 0.5), (240, 120), (-40, 10)), sliced_image(GREEN, "UI/button", 46),
                               {"type": "Button"}], [label("Label", 2176, 48, "#ffffff")])
    # The puzzle as a link for a friend, under the play button.
    share = node("ShareButton", [rect((1, 0.5), (1, 0.5), (1, 0.5), (240, 84), (-40, -112)), sliced_image(SLATE, "UI/button", 40),
                                 {"type": "Button"}], [label("Label", 2345, 36, "#ffffff", r=rect((0, 0), (1, 1), (0.5, 0.5), (-24, -12)))])
    remove = node("RemoveButton", [rect((1, 1), (1, 1), (1, 1), (84, 84), (-24, -24)), round_image(SLATE), {"type": "Button"}],
                  [node("Icon", [rect((0.5, 0.5), (0.5, 0.5), size=(44, 44)), picture("UI/icon_close")])])
    return node("RowTemplate", [{"type": "RectTransform", "sizeDelta": [0, 420]},
                                sliced_image("#fff6e4f2", "UI/panel", 40)],
                [node("FaceShadow", [rect((0, 0.5), (0, 0.5), (0, 0.5), (264, 336), (44, -6)),
                                     {"type": "Image", "sprite": "UI/panel", "imageType": "Sliced", "border": [40] * 4,
                                      "color": "#1f2a4440"}]),
                 face,
                 label("Name", None, 52, INK, "MiddleLeft", rect((0, 1), (1, 1), (0, 1), (-460, 100), (330, -50))),
                 stars,
                 label("Time", None, 36, "#5d5870", "MiddleLeft", rect((0, 0), (1, 0), (0, 0), (-640, 70), (330, 50))),
                 play, share, remove],
                active=False)


def my_pictures():
    with open(os.path.join(HERE, "UICardCollection.json")) as f:
        cards = json.load(f)
    dim, header, lst = (copy.deepcopy(find(cards, n)) for n in ("Dim", "Header", "List"))
    for comp in find(header, "Title")["components"]:
        if comp["type"] == "UILocalText":
            comp["id"] = 2170
    # Where the system has a file picker (a page), a camera button opposite the back button opens
    # it; the screen shows it only there.
    add = copy.deepcopy(find(header, "CloseButton"))
    add["name"] = "AddButton"
    add["active"] = False
    for comp in add["components"]:
        if comp["type"] == "RectTransform":
            comp["anchor"], comp["pivot"], comp["anchoredPosition"] = [1, 1], [1, 1], [-36, -36]
        if comp["type"] == "Button":
            comp["onClick"] = "OnAddClick"
    for comp in add["children"][0]["components"]:
        if comp["type"] == "Image":
            comp["sprite"] = "UI/icon_camera"
    header["children"].append(add)
    # The list starts below the bar.
    for comp in lst["components"]:
        if comp["type"] == "RectTransform":
            comp["offsetMax"] = [0, -290]
    bar = node("Progress", [rect((0, 1), (1, 1), (0.5, 1), (-96, 80), (0, -200)), sliced_image(NIGHT + "cc", "UI/button", 40)],
               [node("Track", [rect((0, 0), (1, 0), (0.5, 0), (-40, 14), (0, 12)), {"type": "Image", "color": "#ffffff33"}],
                     [node("Fill", [rect((0, 0), (0, 1), (0, 0.5)), {"type": "Image", "color": GOLD}])]),
                label("Label", None, 34, "#ffffff", r=rect((0, 0), (1, 1), (0.5, 0.5), (-40, -20), (0, 6)))],
               active=False)
    empty = node("Empty", [rect((0.5, 0.5), (0.5, 0.5), size=(900, 600), pos=(0, 80)), sliced_image(CREAM, "UI/panel", 40)],
                 [node("Icon", [rect((0.5, 1), (0.5, 1), (0.5, 1), (160, 160), (0, -50)), picture("UI/icon_zoom", INK)]),
                  label("Label", 2171, 40, INK, r=rect((0, 0), (1, 1), (0.5, 0.5), (-100, -260), (0, -90)), wrap=True)],
                 active=False)
    root = node("UIMyPictures", [{"type": "RectTransform", "stretch": True}, {"type": "UIChangeFontChildAll"},
                                 {"type": "CanvasGroup", "alpha": 0}, {"type": "GraphicRaycaster"}, {"type": "HandlerTable"},
                                 {"type": "UIMyPictures", "renderOption": "Opaque", "canvasGroup": "@.", "graphicRaycaster": "@.",
                                  "scrollItemTemplate": "@RowTemplate", "scrollParent": "@List/Viewport/Content",
                                  "progressRoot": "@Progress", "progressFill": "@Progress/Track/Fill",
                                  "progressLabel": "@Progress/Label", "emptyRoot": "@Empty",
                                  "addButton": "@Header/AddButton"}],
                [dim, header, bar, lst, empty, picture_card()], active=False)
    return root


with open(os.path.join(HERE, "UIMyPictures.json"), "w") as f:
    json.dump({"generator": GENERATOR, **my_pictures()}, f, indent=1, ensure_ascii=False)
    f.write("\n")
print("my pictures layout written")
