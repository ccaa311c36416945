// The SDL2 backend: the desktop's window, GL context, events, clock and system services.
#include <SDL.h>

#include <optional>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlKeepGlLibraries.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

class SdlWindow final : public BackendWindow {
public:
    SdlWindow(SDL_Window* window, SDL_GLContext gl) : m_Window(window), m_Gl(gl) {}
    ~SdlWindow() override {
        if (m_Gl) SDL_GL_DeleteContext(m_Gl);
        if (m_Window) SDL_DestroyWindow(m_Window);
    }
    glm::ivec2 drawableSize() const override {
        glm::ivec2 size{0};
        SDL_GL_GetDrawableSize(m_Window, &size.x, &size.y);
        return size;
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_Window, title.c_str()); }
    void Swap() override { SDL_GL_SwapWindow(m_Window); }
    glm::ivec2 windowSize() const override {
        glm::ivec2 size{0};
        SDL_GetWindowSize(m_Window, &size.x, &size.y);
        return size;
    }
    ScreenRect frame() const override {
        ScreenRect r;
        SDL_GetWindowPosition(m_Window, &r.x, &r.y);
        SDL_GetWindowSize(m_Window, &r.width, &r.height);
        return r;
    }
    bool fullscreen() const override { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0; }
    void SetFullscreen(bool on) override {
        if (on == fullscreen()) return;
        SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void Raise() override {
        if (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_Window);
        SDL_ShowWindow(m_Window);
        SDL_RaiseWindow(m_Window);
    }
    void SetIcon(int width, int height, const unsigned char* rgba) override {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (!icon) return;
        SDL_SetWindowIcon(m_Window, icon);
        SDL_FreeSurface(icon);
    }
    PointerState pointer() const override {
        int x = 0, y = 0;
        const Uint32 buttons = SDL_GetMouseState(&x, &y);
        const SDL_Keymod mods = SDL_GetModState();
        return {{static_cast<float>(x), static_cast<float>(y)},
                (buttons & SDL_BUTTON_LMASK) != 0,
                (mods & KMOD_CTRL) != 0,
                (mods & KMOD_SHIFT) != 0};
    }

    // A window manager puts a new window's frame, title bar included, where the inside was asked
    // for, so the inside comes out a title bar lower than asked (its bottom off a screen it was
    // fitted to). Once the frame is known, the inside is moved to where it was asked.
    void PlaceInsideAt(glm::ivec2 position) {
        m_Wanted = position;
        m_SettleFrames = 0;
    }
    void Settle() override {
        if (!m_Wanted) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0)) {
            glm::ivec2 now{0};
            SDL_GetWindowPosition(m_Window, &now.x, &now.y);
            if (now != *m_Wanted) SDL_SetWindowPosition(m_Window, m_Wanted->x, m_Wanted->y);
            m_Wanted.reset();
        } else if (++m_SettleFrames > 120) {
            m_Wanted.reset();   // no frame around it (no window manager): it is where it was asked
        }
    }

private:
    SDL_Window* m_Window;
    SDL_GLContext m_Gl;
    std::optional<glm::ivec2> m_Wanted;
    int m_SettleFrames = 0;
};

