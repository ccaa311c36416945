#!/usr/bin/env python3
"""Writes the lobby's view layouts and the three land scenes (JSON in the engine's scene format).

Run from anywhere: python3 content/resources/Scenes/make_flow_content.py
The lands are built from LandPrimitive shapes with flat colours; each Deco stage has one
decoration, a standing copy of its picture on a small base, named after the stage's resource.
"""
import json, math, os, random, sys

HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUTS = os.path.join(HERE, "..", "Layouts")
sys.dont_write_bytecode = True  # no cache folder among the installed resources
sys.path.insert(0, LAYOUTS)
from ui_style import BUTTON_SHADOW, INK, PANEL_SHADOW, ROUND_SHADOW, picture, round_image  # noqa: E402
FONT = "Fonts/NotoSansCJKkr-Regular"

def rt(**kw):
    c = {"type": "RectTransform"}
    c.update(kw)
    return c

def text(s="", size=48, color="#ffffff", align="MiddleCenter", key=None):
    out = [{"type": "Text", "text": s, "font": FONT, "fontSize": size, "alignment": align, "color": color}]
    if key: out.append({"type": "UILocalText", "id": key})
    return out

def obj(name, comps, children=None, active=True, layer="UI", **extra):
    o = {"name": name, "layer": layer, "components": comps}
    if children: o["children"] = children
    if not active: o["active"] = False
    o.update(extra)
    return o

def button(name, label_key, handler, pos, size, color, anchor=(0.5, 0.5), label_color="#ffffff", icon=None):
    """A pill button with its label; with an icon, the icon sits at its left and the label beside it."""
    label_rect = rt(stretch=True) if not icon else rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[size[1] - 6, 0], offsetMax=[-24, 0])
    children = [obj("Label", [label_rect] + text("", 40, label_color, key=label_key))]
    if icon:
        s = round(size[1] * 0.52)
        children.insert(0, obj("Icon", [rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], sizeDelta=[s, s], anchoredPosition=[size[1] * 0.55, 0]),
                                        picture(icon, label_color)]))
    return obj(name, [rt(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size), anchoredPosition=list(pos)),
                      dict({"type": "Image", "sprite": "UI/button", "imageType": "Sliced", "border": [46, 46, 46, 46], "color": color},
                           **BUTTON_SHADOW),
                      {"type": "Button", "onClick": handler}], children)

def icon_button(name, icon, handler, pos, size, color, anchor=(0.5, 0.5), icon_color="#ffffff"):
    """A round button that is only an icon: menu, zoom, close, back, camera."""
    return obj(name, [rt(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=[size, size], anchoredPosition=list(pos)),
                      round_image(color), {"type": "Button", "onClick": handler}],
               [obj("Icon", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[round(size * 0.56)] * 2), picture(icon, icon_color)])])

def panel(color, sprite="UI/panel", border=40, shadow=None):
    img = {"type": "Image", "sprite": sprite, "imageType": "Sliced", "border": [border] * 4, "color": color}
    if shadow:
        img.update(shadow)
    return img

