"""The game's one look for the view layout generators (docs/visual-language.md writes it down):
palette, the soft shadows under panels and buttons, and the pieces every screen is built from.
The pictures named here ("UI/panel", "UI/icon_close", ...) are drawn by tools/art/make_ui_art.py.
"""

# Palette
NIGHT = "#1f2a48"      # dark chips, toasts, the coin counter
INK = "#2b3a67"        # text and icons on light ground
CREAM = "#fffaf2"      # panels and popups
ORANGE = "#ff8a3d"     # the main action of a screen
GREEN = "#4fc3a1"      # go on, enter, play, switches on
INDIGO = "#5b6ee1"     # second actions, the way back
SLATE = "#9aa6bf"      # cancel, locked, switches off
CORAL = "#ff7043"      # leave, skip
GOLD = "#ffc83a"       # coins and stars

# Shadows: a soft blurred rounded rect beneath, a little lower than the element.
PANEL_SHADOW = {"shadowSprite": "UI/shadow", "shadowBorder": 64, "shadowSpread": 28, "shadowOffset": [0, -12],
                "shadowColor": "#1f2a4866"}
BUTTON_SHADOW = {"shadowSprite": "UI/shadow_small", "shadowBorder": 32, "shadowSpread": 14, "shadowOffset": [0, -7],
                 "shadowColor": "#1f2a4855"}

ROUND_SHADOW = {"shadowSprite": "UI/shadow_round", "shadowBorder": 0, "shadowSpread": 20, "shadowOffset": [0, -8],
                "shadowColor": "#1f2a4866"}

PANEL_BORDER = 40   # corner radius of UI/panel, in reference pixels
PILL_BORDER = 46    # half the height of UI/button


def opaque(colour):
    return len(colour) != 9 or int(colour[7:9], 16) >= 0xc0


def sliced_image(colour, sprite, border, shadow=True):
    """A sliced UI picture; solid ones get the shadow that fits their kind."""
    img = {"type": "Image", "sprite": sprite, "imageType": "Sliced", "border": [border] * 4, "color": colour}
    if shadow and opaque(colour):
        img.update(PANEL_SHADOW if sprite == "UI/panel" else BUTTON_SHADOW)
    return img


def round_image(colour, shadow=True):
    """The disc of an icon button."""
    img = {"type": "Image", "sprite": "UI/button_round", "color": colour}
    if shadow:
        img.update(ROUND_SHADOW)
    return img


def picture(sprite, colour="#ffffff"):
    """A designed picture or icon, kept in proportion inside its rect."""
    return {"type": "Image", "sprite": sprite, "color": colour, "preserveAspect": True}