class SdlBackend final : public Backend {
public:
    bool Start(bool video, std::string& error) override {
        const Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER | (video ? SDL_INIT_VIDEO : 0u);
        if (SDL_Init(systems) != 0) {
            error = std::string(video ? "SDL could not start video: " : "SDL could not start: ") + SDL_GetError();
            return false;
        }
        // Without a display SDL falls back to drawing nowhere (its offscreen or dummy driver): a
        // game that nobody can see. Only a run that asks for such a driver (SDL_VIDEODRIVER) gets one.
        const char* driver = video ? SDL_GetCurrentVideoDriver() : nullptr;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            error = std::string("no display was found (SDL could only draw offscreen); DISPLAY and WAYLAND_DISPLAY are not set");
            SDL_Quit();
            return false;
        }
        return true;
    }

    void Stop() override { SDL_Quit(); }

    std::unique_ptr<BackendWindow> OpenWindow(const std::string& title, const WindowPlacement& placement, bool vsync,
                                              std::string& error) override {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        const int x = placement.position ? placement.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        const int y = placement.position ? placement.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, placement.width, placement.height, flags);
        if (!window) {
            error = std::string("the window could not be opened: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(window, 180, 320);

        SDL_GLContext gl = SDL_GL_CreateContext(window);
        if (!gl) {
            error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
            SDL_DestroyWindow(window);
            return nullptr;
        }
        SDL_GL_MakeCurrent(window, gl);
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        KeepGlLibrariesLoaded();
        auto out = std::make_unique<SdlWindow>(window, gl);
        if (placement.position && !placement.fullscreen) out->PlaceInsideAt(*placement.position);
        return out;
    }

    void WaitForEvent(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }

    std::vector<ScreenRect> UsableDisplayAreas() const override {
        std::vector<ScreenRect> out;
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
        }
        return out;
    }

    bool PollEvent(BackendEvent& out) override {
        SDL_Event e;
        // Events with no engine counterpart are skipped within the same call, so false means the
        // queue is empty and not that one event was ignored.
        while (SDL_PollEvent(&e)) {
            if (Translate(e, out)) return true;
        }
        return false;
    }

    // Each mask covers the left and the right key, and either modifier is enough.
    bool gestureKeysHeld() const override { return (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0; }
    // Ticks with no fixed unit: divide a difference by counterFrequency() to get seconds.
    uint64_t counter() const override { return SDL_GetPerformanceCounter(); }
    uint64_t counterFrequency() const override { return SDL_GetPerformanceFrequency(); }

    std::vector<DeviceLocale> PreferredLocales() const override {
        std::vector<DeviceLocale> out;
        SDL_Locale* locales = SDL_GetPreferredLocales();
        if (!locales) return out;
        // The array ends at an entry with a null language. The country may be null as well and
        // becomes an empty string.
        for (const SDL_Locale* l = locales; l->language; ++l) out.push_back({l->language, l->country ? l->country : ""});
        SDL_free(locales);
        return out;
    }

    std::optional<std::string> PreferencePath(const std::string& organisation,
                                              const std::string& application) const override {
        // SDL creates the directory if it is missing and returns the path with a trailing
        // separator. The string is SDL's allocation, so it is copied and then freed.
        char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
        if (!path) return std::nullopt;
        std::string out = path;
        SDL_free(path);
        return out;
    }

    bool OpenUrl(const std::string& address) override { return SDL_OpenURL(address.c_str()) == 0; }
    bool SetClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
    std::string ClipboardText() const override {
        char* text = SDL_GetClipboardText();
        if (!text) return "";
        std::string out = text;
        SDL_free(text);
        return out;
    }
    std::string platformName() const override { return SDL_GetPlatform(); }
    bool ShowErrorBox(const std::string& title, const std::string& message) override {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
    }

    void SetTextEntry(bool on) override {
        // Asking SDL for the present state makes repeated calls with the same value harmless.
        if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

private:
    static int ScrollKeyOf(SDL_Keycode k) {
        switch (k) {
            case SDLK_UP: return static_cast<int>(ScrollKey::Up);
            case SDLK_DOWN: return static_cast<int>(ScrollKey::Down);
            case SDLK_LEFT: return static_cast<int>(ScrollKey::Left);
            case SDLK_RIGHT: return static_cast<int>(ScrollKey::Right);
            case SDLK_PAGEUP: return static_cast<int>(ScrollKey::PageUp);
            case SDLK_PAGEDOWN: return static_cast<int>(ScrollKey::PageDown);
            case SDLK_HOME: return static_cast<int>(ScrollKey::Home);
            case SDLK_END: return static_cast<int>(ScrollKey::End);
            default: return -1;
        }
    }
    static bool Translate(const SDL_Event& e, BackendEvent& out) {
        using T = BackendEvent::Type;
        auto set = [&out](T type, glm::vec2 position = glm::vec2(0.0f), int64_t finger = 0) {
            out = {type, position, finger};
            return true;
        };
        switch (e.type) {
            case SDL_QUIT: return set(T::Quit);
            // A touchscreen's first finger comes as the left button too (SDL_TOUCH_MOUSEID): it is
            // the game's pointer, as a phone's first finger is; every finger is also a touch.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                return set(e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                           {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            case SDL_MOUSEMOTION:
                return set(T::MouseMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
                // Natural scrolling reports the wheel the other way round.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                return set(T::Wheel, {sign * e.wheel.preciseX, sign * e.wheel.preciseY});
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                return set(e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERMOTION ? T::TouchMove : T::TouchUp,
                           {e.tfinger.x, e.tfinger.y}, static_cast<int64_t>(e.tfinger.fingerId));
            case SDL_KEYDOWN: {
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    return set(T::Back);
                const SDL_Keycode k = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (!e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))))
                    return set(T::ToggleFullscreen);
                if (const int scroll = ScrollKeyOf(k); scroll >= 0 && !alt) {
                    set(T::ScrollKey);
                    out.key = scroll;
                    return true;
                }
                if (k != SDLK_BACKSPACE && k != SDLK_RETURN && k != SDLK_KP_ENTER && k != SDLK_TAB) return false;
                set(T::EditKey);
                out.key = static_cast<int>(k == SDLK_BACKSPACE ? EditKey::Backspace : k == SDLK_TAB ? EditKey::Tab : EditKey::Enter);
                return true;
            }
            case SDL_TEXTINPUT:
                set(T::TextInput);
                out.text = e.text.text;
                return true;
            case SDL_DROPFILE: {
                // SDL hands over the path's text, which is ours to free.
                if (!e.drop.file) return false;
                set(T::FileDropped);
                out.text = e.drop.file;
                SDL_free(e.drop.file);
                return true;
            }
            case SDL_APP_WILLENTERBACKGROUND: return set(T::EnterBackground);
            case SDL_APP_DIDENTERFOREGROUND: return set(T::EnterForeground);
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) return set(T::Minimized);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) return set(T::Restored);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return set(T::Resized);
                if (e.window.event == SDL_WINDOWEVENT_MOVED) return set(T::Moved);
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN) return set(T::Hidden);
                if (e.window.event == SDL_WINDOWEVENT_SHOWN) return set(T::Shown);
                return false;
            default: return false;
        }
    }
};

}  // namespace

Backend& Backend::Get() {
    // Built on first use and shared by all callers. Its destruction does not shut SDL down; only
    // Stop does.
    static SdlBackend backend;
    return backend;
}

// The desktop has threads: long work runs on a thread of its own.
std::unique_ptr<Worker> Worker::Make() { return std::make_unique<ThreadWorker>(); }

}  // namespace engine
