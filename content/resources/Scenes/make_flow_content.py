#!/usr/bin/env python3
"""Writes the first cut of the lobby's view layouts (JSON in the engine's scene format); the land
scenes have their own generator, make_lands.py, next to this one.

Run from anywhere: python3 content/resources/Scenes/make_flow_content.py
"""
import json, math, os, random, sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = "/".join(os.path.abspath(__file__).split(os.sep)[-4:])   # named in what it writes
LAYOUTS = os.path.join(HERE, "..", "Layouts")
sys.dont_write_bytecode = True  # no cache folder among the installed resources
sys.path.insert(0, LAYOUTS)
from ui_style import BUTTON_SHADOW, INK, PANEL_SHADOW, ROUND_SHADOW, picture, round_image  # noqa: E402
FONT = "Fonts/NotoSansCJKkr-Regular"

def rt(**kw):
    c = {"type": "RectTransform"}
    c.update(kw)
    return c

def text(s="", size=48, color="#ffffff", align="MiddleCenter", key=None, wrap=True):
    out = [{"type": "Text", "text": s, "font": FONT, "fontSize": size, "alignment": align, "color": color}]
    if not wrap: out[0]["wrap"] = False   # one line, shrunk to fit instead of wrapping
    if key: out.append({"type": "UILocalText", "id": key})
    return out

def obj(name, comps, children=None, active=True, layer="UI", **extra):
    o = {"name": name, "layer": layer, "components": comps}
    if children: o["children"] = children
    if not active: o["active"] = False
    o.update(extra)
    return o

def button(name, label_key, handler, pos, size, color, anchor=(0.5, 0.5), label_color="#ffffff", icon=None, wrap=True):
    """A pill button with its label; with an icon, the icon sits at its left and the label beside it."""
    label_rect = rt(stretch=True) if not icon else rt(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[size[1] - 6, 0], offsetMax=[-24, 0])
    children = [obj("Label", [label_rect] + text("", 40, label_color, key=label_key, wrap=wrap))]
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
                obj("Reward", [rt(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], sizeDelta=[180, 58], anchoredPosition=[-12, -14]),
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
                              {"type": "VerticalLayoutGroup", "padding": [0, 0, 230, 230], "spacing": 30,
                               "childControlWidth": True, "childForceExpandWidth": True, "childScaleHeight": True},
                              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [basic, deco])
    # The list keeps to the lower part of the screen, under the land, and fades out at both edges.
    stage_list = obj("StageList", [rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 900], anchoredPosition=[0, 0]),
                                   {"type": "ScrollRect", "content": "@Viewport/Content", "viewport": "@Viewport", "vertical": True,
                                    "horizontal": False, "movementType": "Elastic", "decelerationRate": 0.135},
                                   {"type": "ScrollRectEnsureVisible"}],
                     [obj("Viewport", [rt(stretch=True), {"type": "RectMask2D", "fade": [90, 170]}, {"type": "Image", "color": "#ffffff01"}],
                           [content])])
    top = obj("TopBar", [rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 260], anchoredPosition=[0, -170])],
              [obj("LandName", [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[600, 110], anchoredPosition=[0, 40]),
                                panel("#fffaf0f2", shadow=PANEL_SHADOW)],
                   [obj("Text", [rt(stretch=True)] + text("", 56, "#3a3350", wrap=False))]),
               icon_button("SideMenuButton", "UI/icon_menu", "OnSideMenuClick", [-420, 40], 120, "#ff8a65"),
               icon_button("ZoomButton", "UI/icon_zoom", "OnZoomInClick", [420, 40], 120, "#4fc3a1")])
    gift = button("LobbyTimeEvent", 1544, "OnLobbyTimeEventClick", [310, -480], [420, 110], "#ffb300", anchor=(0.5, 1), wrap=False)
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
    skip = button("DecoSkipButton", 1505, "OnDecoSkipClick", [0, 120], [320, 110], "#ff7043", anchor=(0.5, 0), icon="UI/icon_skip")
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
               # The start screen's night-blue ground with a few large loose shards, faint.
               [obj("Bg", [rt(stretch=True), {"type": "Image", "sprite": "UI/intro_ground", "color": "#ffffff"}, {"type": "CanvasGroup"}],
                    [obj("Glow%d" % i, [rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[s, s], anchoredPosition=[x, y]),
                                         {"type": "Image", "sprite": "UI/shard", "color": c, "preserveAspect": True}], rotation=[0, 0, r])
                     for i, (s, x, y, r, c) in enumerate([(420, -280, 560, 20, "#5b6ee140"), (340, 300, -520, 165, "#4fc3a140"),
                                                          (220, 280, 680, 70, "#ffd34d40"), (180, -320, -720, 230, "#ff8a6540")])]),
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
        json.dump({"generator": GENERATOR, **tree}, f, indent=1)
        f.write("\n")
print("layouts written")
