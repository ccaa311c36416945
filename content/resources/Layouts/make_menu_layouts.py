#!/usr/bin/env python3
"""Writes the side menu's, the more-games popup's, the land browser's, the Cloud view's and the Credits screen's layouts (JSON in the engine's format).

Run from anywhere: python3 content/resources/Layouts/make_menu_layouts.py
Both roots carry UIChangeFontChildAll, so Japanese and Thai get their own fonts.
"""
import json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = "/".join(os.path.abspath(__file__).split(os.sep)[-4:])   # named in what it writes
sys.dont_write_bytecode = True  # no cache folder among the installed resources
sys.path.insert(0, HERE)
from ui_style import picture, round_image, sliced_image  # noqa: E402
FONT = "Fonts/NotoSansCJKkr-Regular"
PAD = 20
INK, CREAM, ACCENT, GREY = "#3a3350", "#fff6e4", "#5b6ee1", "#9e9aae"


def node(name, comps, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    return o


def rect(anchor_min, anchor_max, pivot=(0.5, 0.5), size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def label(name, key, size, color, align="MiddleCenter", r=None, wrap=False, one_line=False):
    """A text; one_line keeps a button's or a pill's label on one line (a long translation shrinks)."""
    t = {"type": "Text", "text": "", "font": FONT, "fontSize": size, "alignment": align, "color": color}
    if wrap: t["wrap"] = True
    if one_line: t["wrap"] = False
    comps = [r or {"type": "RectTransform", "stretch": True}, t]
    if key: comps.append({"type": "UILocalText", "id": key})
    return node(name, comps)


def sliced(color, sprite="UI/button", border=46, shadow=True):
    return sliced_image(color, sprite, border, shadow)


def icon(name, sprite, size, color="#ffffff", r=None):
    return node(name, [r or rect((0.5, 0.5), (0.5, 0.5), size=(size, size)), picture(sprite, color)])


def icon_button(name, sprite, handler, r, color, icon_color="#ffffff"):
    """A round button that is only an icon (close, back)."""
    return node(name, [r, round_image(color), {"type": "Button", "onClick": handler}], [icon("Icon", sprite, round(r["sizeDelta"][0] * 0.54), icon_color)])


# The side menu's rows: one column placed by the panel's layout group, ROW_H high with ROW_GAP between
# rows, in sections parted by a rule. A row that is hidden (the undo button, most of the time) gives
# its place to the rows below it.
ROW_W, ROW_H, ROW_GAP, SECTION_H = 540, 92, 12, 28


def wide_button(name, key, handler, color=ACCENT, active=True):
    return node(name, [rect((0.5, 1), (0.5, 1), size=(ROW_W, ROW_H)), sliced(color), {"type": "Button", "onClick": handler}],
                [label("Label", key, 40, "#ffffff", r=rect((0, 0), (1, 1), size=(-48, -8)), one_line=True)], active)


def switch_row(name, key, handler, sprite):
    def look(look_name, look_key, color, active):
        return node(look_name, [{"type": "RectTransform", "stretch": True}, sliced(color)], [label("Label", look_key, 36, "#ffffff")], active)
    return node(name, [rect((0.5, 1), (0.5, 1), size=(ROW_W, ROW_H))],
                [icon("Icon", sprite, 60, INK, rect((0, 0.5), (0, 0.5), (0, 0.5), (60, 60))),
                 label("Label", key, 42, INK, "MiddleLeft", rect((0, 0), (1, 1), (0, 0.5), (-84 - 224, 0), (84, 0))),
                 node("Switch", [rect((1, 0.5), (1, 0.5), (1, 0.5), (200, ROW_H)), {"type": "Image", "color": "#00000000"},
                                 {"type": "Button", "onClick": handler}],
                      [look("On", 1555, "#4fc3a1", True), look("Off", 1556, GREY, False)])])


def section_rule(name):
    """The gap between two sections of the menu, with a thin rule across its middle."""
    return node(name, [rect((0.5, 1), (0.5, 1), size=(ROW_W, SECTION_H))],
                [node("Line", [rect((0, 0.5), (1, 0.5), size=(0, 4)), {"type": "Image", "color": "#3a335033"}])])


def unplaced():
    """Keeps a child of the panel out of its column (the title, the close button, the version)."""
    return {"type": "LayoutElement", "ignoreLayout": True}


def side_menu():
    rows = [switch_row("Sound", 1515, "OnConfigSoundClick", "UI/icon_sound"),
            switch_row("Bgm", 1514, "OnConfigBgmClick", "UI/icon_music"),
            switch_row("Vibration", 1516, "OnConfigVibrationClick", "UI/icon_vibration"),
            section_rule("Divider"),
            wide_button("LandButton", 1518, "OnLandClick"),
            wide_button("CardButton", 1517, "OnCardCollectionClick"),
            wide_button("BgmButton", 1514, "OnBgmCollectionClick"),
            wide_button("MyPicturesButton", 2170, "OnMyPicturesClick"),
            section_rule("CloudDivider"),
            wide_button("SaveButton", 1545, "OnSaveClick", "#4fa3c3"),
            wide_button("LoadButton", 1546, "OnLoadClick", "#4fa3c3"),
            # Shown while the last load can be undone.
            wide_button("UndoLoadButton", 2045, "OnUndoLoadClick", "#7fb8cf", active=False),
            wide_button("CloudButton", 2097, "OnCloudClick", "#7fb8cf"),
            section_rule("AboutDivider"),
            wide_button("MoreGamesButton", 1547, "OnMoreGamesClick", "#ff8a65", active=False),
            wide_button("PrivacyButton", 1548, "OnPrivacyClick", GREY),
            wide_button("CreditsButton", 2400, "OnCreditsClick", GREY)]
    # The panel reaches PAD beyond the screen's left edge, so only its right corners show round; its
    # column is ROW_W wide and stands 2 * PAD from the screen's left edge and from the panel's right.
    width = 640 + PAD
    column = {"type": "VerticalLayoutGroup", "padding": [width - ROW_W - 2 * PAD, 2 * PAD, 232, 0], "spacing": ROW_GAP,
              "childAlignment": "UpperLeft"}
    close_size = 96
    # The title takes the row of the close button, from the column's left edge up to the button.
    title_left = width - ROW_W - 2 * PAD
    title = label("Title", 1513, 56, INK, "MiddleLeft",
                  rect((0, 1), (1, 1), (0, 1), (-(title_left + 2 * PAD + close_size + 24), 96), (title_left, -112)))
    title["components"].append(unplaced())
    close = icon_button("CloseButton", "UI/icon_close", "OnCloseClick", rect((1, 1), (1, 1), (1, 1), (close_size, close_size), (-2 * PAD, -112)), INK)
    close["components"].append(unplaced())
    version = label("Version", None, 30, GREY, r=rect((0, 0), (1, 0), (0.5, 0), (-2 * PAD, 44), (PAD, 28)))
    version["components"].append(unplaced())
    panel = node("Panel", [rect((0, 0), (0, 1), (1, 0.5), (width, 0), (640, 0)), sliced(CREAM, "UI/panel", 40), column],
                 [title] + rows + [close, version])
    # The dimmed screen beside the panel closes the menu like its close button.
    backdrop = node("Backdrop", [{"type": "RectTransform", "stretch": True}, {"type": "Image", "color": "#1c254099"},
                                 {"type": "CanvasGroup"}, {"type": "Button", "onClick": "OnCloseClick"}])
    return node("UISideMenu", [{"type": "RectTransform", "stretch": True}, {"type": "GraphicRaycaster"}, {"type": "HandlerTable"},
                               {"type": "UIChangeFontChildAll"},
                               {"type": "UISideMenu", "renderOption": "Transparent", "graphicRaycaster": "@.", "panel": "@Panel",
                                "backdrop": "@Backdrop", "version": "@Panel/Version",
                                "soundOn": "@Panel/Sound/Switch/On", "soundOff": "@Panel/Sound/Switch/Off",
                                "bgmOn": "@Panel/Bgm/Switch/On", "bgmOff": "@Panel/Bgm/Switch/Off",
                                "vibrationOn": "@Panel/Vibration/Switch/On", "vibrationOff": "@Panel/Vibration/Switch/Off",
                                "androidMoreGames": "@Panel/MoreGamesButton", "undoLoad": "@Panel/UndoLoadButton"}],
                [backdrop, panel], active=False)


def more_games():
    row = node("Row", [{"type": "RectTransform", "sizeDelta": [0, 170]}, sliced("#ffffff", "UI/panel", 40), {"type": "Button"},
                       {"type": "UINormalData", "clickBtn": "@.", "Icon": "@Icon", "title": "@Title", "download": "@Download",
                        "installed": "@Installed", "newUpdate": "@Icon/New"}],
               [node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0.5), (136, 136), (20, 0)), {"type": "Image"}],
                     [node("New", [rect((1, 1), (1, 1), (0.5, 0.5), (90, 44), (-6, -6)), sliced("#ff5252", border=18)],
                           [label("Label", 1553, 26, "#ffffff")], active=False)]),
                label("Title", None, 40, INK, "MiddleLeft", rect((0, 0), (1, 1), (0, 0.5), (-420, 0), (176, 0))),
                node("Installed", [rect((1, 0.5), (1, 0.5), (1, 0.5), (200, 76), (-24, 0)), sliced(GREY, border=30)],
                     [label("Label", 1551, 30, "#ffffff", one_line=True)], active=False),
                node("Download", [rect((1, 0.5), (1, 0.5), (1, 0.5), (200, 76), (-24, 0)), sliced("#4fc3a1", border=30)],
                     [label("Label", 1552, 30, "#ffffff", one_line=True)], active=False)],
               active=False)
    content = node("Content", [rect((0, 1), (1, 1), (0.5, 1)),
                               {"type": "VerticalLayoutGroup", "padding": [0, 0, 0, 0], "spacing": 16,
                                "childControlWidth": True, "childForceExpandWidth": True},
                               {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [row])
    normal = node("Normal", [rect((0, 0), (1, 1), (0.5, 0.5), (-80, -420), (0, -190)),
                             {"type": "ScrollRect", "content": "@Viewport/Content", "viewport": "@Viewport", "vertical": True,
                              "horizontal": False, "movementType": "Elastic"}],
                  [node("Viewport", [{"type": "RectTransform", "stretch": True}, {"type": "RectMask2D"}, {"type": "Image", "color": "#ffffff01"}],
                        [content])], active=False)
    main = node("Main", [rect((0, 1), (1, 1), (0.5, 1), (-80, 320), (0, 0)), sliced("#ffffff", "UI/panel", 40), {"type": "Button"}],
                [node("Icon", [rect((0, 0.5), (0, 0.5), (0, 0.5), (240, 240), (40, 0)), {"type": "Image"}]),
                 label("Title", None, 54, INK, "UpperLeft", rect((0, 1), (1, 1), (0, 1), (-340, 80), (310, -44))),
                 label("Desc", None, 34, "#5d5870", "UpperLeft", rect((0, 0), (1, 1), (0, 1), (-340, -150), (310, -130)), wrap=True)],
                active=False)
    no_network = node("NoNetwork", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (-120, 300), (0, 0))],
                      [label("Label", 1554, 42, INK, r=None, wrap=True)], active=False)
    lists = node("List", [rect((0, 0), (1, 1), (0.5, 1), (0, -520), (0, -150)),
                          {"type": "UIPortraitController", "mainRoot": "@Main", "mainBtn": "@Main", "mainIcon": "@Main/Icon",
                           "mainTitle": "@Main/Title", "mainDesc": "@Main/Desc", "normalRoot": "@Normal",
                           "listParent": "@Normal/Viewport/Content", "appDataPrefab": "@Normal/Viewport/Content/Row",
                           "noNetwork": "@NoNetwork"}],
                 [main, normal, no_network])
    panel = node("Panel", [rect((0.5, 0.5), (0.5, 0.5), size=(940, 1560)), sliced(CREAM, "UI/panel", 40)],
                 [label("Title", 1547, 64, INK, r=rect((0, 1), (1, 1), (0.5, 1), (0, 120), (0, -30))),
                  lists,
                  label("Question", 1557, 40, INK, r=rect((0, 0), (1, 0), (0.5, 0), (-80, 90), (0, 200))),
                  node("QuitButton", [rect((0.5, 0), (0.5, 0), size=(400, 120), pos=(-215, 110)), sliced("#ff7043"),
                                      {"type": "Button", "onClick": "OnQuitApplication"}], [label("Label", 1550, 42, "#ffffff")]),
                  node("CloseButton", [rect((0.5, 0), (0.5, 0), size=(400, 120), pos=(215, 110)), sliced(ACCENT),
                                       {"type": "Button", "onClick": "OnCloseClick"}], [label("Label", 1504, 42, "#ffffff")])])
    backdrop = node("Backdrop", [{"type": "RectTransform", "stretch": True}, {"type": "UIBackdropBlur", "amount": 1.0, "color": "#1c2540b0"}])
    return node("UIMoreGames", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"},
                                {"type": "HandlerTable"}, {"type": "UIChangeFontChildAll"},
                                {"type": "UIMoreGames", "renderOption": "Transparent", "portraitController": "@Panel/List",
                                 "canvasGroup": "@.", "graphicRaycaster": "@."}],
                [backdrop, panel], active=False)


