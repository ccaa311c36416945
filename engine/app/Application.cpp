#include "engine/app/Application.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/app/AppModes.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Prefs.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
Application* g_App = nullptr;
constexpr double kFixedStep = 1.0 / 60.0;

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
}  // namespace

std::string AppUsage() {
    return "usage: shardlands [--headless] [--size WxH] [--data-dir DIR] [--script FILE|-]\n"
           "                  [--demo NAME | --preview MODEL | --edit-puzzle] [--lang Kr|En|...]\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size takes WIDTHxHEIGHT, for example 1080x1920";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                error = "--data-dir needs the path of a folder";
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (a == "--demo") {
            if (!value(v)) return false;
            o.mode = "demo:" + v;
        } else if (a == "--preview") {
            if (!value(v)) return false;
            o.mode = "preview";
            o.modeArgs = {v};
        } else if (a == "--edit-puzzle") {
            o.mode = "edit-puzzle";
        } else if (a == "--help" || a == "-h") {
            error = "";
            return false;
        } else {
            o.extra.push_back(a);  // the game's own options (--lang, ...), passed on
            if (a == "--lang") {
                if (!value(v)) return false;
                o.extra.push_back(v);
            }
        }
    }
    return true;
}

Application::Application(AppOptions options) : m_Options(std::move(options)), m_Engine(std::make_unique<Engine>()) {
    g_App = this;
}

Application::~Application() {
    m_Script.reset();
    m_Engine.reset();  // scenes go while GL still exists
    m_Render.reset();
    if (m_Gl) {
        Gpu::SetAvailable(false);
        SDL_GL_DeleteContext(m_Gl);
    }
    if (m_Window) SDL_DestroyWindow(m_Window);
    AudioDevice::Main().Close();
    SDL_Quit();
    if (g_App == this) g_App = nullptr;
}

Application& Application::Current() { return *g_App; }
bool Application::HasCurrent() { return g_App != nullptr; }

bool Application::Init(std::string& error) {
    if (!m_Options.dataDir.empty()) Paths::SetDataDir(m_Options.dataDir);
    if (!Paths::Claim(error)) return false;
    Prefs::Reload();
    m_Width = m_Options.width ? m_Options.width : (m_Options.headless ? 1080 : 540);
    m_Height = m_Options.height ? m_Options.height : (m_Options.headless ? 1920 : 960);

    if (m_Options.headless) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL could not start video: ") + SDL_GetError();
            return false;
        }
        m_SdlVideo = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        m_Window = SDL_CreateWindow("Shardlands", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_Width, m_Height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_Window) {
            error = std::string("the window could not be opened: ") + SDL_GetError();
            return false;
        }
        m_Gl = SDL_GL_CreateContext(m_Window);
        if (!m_Gl) {
            error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(m_Window, m_Gl);
        Gpu::SetAvailable(true);
        SDL_GL_SetSwapInterval(m_Options.scriptFile.empty() ? 1 : 0);
        SDL_GL_GetDrawableSize(m_Window, &m_Width, &m_Height);
        m_Engine->script().SetScreenshotHandler([](const std::string& file) { return CaptureFrameToPng(file); });
    }
    m_Engine->input().SetScreenSize(m_Width, m_Height);

    if (!m_Options.scriptFile.empty()) {
        std::unique_ptr<std::istream> in;
        if (m_Options.scriptFile == "-") {
            in = std::make_unique<std::istream>(std::cin.rdbuf());
        } else {
            auto f = std::make_unique<std::ifstream>(m_Options.scriptFile);
            if (!*f) {
                error = "cannot read the script " + m_Options.scriptFile;
                return false;
            }
            in = std::move(f);
        }
        // A script runs in game time: fixed 1/60 s steps in a window too, so a scripted run (and its
        // screenshots) is the same however fast the machine draws.
        m_Script = std::make_unique<ScriptDriver>(std::move(in), m_Options.scriptFile, true, !m_Options.headless);
    }
    m_LastCounter = SDL_GetPerformanceCounter();
    return true;
}