def card(name):
    stars = [obj("Star%d" % i, [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], sizeDelta=[70, 70], anchoredPosition=[-76 + 76 * (i - 1), 44]),
                                picture("UI/star")], active=False) for i in (1, 2, 3)]
    return obj(name, [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[330, 420]),
                      {"type": "Button"},
                      {"type": "UIStageCard", "frontImage": "@Front", "backImage": "@Back", "front": "@Front", "back": "@Back",
                       "modelRoot": "@Model", "star1": "@Stars/Star1", "star2": "@Stars/Star2", "star3": "@Stars/Star3",
                       "num": "@Num/Text", "rewardRoot": "@Reward", "remainCoin": "@Reward/Amount", "lockRoot": "@Lock"}],
               [obj("Shadow", [rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[6, -10], offsetMax=[6, -10]), panel("#1f2a4455")]),
                # Back and front wear the equipped card's pictures (the first card until the lobby sets them).
                obj("Back", [rt(stretch=True), {"type": "Image", "sprite": "Card/back_01", "color": "#ffffff"}]),
                obj("Front", [rt(stretch=True), {"type": "Image", "sprite": "Card/front_01", "color": "#ffffff"}], active=False),
                obj("Model", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[260, 260], anchoredPosition=[0, 30]),
                              {"type": "UIModel"}], layer="UIModel"),
                obj("Num", [rt(anchorMin=[0, 1], anchorMax=[0, 1], sizeDelta=[76, 76], anchoredPosition=[46, -44]),
                            {"type": "Image", "sprite": "UI/dot", "color": "#2b3358"}],
                    [obj("Text", [rt(stretch=True)] + text("0", 40, "#ffffff"))]),
                obj("Stars", [rt(stretch=True)], stars),
                obj("Reward", [rt(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], sizeDelta=[150, 58], anchoredPosition=[-12, -14]),
                               panel("#2b3358d0", sprite="UI/button", border=28)],
                    [obj("Coin", [rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], sizeDelta=[44, 44], anchoredPosition=[28, 0]),
                                  {"type": "Image", "sprite": "UI/coin"}]),
                     obj("Amount", [rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[50, 0], offsetMax=[-6, 0])] + text("", 36, "#ffe066", key=1553))]),
                # A decoration stage that cannot be played yet: the card dimmed under the padlock.
                obj("Lock", [rt(stretch=True), {"type": "Image", "sprite": "UI/panel", "color": "#1f2a44a8", "imageType": "Sliced",
                                                "border": [40, 40, 40, 40]}],
                    [obj("Badge", [{"type": "RectTransform", "anchor": [0.5, 0.5], "size": [120, 120], "anchoredPosition": [0, -130]},
                                   dict(panel("#2b3358", sprite="UI/button_round", border=0), **ROUND_SHADOW)],
                         [obj("Padlock", [{"type": "RectTransform", "anchor": [0.5, 0.5], "size": [84, 84], "anchoredPosition": [0, 4]},
                                          picture("UI/lock")])])], active=False)],
               active=False)

