#pragma once
// Where the game's portrait window goes on a desktop, and where the game's picture goes inside it.
//
// A first start opens the largest window of the game's shape (9:16) that fits the primary
// display's usable area with room for the title bar, centred in it. A later start puts the window
// back where the player left it, as long as that place still fits on one of the displays (a
// display that was unplugged, or a smaller screen, gives the first-start size again).
// Inside a window of any shape the game keeps its own shape: the largest rectangle of that shape,
// centred, with bars on the two other sides (letterboxing). Pure functions: the shell calls them.
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

namespace engine {

struct GameViewport {
    int x = 0, y = 0, width = 0, height = 0;   // drawable pixels, from the bottom-left
    bool operator==(const GameViewport&) const = default;
};

class WindowFit {
public:
    static constexpr int kTitleBarAllowance = 40;   // screen units kept free above the window for its title bar
    static constexpr int kMinimumHeight = 320;

    // The placement of a window of shape `aspect` (width / height) for these usable display areas
    // (primary first) and the frame remembered from the last run, if any.
    static WindowPlacement Choose(const std::vector<ScreenRect>& areas, const std::optional<ScreenRect>& remembered,
                                  bool rememberedFullscreen, float aspect);
    // The largest rectangle of shape `aspect` centred in a drawable of that size.
    static GameViewport Letterbox(int drawableWidth, int drawableHeight, float aspect);

    // The remembered frame as it is kept in the preferences: "x,y,width,height".
    static std::string FormatFrame(const ScreenRect& frame);
    static std::optional<ScreenRect> ParseFrame(const std::string& text);
};

}  // namespace engine
