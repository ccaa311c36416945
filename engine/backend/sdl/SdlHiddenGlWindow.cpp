/*
 * Creates an invisible window with a current GL 3.3 core or GLES 3.0 context, so that rendering
 * works with nothing on screen. The constructor goes step by step and stops at the first failure,
 * leaving the reason in m_Error. Whatever was made up to then stays in the members, and the
 * destructor undoes just that part in reverse order.
 */
#include "engine/render/HiddenGlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlKeepGlLibraries.h"
#include "engine/render/Gpu.h"

namespace engine {
namespace {
SDL_Window* Sdl(void* window) { return static_cast<SDL_Window*>(window); }
}  // namespace

HiddenGlWindow::HiddenGlWindow(int width, int height, Api api) : m_Width(width), m_Height(height) {
    // If video is already running it is used as it is, and the destructor leaves it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // The offscreen driver is chosen only when neither X11 nor Wayland is announced and the
        // user named no driver. An empty display variable counts as unset.
        if (!std::getenv("SDL_VIDEODRIVER") && (!display || !*display) && (!wayland || !*wayland))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_Error = std::string("SDL video init failed: ") + SDL_GetError();
            return;
        }
        m_OwnsVideo = true;
    }
    const bool es = api == Api::Gles30;
    // These must come before the window is created, because SDL picks its pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    m_Window = SDL_CreateWindow("Shardlands (hidden)", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_Window) {
        m_Error = std::string("cannot create a GL window: ") + SDL_GetError();
        return;
    }
    m_Context = SDL_GL_CreateContext(Sdl(m_Window));
    if (!m_Context) {
        m_Error = std::string(es ? "cannot create a GLES 3.0 context: " : "cannot create a GL 3.3 core context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(Sdl(m_Window), m_Context);
    // Turns off waiting for vertical sync, so Swap is not held to a display's rate.
    SDL_GL_SetSwapInterval(0);
    KeepGlLibrariesLoaded();
    // Announced only once the context is current, so GPU code cannot start too early.
    Gpu::SetAvailable(true);
    glViewport(0, 0, width, height);
}

HiddenGlWindow::~HiddenGlWindow() {
    if (m_Context) {
        // Withdrawn while the context still exists, the reverse of the constructor's order.
        Gpu::SetAvailable(false);
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window) SDL_DestroyWindow(Sdl(m_Window));
    if (m_OwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HiddenGlWindow::Swap() {
    if (m_Window && m_Context) SDL_GL_SwapWindow(Sdl(m_Window));
}

}  // namespace engine