RenderSystem& Application::render() {
    if (!m_Render) {
        m_Render = std::make_unique<RenderSystem>();
        m_Engine->AddHook(FramePhase::Render, [this] { m_Render->RenderFrame(m_Width, m_Height); });
    }
    return *m_Render;
}

void Application::SetTitle(const std::string& title) {
    if (m_Window) SDL_SetWindowTitle(m_Window, title.c_str());
}

void Application::Quit(int code) {
    m_Quit = true;
    m_ExitCode = code;
}

void Application::PumpEvents() {
    Input& in = m_Engine->input();
    // With Ctrl or Shift held the mouse makes a two-finger gesture instead of being the finger.
    const bool gestureKeys = (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0;
    const bool mouseIsFinger = !gestureKeys && !m_Gestures.active();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Quit(0); break;
            case SDL_MOUSEBUTTONDOWN:
                if (mouseIsFinger && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.PointerDown({static_cast<float>(e.button.x), static_cast<float>(m_Height - e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && in.GetPointer())
                    in.PointerUp({static_cast<float>(e.button.x), static_cast<float>(m_Height - e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    in.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(m_Height - e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                glm::vec2 p{e.tfinger.x * static_cast<float>(m_Width), (1.0f - e.tfinger.y) * static_cast<float>(m_Height)};
                int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) in.TouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) in.TouchMove(id, p);
                else in.TouchUp(id, p);
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) in.PressBack();
                break;
            case SDL_APP_WILLENTERBACKGROUND: m_Engine->SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: m_Engine->SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) m_Engine->SetApplicationPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED && m_Engine->applicationPaused())
                    m_Engine->SetApplicationPaused(false);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_Window) {
                    SDL_GL_GetDrawableSize(m_Window, &m_Width, &m_Height);
                    in.SetScreenSize(m_Width, m_Height);
                }
                break;
            default: break;
        }
    }
    if (m_Window) {
        int mx = 0, my = 0;
        const Uint32 buttons = SDL_GetMouseState(&mx, &my);
        const SDL_Keymod mods = SDL_GetModState();
        m_Gestures.Update(in, {static_cast<float>(mx), static_cast<float>(m_Height - my)}, (buttons & SDL_BUTTON_LMASK) != 0,
                          (mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0,
                          {static_cast<float>(m_Width), static_cast<float>(m_Height)});
    }
}

bool Application::RunOneFrame() {
    if (m_Quit) return false;
    m_Engine->input().BeginFrame();
    PumpEvents();
    if (m_Script) {
        auto tick = m_Script->BeforeFrame(*m_Engine);
        if (tick == ScriptDriver::Tick::Failed) {
            std::cerr << m_Script->failure() << "\n";
            Quit(m_Script->exitCode());
            return false;
        }
        if (tick == ScriptDriver::Tick::Finished) {
            Quit(0);
            return false;
        }
    }
    if (m_Quit) return false;
    double dt = kFixedStep;
    if (!m_Options.headless && !m_Script) {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - m_LastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
        m_LastCounter = now;
    }
    if (m_Gl) {
        glViewport(0, 0, m_Width, m_Height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_Engine->Step(dt);
    if (m_Window) SDL_GL_SwapWindow(m_Window);
    return !m_Quit;
}

int Application::Run() {
    const AppModes::Start* start = AppModes::Find(m_Options.mode);
    if (!start) {
        std::string known;
        for (auto& n : AppModes::Names()) known += " " + n;
        std::cerr << "shardlands: no mode '" << m_Options.mode << "' (known:" << known << ")\n";
        return 2;
    }
    if (!(*start)(*this, m_Options.modeArgs)) {
        std::cerr << "shardlands: '" << m_Options.mode << "' could not start\n";
        for (auto& l : Log::ErrorLines()) std::cerr << "  " << l << "\n";
        return 1;
    }
    while (RunOneFrame()) {
    }
    return m_ExitCode;
}

}  // namespace engine