def lands_in_use():
    with open(os.path.join(HERE, "..", "..", "tables", "Land.json")) as f:
        return [land for land in json.load(f) if land.get("isUse")]


def my_lands():
    """The land browser: the carousel of lands, its page dots, the browsed land's name and
    description, the enter button or the lock mark, and the close button. The screen is see-through
    in the middle, where the land's own scene shows behind it."""
    # Each land's picture, drawn from its scene by the build (UI/Lands/<resource>), framed by the
    # card in the land's colour with its name under it; a locked land's picture is dimmed under a lock.
    pictures = [node(land["resource"], [rect((0, 0), (1, 1)), {"type": "Image", "sprite": "UI/Lands/" + land["resource"],
                                                                 "raycastTarget": False}])
                for land in lands_in_use()]
    lock = node("LockMark", [rect((0.5, 0.5), (0.5, 0.5), size=(150, 150), pos=(0, 60)),
                             {"type": "Image", "sprite": "UI/dot", "color": "#1f2a44c0", "raycastTarget": False}],
                [node("Icon", [rect((0.5, 0.5), (0.5, 0.5), size=(96, 96), pos=(0, 4)),
                               {"type": "Image", "sprite": "UI/lock", "color": "#ffffff", "raycastTarget": False}])], active=False)
    card = node("Card", [rect((0.5, 0.5), (0.5, 0.5), size=(440, 560)), sliced("#5bb57a", "UI/panel", 40), {"type": "Button"}],
                [node("Images", [rect((0.5, 1), (0.5, 1), (0.5, 1), (400, 400), (0, -20))], pictures),
                 label("Number", None, 150, "#ffffff", r=rect((0, 1), (1, 1), (0.5, 1), (0, 260), (0, -60))),
                 label("Title", None, 42, "#ffffff", r=rect((0, 0), (1, 0), (0.5, 0), (-40, 130), (0, 8)), wrap=True),
                 lock])
    marker = lambda name, x: node(name, [rect((0.5, 0.5), (0.5, 0.5), pos=(x, 0))])
    cell = node("Cell", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"},
                         {"type": "UIMyLandsCell", "m_Button": "@Card", "m_OffsetX": "@OffsetX", "m_LerpMax": "@LerpMax",
                          "landImages": "@Card/Images", "card": "@Card", "number": "@Card/Number", "title": "@Card/Title",
                          "lockMark": "@Card/LockMark", "canvasGroup": "@."}],
                [card, marker("OffsetX", 540), marker("LerpMax", 1080)], active=False)
    carousel = node("Carousel", [rect((0, 0.5), (1, 0.5), size=(0, 640), pos=(0, 330)), {"type": "Image", "color": "#ffffff01"},
                                 {"type": "CarouselScroll", "cellTemplate": "@Cell", "cellInterval": 0.25, "itemWidth": 420,
                                  "snapDuration": 0.3},
                                 {"type": "UIMyLandsScrollView", "m_ScrollPositionController": "@."}], [cell])
    dot = node("Dot", [{"type": "RectTransform", "sizeDelta": [30, 30]}, {"type": "Image", "sprite": "UI/dot", "color": "#ffffffaa"},
                       {"type": "Toggle", "graphic": "@On"}],
               [node("On", [{"type": "RectTransform", "stretch": True}, {"type": "Image", "sprite": "UI/dot", "color": ACCENT}])],
               active=False)
    dots = node("Dots", [rect((0.5, 0.5), (0.5, 0.5), size=(600, 40), pos=(0, -20)),
                         {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter"},
                         {"type": "ToggleGroup", "allowSwitchOff": True},
                         {"type": "UIDotPosition", "toggleGroup": "@.", "parent": "@.", "dotTemplate": "@Dot"}], [dot])
    # The browsed land: its name, its description and how far the player has come in it (the
    # stages solved and the stars), or for a land not open yet, what opens it.
    info = node("Info", [rect((0.5, 0.5), (0.5, 0.5), size=(940, 440), pos=(0, -300)), sliced("#fff6e4e6", "UI/panel", 40)],
                [label("Name", None, 60, INK, r=rect((0, 1), (1, 1), (0.5, 1), (-60, 90), (0, -30))),
                 label("Desc", None, 36, "#5d5870", "UpperCenter", rect((0, 0), (1, 1), (0.5, 1), (-80, -240), (0, -130)), wrap=True),
                 label("Progress", None, 34, "#2e7d5b", "MiddleCenter", rect((0, 0), (1, 0), (0.5, 0), (-80, 90), (0, 28)), wrap=True)])
    enter = node("EnterButton", [rect((0.5, 0.5), (0.5, 0.5), size=(480, 120), pos=(0, -600)), sliced("#4fc3a1"),
                                 {"type": "Button", "onClick": "OnSelLandClick"}], [label("Label", 1537, 46, "#ffffff")])
    lock = node("Lock", [rect((0.5, 0.5), (0.5, 0.5), size=(480, 120), pos=(0, -600)), sliced(GREY)],
                [icon("Padlock", "UI/lock", 84, r=rect((0, 0.5), (0, 0.5), (0, 0.5), (84, 84), (26, 4))),
                 label("Label", 1538, 46, "#ffffff", r=rect((0, 0), (1, 1), (0.5, 0.5), (-120, 0), (50, 0)))], active=False)
    close = icon_button("CloseButton", "UI/icon_back", "OnCloseClick", rect((0, 1), (0, 1), (0, 1), (120, 120), (36, -85)), INK)
    title = node("Title", [rect((0.5, 1), (0.5, 1), (0.5, 1), (520, 110), (0, -90)), sliced("#1f2a44b0", border=40)],
                 [label("Label", 1518, 52, "#ffffff")])
    return node("UIMyLands", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"},
                              {"type": "HandlerTable"}, {"type": "UIChangeFontChildAll"},
                              {"type": "UIMyLands", "renderOption": "Opaque", "scrollView": "@Carousel",
                               "scrollPositionController": "@Carousel", "dotPosition": "@Dots", "canvasGroup": "@.",
                               "graphicRaycaster": "@.", "curLandName": "@Info/Name", "curLandDesc": "@Info/Desc",
                               "curLandProgress": "@Info/Progress",
                               "lockLand": "@Lock", "EnterButton": "@EnterButton"}],
                [title, carousel, dots, info, enter, lock, close], active=False)