def lobby():
    basic = obj("BasicRow", [rt(sizeDelta=[0, 440]), {"type": "UIStageBasicListItem", "first": "@First", "second": "@Second"}],
                [dict(card("First"), components=[rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[330, 420], anchoredPosition=[-190, 0])] + card("First")["components"][1:]),
                 dict(card("Second"), components=[rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[330, 420], anchoredPosition=[190, 0])] + card("Second")["components"][1:])],
                active=False)
    deco_card = card("Card")
    deco_card["components"][0] = rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[330, 420], anchoredPosition=[-190, 0])
    deco = obj("DecoRow", [rt(sizeDelta=[0, 520]),
                           {"type": "UIStageDecoListItem", "card": "@Card", "info": "@Info", "title": "@Info/Title",
                            "desc": "@Info/Desc", "modelAlphaRoot": "@Preview"}],
               [obj("Preview", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[360, 360], anchoredPosition=[0, 0]),
                                {"type": "UIModel"}], layer="UIModel"),
                deco_card,
                obj("Info", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[360, 300], anchoredPosition=[190, 0]),
                             panel("#1f2a44d8", shadow=PANEL_SHADOW)],
                    [obj("Title", [rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-30, 90], anchoredPosition=[0, -16])]
                         + text("", 40, "#ffe9a8", key=1539)),
                     obj("Line", [rt(anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[-30, 90], anchoredPosition=[0, 0])]
                         + text("", 30, "#ffffff", key=1540)),
                     obj("Desc", [rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[-30, 80], anchoredPosition=[0, 16])]
                         + text("", 34, "#ffd34d"))])],
               active=False)
    content = obj("Content", [rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0]),
                              {"type": "VerticalLayoutGroup", "padding": [0, 0, 420, 420], "spacing": 24,
                               "childControlWidth": True, "childForceExpandWidth": True},
                              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [basic, deco])
    stage_list = obj("StageList", [rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 1000], anchoredPosition=[0, 150]),
                                   {"type": "ScrollRect", "content": "@Viewport/Content", "viewport": "@Viewport", "vertical": True,
                                    "horizontal": False, "movementType": "Elastic", "decelerationRate": 0.135},
                                   {"type": "ScrollRectEnsureVisible"}],
                     [obj("Viewport", [rt(stretch=True), {"type": "RectMask2D"}, {"type": "Image", "color": "#ffffff01"}], [content])])
    top = obj("TopBar", [rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 260], anchoredPosition=[0, -170])],
              [obj("LandName", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[600, 110], anchoredPosition=[0, 40]),
                                panel("#fffaf0f2", shadow=PANEL_SHADOW)],
                   [obj("Text", [rt(stretch=True)] + text("", 56, "#3a3350"))]),
               icon_button("SideMenuButton", "UI/icon_menu", "OnSideMenuClick", [-420, 40], 120, "#ff8a65"),
               icon_button("ZoomButton", "UI/icon_zoom", "OnZoomInClick", [420, 40], 120, "#4fc3a1")])
    gift = button("LobbyTimeEvent", 1544, "OnLobbyTimeEventClick", [360, -480], [320, 110], "#ffb300", anchor=(0.5, 1))
    gift["children"].insert(0, obj("Coin", [rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], sizeDelta=[76, 76], anchoredPosition=[54, 0]),
                                            picture("UI/coin")]))
    gift["children"][1]["components"][0] = rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[96, 0], offsetMax=[-20, 0])
    gift["active"] = False
    # The faded group and the input receiver are the main controls only: the story line, the
    # owner's bubble and the skip button stay visible and take taps while the lobby is faded out.
    main = obj("Main", [rt(stretch=True), {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"}], [top, gift, stage_list])
    story = obj("ScriptToast", [rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[-80, 260], anchoredPosition=[0, 300]),
                                panel("#1f2a44e0", shadow=PANEL_SHADOW), {"type": "CanvasGroup", "blocksRaycasts": False},
                                {"type": "UIScriptToast", "script": "@Script", "canvasGroup": "@.", "gradient2": "@Script"}],
                [obj("Script", [rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[40, 20], offsetMax=[-40, -20])]
                     + [dict(text("", 46, "#fff6e4")[0], wrap=True),
                        {"type": "UIGradient2", "baseColor": "#fff6e4", "highlight": "#ffe27a"}])], active=False)
    chat = obj("OwnerChat", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0], sizeDelta=[180, 130]),
                             {"type": "UILandOwnerChat", "chatRoot": "@Bubble"}],
               [obj("Bubble", [rt(stretch=True), panel("#ffffff", shadow=PANEL_SHADOW)],
                    [obj("Tail", [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], sizeDelta=[40, 40], anchoredPosition=[0, -10]),
                                  {"type": "Image", "color": "#ffffff"}], rotation=[0, 0, 45]),
                     obj("Dots", [rt(stretch=True)] + text("...!", 64, "#3a3350"))])], active=False)
    skip = button("DecoSkipButton", 1505, "OnDecoSkipClick", [0, 120], [300, 110], "#ff7043", anchor=(0.5, 0), icon="UI/icon_skip")
    skip["components"].append({"type": "UITweenAnimation", "kind": "Scale", "direction": "From", "value": [0, 0, 1],
                               "duration": 0.4, "ease": "OutBack"})
    skip["active"] = False
    return obj("UILobby", [rt(stretch=True), {"type": "HandlerTable"},
                           {"type": "UILobby", "renderOption": "Opaque",
                            "basicListItemTemplate": "@Main/StageList/Viewport/Content/BasicRow",
                            "decoListItemTemplate": "@Main/StageList/Viewport/Content/DecoRow",
                            "stageScrollParent": "@Main/StageList/Viewport/Content",
                            "landName": "@Main/TopBar/LandName/Text", "main": "@Main", "scriptToast": "@ScriptToast",
                            "landOwnerChat": "@OwnerChat", "canvasGroup": "@Main", "graphicRaycaster": "@Main",
                            "lobbyTimeEvent": "@Main/LobbyTimeEvent",
                            "scrollRectEnsureVisible": "@Main/StageList", "scrollRect": "@Main/StageList",
                            "decoSkipButton": "@DecoSkipButton"}],
               [main, chat, story, skip])

