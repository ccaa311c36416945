#pragma once
// A hidden window with a GL 3.3 core context (8-bit stencil, 24-bit depth), for tests,
// benchmarks and tools that draw without the game's application shell; the platform backend makes
// it (engine/backend/sdl/SdlHiddenGlWindow.cpp). Without a display SDL's "offscreen" (EGL) video
// driver is asked for. While it lives its context is current and
// Gpu::available() is on; the destructor switches it off and destroys the window. It is not the
// game's window (the application shell makes that one) and does not pump events.
#include <string>

namespace engine {

class HiddenGlWindow {
public:
    enum class Api { GlCore33, Gles30 };  // Gles30: the phone/web API, to check shaders stay inside it

    HiddenGlWindow(int width, int height, Api api = Api::GlCore33);
    ~HiddenGlWindow();
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

    bool ok() const { return m_Context != nullptr; }    // false: no context could be made (see error())
    const std::string& error() const { return m_Error; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    void Swap();                                         // presents the back buffer

private:
    void* m_Window = nullptr;  // the backend's window
    void* m_Context = nullptr;
    int m_Width, m_Height;
    std::string m_Error;
    bool m_OwnsVideo = false;
};

}  // namespace engine