def ending():
    """The end of the journey: a tap anywhere goes on; the traveller's last line on a panel at the
    bottom, the name of each land over it while it is seen once more, the credits rolling up on a
    dark veil, and Skip at the top left."""
    tap = node("Tap", [{"type": "RectTransform", "stretch": True}, {"type": "Image", "color": "#ffffff01"},
                       {"type": "Button", "onClick": "OnTapClick"}])
    line = node("Line", [rect((0.5, 0), (0.5, 0), (0.5, 0), (940, 460), (0, 170)), sliced("#fff6e4ee", "UI/panel", 40)],
                [label("Text", 1592, 46, INK, "MiddleCenter", rect((0, 0), (1, 1), (0.5, 0.5), (-100, -80)), wrap=True)],
                active=False)
    caption = node("Caption", [rect((0.5, 1), (0.5, 1), (0.5, 1), (820, 130), (0, -230)), sliced("#1f2a44c0", border=40)],
                   [label("Label", None, 60, "#ffffff")], active=False)

    def heading(name, key):
        return node(name, [{"type": "RectTransform", "sizeDelta": [0, 80]},
                           {"type": "Text", "text": "", "font": FONT, "fontSize": 48, "alignment": "MiddleCenter", "color": "#ffd479"},
                           {"type": "UILocalText", "id": key}])

    def para(name, key, size=36):
        return node(name, [{"type": "RectTransform"},
                           {"type": "Text", "text": "", "font": FONT, "fontSize": size, "alignment": "UpperCenter", "color": "#ffffff",
                            "wrap": True},
                           {"type": "UILocalText", "id": key}])

    rows = [heading("GameTitle", 2401), para("Game", 2402), heading("PicturesTitle", 2403), para("Pictures", 2404),
            heading("FontsTitle", 2405), para("Fonts", 2406), heading("MusicTitle", 2407), para("Music", 2408),
            para("Thanks", 1593, 56)]
    roll = node("Roll", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (-160, 0), (0, 0)),
                         {"type": "VerticalLayoutGroup", "padding": [0, 0, 0, 0], "spacing": 40,
                          "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True},
                         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], rows)
    credits = node("Credits", [{"type": "RectTransform", "stretch": True}, {"type": "Image", "color": "#1c2540d8"},
                               {"type": "RectMask2D"}], [roll], active=False)
    skip = node("SkipButton", [rect((0, 1), (0, 1), (0, 1), (300, 110), (40, -60)), sliced(INK),
                               {"type": "Button", "onClick": "OnSkipClick"}], [label("Label", 1505, 42, "#ffffff")])
    return node("UIEnding", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"},
                             {"type": "HandlerTable"}, {"type": "UIChangeFontChildAll"},
                             {"type": "UIEnding", "renderOption": "Opaque", "canvasGroup": "@.", "graphicRaycaster": "@.",
                              "line": "@Line", "caption": "@Caption", "captionText": "@Caption/Label", "credits": "@Credits",
                              "creditsRoll": "@Credits/Roll"}],
                [tap, line, caption, credits, skip], active=False)