def zoom():
    return obj("UILobbyZoom", [rt(stretch=True), {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"}, {"type": "HandlerTable"},
                               {"type": "UILobbyZoom", "renderOption": "Opaque", "canvasGroup": "@.", "graphicRaycaster": "@."}],
               [obj("Hint", [rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-80, 120], anchoredPosition=[0, -90]),
                             panel("#1f2a44c8")], [obj("Text", [rt(stretch=True)] + text("", 40, "#ffffff", key=1523))]),
                icon_button("ZoomOutButton", "UI/icon_back", "OnZoomOutClick", [-130, 150], 140, "#4fc3a1", anchor=(0.5, 0)),
                icon_button("ScreenShotButton", "UI/icon_camera", "OnScreenShotClick", [130, 150], 140, "#5b6ee1", anchor=(0.5, 0))],
               active=False)

def share():
    # The share view: the captured picture in a white frame over a dimmed screen, the share and
    # close buttons under it, and the flash over everything. Transparent: the screen it was taken
    # from stays behind, blurred.
    return obj("UIShareScreenShot", [rt(stretch=True), {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"}, {"type": "HandlerTable"},
                                     {"type": "UIShareScreenShot", "renderOption": "Transparent", "canvasGroup": "@.",
                                      "graphicRaycaster": "@.", "captureImage": "@Frame/Picture", "flash": "@Flash"}],
               [obj("Dim", [rt(stretch=True), {"type": "Image", "color": "#10162ab0"}]),
                obj("Frame", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[788, 1376], anchoredPosition=[0, 110]),
                              panel("#fffaf0", shadow=PANEL_SHADOW)],
                    [obj("Picture", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[756, 1344]), {"type": "RawImage"}])]),
                button("ShareButton", 1532, "OnShareClick", [-60, 150], [420, 130], "#ff8a3d", anchor=(0.5, 0), icon="UI/icon_share"),
                icon_button("CloseButton", "UI/icon_close", "OnCloseClick", [260, 150], 130, "#5b6ee1", anchor=(0.5, 0)),
                obj("Flash", [rt(stretch=True), {"type": "Image", "color": "#ffffff00", "raycastTarget": False},
                              {"type": "UITweenAnimation", "kind": "Fade", "direction": "From", "value": 1, "duration": 0.6,
                               "ease": "Linear", "playOnEnable": False}])],
               active=False)

def loading():
    return obj("UILandChangeLoading", [rt(stretch=True), {"type": "HandlerTable"},
                                       {"type": "UILandChangeLoading", "renderOption": "Opaque", "landName": "@Texts/Name",
                                        "landDesc": "@Texts/Desc", "canvasGroupBg": "@Bg", "canvasGroupText": "@Texts"}],
               [obj("Bg", [rt(stretch=True), {"type": "Image", "color": "#27324f"}, {"type": "CanvasGroup"}],
                    [obj("Glow%d" % i, [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[s, s], anchoredPosition=[x, y]),
                                         {"type": "Image", "color": c}], rotation=[0, 0, r])
                     for i, (s, x, y, r, c) in enumerate([(520, -260, 520, 20, "#34406688"), (380, 300, -460, 45, "#3d4b7788"),
                                                          (260, 240, 640, 10, "#ffd34d33"), (200, -300, -700, 30, "#ff8a6533")])]),
                obj("Texts", [rt(stretch=True), {"type": "CanvasGroup"}],
                    [obj("Name", [rt(anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[-120, 140], anchoredPosition=[0, 120])]
                         + text("", 84, "#ffe9a8")),
                     obj("Desc", [rt(anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[-160, 260], anchoredPosition=[0, -80])]
                         + text("", 44, "#ffffff")),
                     obj("Loading", [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], sizeDelta=[600, 80], anchoredPosition=[0, 220])]
                         + text("", 40, "#c8d0f0", key=1521))])],
               active=False)

