// In a page the one canvas is the game's: tools and tests that draw into a hidden window of their
// own run on the desktop build. A hidden window asked for here says so and draws nothing.
#include "engine/render/HiddenGlWindow.h"

namespace engine {

HiddenGlWindow::HiddenGlWindow(int width, int height, Api) : m_Width(width), m_Height(height) {
    m_Error = "a page has no hidden GL windows (the desktop build has them)";
}

HiddenGlWindow::~HiddenGlWindow() = default;

void HiddenGlWindow::Swap() {}

}  // namespace engine