def cloud_settings():
    """The Cloud view: folder or WebDAV server, the fields of the chosen one, the keyring note, the
    problem line, and the buttons to use the account or close."""
    def field(name, y, password=False, hint_key=None):
        # A white box with the typed text (or dots) and a grey placeholder inside it; flat, so that
        # it does not look like a button.
        comps = [rect((0.5, 1), (0.5, 1), size=(820, 110), pos=(0, y)), sliced("#ffffff", "UI/panel", 30, shadow=False),
                 {"type": "InputField", "textComponent": "@Text", "placeholder": "@Placeholder", "password": password,
                  "characterLimit": 400}]
        return node(name, comps,
                    [label("Placeholder", hint_key, 34, GREY, "MiddleLeft", rect((0, 0), (1, 1), (0.5, 0.5), (-60, 0))),
                     label("Text", None, 38, INK, "MiddleLeft", rect((0, 0), (1, 1), (0.5, 0.5), (-60, 0)))])

    inset = rect((0, 0), (1, 1), (0.5, 0.5), (-48, 0))   # button labels keep clear of the rounded ends

    def caption(name, key, y):
        return label(name, key, 36, INK, "MiddleLeft", rect((0.5, 1), (0.5, 1), size=(820, 60), pos=(0, y)))

    def tab(name, key, handler, x):
        return node(name, [rect((0.5, 1), (0.5, 1), size=(400, 104), pos=(x, -230)), sliced(ACCENT), {"type": "Button", "onClick": handler}],
                    [label("Label", key, 38, "#ffffff", r=inset)])

    folder = node("Folder", [{"type": "RectTransform", "stretch": True}],
                  [caption("Caption", 2083, -360), field("Field", -450),
                   label("Help", 2084, 32, "#5d5870", "UpperLeft", rect((0.5, 1), (0.5, 1), size=(820, 120), pos=(0, -580)), wrap=True)])
    server = node("Server", [{"type": "RectTransform", "stretch": True}],
                  [caption("AddressCaption", 2085, -360), field("Address", -450),
                   caption("UserCaption", 2086, -560), field("User", -650),
                   caption("PasswordCaption", 2087, -760), field("Password", -850, password=True, hint_key=2087),
                   label("Keyring", None, 32, "#5d5870", "UpperLeft", rect((0.5, 1), (0.5, 1), size=(820, 110), pos=(0, -970)), wrap=True)],
                  active=False)
    problem = label("Problem", None, 34, "#d84343", "UpperLeft", rect((0.5, 0), (0.5, 0), size=(820, 120), pos=(0, 330)), wrap=True)
    problem["active"] = False
    panel = node("Panel", [rect((0.5, 0.5), (0.5, 0.5), size=(940, 1500)), sliced(CREAM, "UI/panel", 40)],
                 [label("Title", 2080, 64, INK, r=rect((0, 1), (1, 1), (0.5, 1), (0, 120), (0, -30))),
                  tab("FolderTab", 2081, "OnFolderClick", -215), tab("ServerTab", 2082, "OnServerClick", 215),
                  folder, server, problem,
                  node("ApplyButton", [rect((0.5, 0), (0.5, 0), size=(400, 120), pos=(-215, 110)), sliced("#4fc3a1"),
                                       {"type": "Button", "onClick": "OnApplyClick"}], [label("Label", 2095, 40, "#ffffff", r=inset, one_line=True)]),
                  node("CloseButton", [rect((0.5, 0), (0.5, 0), size=(400, 120), pos=(215, 110)), sliced(INK),
                                       {"type": "Button", "onClick": "OnCloseClick"}], [label("Label", 1504, 42, "#ffffff", r=inset, one_line=True)])])
    backdrop = node("Backdrop", [{"type": "RectTransform", "stretch": True}, {"type": "UIBackdropBlur", "amount": 1.0, "color": "#1c2540b0"}])
    return node("UICloudSettings", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"},
                                    {"type": "HandlerTable"}, {"type": "UIChangeFontChildAll"},
                                    {"type": "UICloudSettings", "renderOption": "Transparent", "canvasGroup": "@.", "graphicRaycaster": "@.",
                                     "folderTab": "@Panel/FolderTab", "serverTab": "@Panel/ServerTab",
                                     "folderGroup": "@Panel/Folder", "serverGroup": "@Panel/Server",
                                     "folderField": "@Panel/Folder/Field", "serverField": "@Panel/Server/Address",
                                     "userField": "@Panel/Server/User", "passwordField": "@Panel/Server/Password",
                                     "passwordHint": "@Panel/Server/Password/Placeholder", "keyringNote": "@Panel/Server/Keyring",
                                     "problem": "@Panel/Problem"}],
                [backdrop, panel], active=False)