# The title's letters, a bold face on a grid of square cells (7 rows: ascender, x-height, the
# baseline under the last row). "#" is a whole cell; a, b, c, d are half cells cut on the diagonal
# that round a corner: a keeps the lower right half, b the lower left, c the upper left, d the
# upper right.
TITLE_GLYPHS = {
    "S": ["a###b", "##...", "##...", "d###b", "...##", "...##", "d###c"],
    "h": ["##...", "##...", "####b", "##.##", "##.##", "##.##", "##.##"],
    "a": [".....", ".....", "a###b", "...##", "a####", "##.##", "d####"],
    "r": ["....", "....", "###b", "##..", "##..", "##..", "##.."],
    "d": ["...##", "...##", "a####", "##.##", "##.##", "##.##", "d####"],
    "l": ["##", "##", "##", "##", "##", "##", "##"],
    "n": [".....", ".....", "####b", "##.##", "##.##", "##.##", "##.##"],
    "s": [".....", ".....", "a###b", "##...", "d###b", "...##", "d###c"],
}
# Left to right across the word: the lands' colours, meadow, sea, lantern light.
TITLE_COLOURS = ["#7ed957", "#3bb273", "#2ec4b6", "#5ab8ff", "#ffc83a", "#ff8a5b"]

def mix(a, b, t):
    a, b = [int(a[i:i + 2], 16) for i in (1, 3, 5)], [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return [a[k] + (b[k] - a[k]) * t for k in range(3)]

def lit(rgb, amount):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v + (255 - v) * amount if amount > 0 else v * (1 + amount)))) for v in rgb)

def title_shards(word="Shardlands", cell=17):
    """The word as flat shards: every whole cell of a letter is two triangles (the cut alternating
    like a gem's), every half cell one, and the colour runs through the lands' colours, each facet
    lit from the upper left. Each shard also gets its scatter: thrown out from the word's middle,
    turned, and started a little after the one to its left."""
    rng = random.Random(2150)
    cells, x0 = [], 0
    for ch in word:
        rows = TITLE_GLYPHS[ch]
        for j, row in enumerate(rows):
            for i, code in enumerate(row):
                if code != ".":
                    cells.append((x0 + i, j, code))
        x0 += len(rows[0]) + 1
    width, height = (x0 - 1) * cell, 7 * cell
    shards = []
    for (gx, gy, code) in cells:
        # Corners in rect units from the title's centre, y up.
        l, r = gx * cell - width / 2, (gx + 1) * cell - width / 2
        t, b = height / 2 - gy * cell, height / 2 - (gy + 1) * cell
        TL, TR, BL, BR = (l, t), (r, t), (l, b), (r, b)
        tris = {"a": [(TR, BR, BL)], "b": [(TL, BR, BL)], "c": [(TL, TR, BL)], "d": [(TL, TR, BR)],
                "#": [(TL, TR, BR), (TL, BR, BL)] if (gx + gy) % 2 == 0 else [(TL, TR, BL), (TR, BR, BL)]}[code]
        for tri in tris:
            cx, cy = sum(p[0] for p in tri) / 3, sum(p[1] for p in tri) / 3
            u = (cx + width / 2) / width
            k = min(len(TITLE_COLOURS) - 2, int(u * (len(TITLE_COLOURS) - 1)))
            base = mix(TITLE_COLOURS[k], TITLE_COLOURS[k + 1], u * (len(TITLE_COLOURS) - 1) - k)
            # The facet's lean within its cell decides its light, as if each cell were a low pyramid.
            mx, my = (l + r) / 2, (t + b) / 2
            lean = ((cx - mx) * -0.6 + (cy - my) * 0.8) / (cell * 0.3)
            colour = lit(base, 0.14 * lean + rng.uniform(-0.04, 0.04))
            angle = math.atan2(cy, cx) + rng.uniform(-0.7, 0.7)
            dist = rng.uniform(520, 1050)
            shards.append([round(v, 1) for p in tri for v in p] + [colour, round(math.cos(angle) * dist, 1),
                          round(math.sin(angle) * dist * 1.3, 1), round(rng.uniform(-280, 280)), round(0.3 + u * 1.3 + rng.uniform(0, 0.35), 2)])
    return shards, width, height

def intro():
    # The start screen: night-blue ground, a few loose shards well above and below the word, the
    # title assembling from its shards, and the tap prompt low on the screen, clear of the title.
    random.seed(7)
    colours = ["#ff8a65", "#ffd34d", "#4fc3a1", "#5b6ee1", "#f06292", "#81d4fa", "#aed581", "#ffb74d"]
    loose = []
    places = [(-380, 700), (-170, 810), (60, 690), (300, 780), (430, 600), (-450, 480), (-250, 560), (200, 520),
              (-420, -260), (-150, -340), (140, -250), (400, -360), (-330, -880), (330, -900)]
    for i, (x, y) in enumerate(places):
        size = 50 + random.random() * 60
        loose.append(obj("Shard%d" % i, [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[round(size), round(size * 0.9)],
                                            anchoredPosition=[x, y]),
                                         {"type": "Image", "sprite": "UI/shard", "color": colours[i % len(colours)] + "d0",
                                          "preserveAspect": True}],
                         rotation=[0, 0, round(random.random() * 360)]))
    shards, width, height = title_shards()
    return obj("UIIntro", [rt(), {"type": "Canvas", "sortOrder": 50}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
                           {"type": "GraphicRaycaster"}, {"type": "CanvasGroup"},
                           {"type": "Image", "sprite": "UI/intro_ground", "color": "#ffffff"},
                           {"type": "Button"},
                           {"type": "UIIntroScene", "tapToStart": "@TapToStart", "title": "@Title", "shards": "@Shards", "canvasGroup": "@."}],
               [obj("Shards", [rt(stretch=True)], loose),
                obj("Title", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[round(width), round(height)], anchoredPosition=[0, 160]),
                              {"type": "UIShardTitle", "flightSeconds": 1.2, "shards": shards}]),
                obj("TapToStart", [rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], sizeDelta=[800, 120], anchoredPosition=[0, 360]),
                                   {"type": "CanvasGroup"}] + text("", 56, "#ffe9a8", key=1520), active=False)])