# The outside parts the game is built with, as their owners name them, with their licences (the
# copyright file, dist/linux/copyright, says the same at length).
LIBRARIES = ("SDL2, SDL2_ttf, SDL2_mixer (zlib) · FreeType (FreeType License) · HarfBuzz (MIT) · "
             "libogg, libvorbis (BSD-3-Clause) · libepoxy (MIT) · GLM (MIT) · JSON for Modern C++ (MIT) · "
             "TinyGLTF (MIT) · stb (MIT) · OpenSSL (Apache-2.0) · curl (curl) · librsvg (LGPL-2.1+) · "
             "ICU (Unicode) · libsecret (LGPL-2.1+)")


def credits():
    """The Credits screen: a title, a scrolling list of headed paragraphs (the game, pictures,
    fonts, music and sounds, libraries, where the full texts are) and a close button."""
    def heading(name, key):
        return node(name, [{"type": "RectTransform", "sizeDelta": [0, 70]},
                           {"type": "Text", "text": "", "font": FONT, "fontSize": 44, "alignment": "LowerLeft", "color": ACCENT},
                           {"type": "UILocalText", "id": key}])

    def para(name, key, text="", color=INK, size=34):
        comps = [{"type": "RectTransform"},
                 {"type": "Text", "text": text, "font": FONT, "fontSize": size, "alignment": "UpperLeft", "color": color, "wrap": True}]
        if key: comps.append({"type": "UILocalText", "id": key})
        return node(name, comps)

    rows = [heading("GameTitle", 2401), para("Game", 2402),
            heading("PicturesTitle", 2403), para("Pictures", 2404),
            heading("FontsTitle", 2405), para("Fonts", 2406),
            heading("MusicTitle", 2407), para("Music", 2408),
            heading("LibrariesTitle", 2409), para("Libraries", 2410), para("LibraryList", None, LIBRARIES, "#5d5870", 30),
            para("FullTexts", 2411, color="#5d5870", size=30)]
    content = node("Content", [rect((0, 1), (1, 1), (0.5, 1)),
                               {"type": "VerticalLayoutGroup", "padding": [0, 0, 0, 40], "spacing": 18,
                                "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True},
                               {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], rows)
    scroll = node("List", [rect((0, 0), (1, 1), (0.5, 0.5), (-100, -440), (0, -40)),
                           {"type": "ScrollRect", "content": "@Viewport/Content", "viewport": "@Viewport", "vertical": True,
                            "horizontal": False, "movementType": "Elastic"}],
                  [node("Viewport", [{"type": "RectTransform", "stretch": True}, {"type": "RectMask2D"}, {"type": "Image", "color": "#ffffff01"}],
                        [content])])
    panel = node("Panel", [rect((0.5, 0.5), (0.5, 0.5), size=(940, 1600)), sliced(CREAM, "UI/panel", 40)],
                 [label("Title", 2400, 64, INK, r=rect((0, 1), (1, 1), (0.5, 1), (0, 120), (0, -30))),
                  scroll,
                  node("CloseButton", [rect((0.5, 0), (0.5, 0), size=(400, 120), pos=(0, 90)), sliced(INK),
                                       {"type": "Button", "onClick": "OnCloseClick"}], [label("Label", 1504, 42, "#ffffff")])])
    backdrop = node("Backdrop", [{"type": "RectTransform", "stretch": True}, {"type": "UIBackdropBlur", "amount": 1.0, "color": "#1c2540b0"}])
    return node("UICredits", [{"type": "RectTransform", "stretch": True}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"},
                              {"type": "HandlerTable"}, {"type": "UIChangeFontChildAll"},
                              {"type": "UICredits", "renderOption": "Transparent", "canvasGroup": "@.", "graphicRaycaster": "@.",
                               "scroll": "@Panel/List"}],
                [backdrop, panel], active=False)


if __name__ == "__main__":   # the other generators take its pieces (node, rect) without writing
    for name, tree in (("UISideMenu", side_menu()), ("UIMoreGames", more_games()), ("UIMyLands", my_lands()),
                       ("UICloudSettings", cloud_settings()), ("UICredits", credits()), ("UIEnding", ending())):
        with open(os.path.join(HERE, name + ".json"), "w") as f:
            json.dump({"generator": GENERATOR, **tree}, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print("menu layouts written")