for name, tree in (("UILobby", lobby()), ("UILobbyZoom", zoom()), ("UILandChangeLoading", loading()), ("UIIntro", intro()),
                   ("UIShareScreenShot", share())):
    # Every view swaps its texts' fonts for Japanese and Thai.
    tree["components"].insert(1, {"type": "UIChangeFontChildAll"})
    with open(os.path.join(LAYOUTS, name + ".json"), "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
print("layouts written")

# ---- lands -----------------------------------------------------------------------------------

def prim(name, shape, pos, size, color, side=None, segments=8, rot=None, children=None, active=True, **extra):
    c = {"type": "LandPrimitive", "shape": shape, "size": size, "color": color, "segments": segments}
    if side: c["sideColor"] = side
    o = {"name": name, "position": pos, "components": [c]}
    if rot: o["rotation"] = rot
    if children: o["children"] = children
    if not active: o["active"] = False
    o.update(extra)
    return o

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

def figure(name, pos, shirt, head="#ffe0bd", radius=3.0, speed=1.2, hat=None):
    # hat: (shape, colour) of a hat on the head, a woolly cap or a head cloth that tells who they are
    head_children = [prim("Hat", hat[0], [0, 0.36, 0], [0.3, 0.3, 0.3], hat[1], segments=7)] if hat else None
    body = prim("Body", "box", [0, 0, 0], [0.45, 0.7, 0.35], shirt,
                children=[prim("Head", "ball", [0, 0.7, 0], [0.28, 0.5, 0.28], head, children=head_children)])
    return {"name": name, "position": pos, "children": [body],
            "components": [{"type": "DecoWalkController", "walkRadius": radius, "walkSpeed": speed, "turnSpeed": 4,
                            "body": "@Body"}]}

def deco(resource, pos, base="#d7ccc8", height=3.4):
    return {"name": resource, "position": pos,
            "components": [{"type": "LandPrimitive", "shape": "picture", "picture": "Model2D/" + resource, "pictureHeight": height}],
            "children": [prim("Base", "cylinder", [0, -0.25, 0], [1.3, 0.3, 1.3], base, segments=10)]}

def prince(resource, pos):
    return {"name": resource, "position": pos,
            "components": [{"type": "PrinceController"},
                           {"type": "LandPrimitive", "shape": "picture", "picture": "Model2D/" + resource, "pictureHeight": 2.4}],
            "children": [prim("Base", "cylinder", [0, -0.2, 0], [0.9, 0.22, 0.9], "#ffd54f", segments=10)]}

def bird(color):
    return {"name": "SceneChangeBird", "position": [50, 30, 0],
            "components": [{"type": "SceneChangeBirdController"}],
            "children": [prim("Body", "ball", [0, 0, 0], [0.9, 1.2, 1.4], color, segments=8),
                         prim("WingL", "box", [-1.1, 0.5, 0], [1.6, 0.12, 0.8], color, rot=[0, 0, 18]),
                         prim("WingR", "box", [1.1, 0.5, 0], [1.6, 0.12, 0.8], color, rot=[0, 0, -18]),
                         prim("Beak", "cone", [0, 0.55, -1.2], [0.25, 0.6, 0.25], "#ffb300", rot=[-90, 0, 0]),
                         prim("Head", "ball", [0, 0.9, -0.8], [0.55, 0.9, 0.55], color)]}

def lamp(name, pos):
    head = {"name": "Head", "position": [0, 2.6, 0],
            "components": [{"type": "LandPrimitive", "shape": "ball", "size": [0.35, 0.6, 0.35], "color": "#ffe082", "segments": 8}]}
    glow = prim("Glow", "ball", [0, 2.45, 0], [0.6, 0.9, 0.6], "#fff59d80", segments=8)
    return prim(name, "cylinder", pos, [0.1, 2.6, 0.1], "#37474f", segments=6, children=[head, glow],
                components_extra=None)

def land_scene(name, owner, decos, ground, soil, extras, bird_color):
    ground_obj = {"name": "Ground", "components": [],
                  "children": [prim("Base", "cylinder", [0, -1.2, 0], [13, 1.2, 13], ground, soil, segments=6)]
                  + extras + [prince(owner[0], owner[1]),
                              {"name": "Decos", "children": [deco(r, p) for r, p in decos]}]}
    root = {"name": "Land", "tag": "LandController",
            "components": [{"type": "LandController", "princeController": "@/Land/Ground/" + owner[0],
                            "sceneChangeBirdController": "@/Land/SceneChangeBird", "ground": "@/Land/Ground",
                            "decoRoot": "@/Land/Ground/Decos"}],
            "children": [ground_obj, bird(bird_color)]}
    for o in [root]:
        fix_lamps(o)
    with open(os.path.join(HERE, name + ".json"), "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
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
                  figure("Walker1", [2, 0, -3], "#e57373"), figure("Walker2", [-3, 0, -1], "#64b5f6")]
land_scene("Land_Meadow", ("dog", [0, 0, 1.5]), [("tree", [-4, 0, -1]), ("sunflower", [4, 0, -2]), ("house", [0, 0, 5.5])],
           "#9ccc65", "#8d6e63", meadow_extras, "#ffffff")

seaside_extras = [prim("Water", "cylinder", [0, -1.3, 0], [17, 0.9, 17], "#4dd0e1", "#00838f", segments=6),
                  prim("Pier", "box", [7.5, 0, -6], [1.6, 0.25, 6.5], "#a1887f", rot=[0, 35, 0]),
                  prim("Rock1", "ball", [-8, -0.3, -4], [1.2, 1.4, 1.0], "#90a4ae", segments=6),
                  prim("Rock2", "ball", [-9, -0.3, 3], [0.9, 1.0, 0.8], "#b0bec5", segments=6),
                  figure("Walker1", [1, 0, -4], "#ffb74d", radius=3.5), figure("Walker2", [-4, 0, 2], "#ba68c8")]
seaside_extras += [prim("Umbrella%d" % i, "cylinder", p, [0.08, 2.2, 0.08], "#eeeeee", segments=6,
                        children=[prim("Top", "cone", [0, 2.0, 0], [1.6, 0.7, 1.6], c, segments=8)])
                   for i, (p, c) in enumerate([([5, 0, 3], "#ef5350"), ([-2, 0, -6], "#ffee58")])]
land_scene("Land_Seaside", ("crab", [0, 0, 1.5]), [("palm", [-4.5, 0, -1.5]), ("shell", [4.5, 0, -1]), ("volcano", [-1, 0, 6])],
           "#ffe0a3", "#c8a165", seaside_extras, "#ffffff")

town_extras = [house("House%d" % i, p, w, r, rot) for i, (p, w, r, rot) in enumerate([
    ([-8, 0, 3], "#ffccbc", "#d84315", 20), ([-6, 0, 8], "#fff9c4", "#5d4037", 5), ([7, 0, 6], "#c5e1a5", "#6a1b9a", -25),
    ([9, 0, -1], "#b3e5fc", "#c62828", -70), ([-9, 0, -4], "#f8bbd0", "#37474f", 80)])]
town_extras += [prim("Square", "cylinder", [0, -0.02, 0], [5.5, 0.06, 5.5], "#bcaaa4", "#8d6e63", segments=8),
                lamp("Lamp1", [3, 0, -3]), lamp("Lamp2", [-3, 0, -3]), lamp("Lamp3", [5, 0, 3]),
                figure("Walker1", [2, 0, 1], "#4db6ac"),
                dict(figure("LampKeeper", [-1, 0, -4], "#455a64", radius=2.5),
                     components=[{"type": "DecoWalkController", "walkRadius": 2.5, "walkSpeed": 1.0, "turnSpeed": 4, "body": "@Body"},
                                 {"type": "LampKeeperController", "streetLampController": "@/Land/Ground/Lamp2", "roundSeconds": 5}])]
land_scene("Land_Town", ("gift", [0, 0, 1.0]),
           [("balloon", [-3.5, 0, -1.5]), ("car", [3.5, 0, -2]), ("tower", [-2.5, 0, 5.5]), ("castle", [3, 0, 6])],
           "#a5d6a7", "#6d4c41", town_extras, "#ffcc80")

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

random.seed(23)
peaks_extras = [peak("Peak1", [-6.5, 0, 9], 3.6, 8.5), peak("Peak2", [1.5, 0, 10.5], 4.2, 10.5),
                peak("Peak3", [8, 0, 7.5], 3.2, 7.0), peak("Peak4", [-10, 0, 3], 2.4, 5.2, rock="#7d8597"),
                peak("Peak5", [10.5, 0, 1], 2.2, 4.6, rock="#7d8597")]
peaks_extras += [snowy_pine("Pine%d" % i, [round(math.cos(a) * 10.5, 2), 0, round(math.sin(a) * 10.5, 2)],
                            2.4 + random.random() * 1.2, random.choice(["#2e6b4f", "#1b5e45", "#3d7a5a"]))
                 for i, a in enumerate([3.6, 4.1, 4.6, 5.1, 5.6, 6.1])]
peaks_extras += [prim("Pond", "cylinder", [-4.5, -0.05, -5.5], [2.1, 0.12, 2.1], "#8fd3f7", "#4fa3d9", segments=8),
                 prim("Drift1", "ball", [6.5, -0.5, -5], [2.2, 1.3, 1.6], "#ffffff", segments=8),
                 prim("Drift2", "ball", [-8, -0.5, -1.5], [1.8, 1.1, 1.5], "#f3f7fd", segments=8),
                 prim("Rock1", "ball", [7.5, -0.2, 3.5], [0.9, 1.0, 0.8], "#90a4ae", segments=6),
                 prim("Rock2", "ball", [-2.5, -0.2, -8], [0.7, 0.8, 0.6], "#a7b4c2", segments=6),
                 cloud("Cloud1", [-4, 7.5, 9], 1.3), cloud("Cloud2", [5.5, 6.2, 8], 1.1), cloud("Cloud3", [-9.5, 5, 1], 0.8),
                 figure("Walker1", [2.5, 0, -4], "#e53935", radius=3.0, hat=("cone", "#1e88e5")),
                 figure("Walker2", [-3, 0, -2.5], "#3949ab", radius=3.0, hat=("ball", "#ffca28"))]
land_scene("Land_Peaks", ("goat", [0, 0, 1.5]),
           [("snowman", [-4.5, 0, -1]), ("tent", [4.5, 0, -1.5]), ("bell", [-5, 0, 4]), ("tramway", [5, 0, 4]),
            ("mountain", [0, 0, 6])],
           "#dbe7f3", "#7b8aa0", peaks_extras, "#90caf9")
print("lands written")
