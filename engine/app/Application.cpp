#include "engine/app/Application.h"

#include "engine/render/GlApi.h"

#include <cstdlib>
#include <filesystem>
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
    return "usage: shardlands [--headless] [--verbose] [--size WxH] [--data-dir DIR] [--script FILE|-]\n"
           "                  [--demo NAME | --preview MODEL | --edit-puzzle] [--lang Kr|En|...] [LINK]\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    std::string modeFlag;   // the flag that chose a mode other than the game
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
        // --demo, --preview and --edit-puzzle each choose what runs: only one of them at a time.
        auto chooseMode = [&]() {
            if (modeFlag.empty()) {
                modeFlag = a;
                return true;
            }
            error = modeFlag == a ? a + " is given twice" : modeFlag + " and " + a + " cannot be used together";
            return false;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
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
            std::error_code ec;
            if (o.scriptFile.empty()) {
                error = "--script needs a file of commands (or - for standard input)";
                return false;
            }
            if (o.scriptFile != "-" && std::filesystem::is_directory(o.scriptFile, ec)) {
                error = "--script needs a file of commands, and " + o.scriptFile + " is a folder";
                return false;
            }
        } else if (a == "--demo") {
            if (!chooseMode() || !value(v)) return false;
            o.mode = "demo:" + v;
        } else if (a == "--preview") {
            if (!chooseMode() || !value(v)) return false;
            o.mode = "preview";
            o.modeArgs = {v};
        } else if (a == "--edit-puzzle") {
            if (!chooseMode()) return false;
            o.mode = "edit-puzzle";
        } else if (a == "--help" || a == "-h") {
            error = "";
            return false;
        } else if (a == "--lang") {
            // The game's own option, passed on.
            if (!value(v)) return false;
            o.extra.push_back(a);
            o.extra.push_back(v);
        } else if (a.rfind("--lang=", 0) == 0) {
            o.extra.push_back(a);
        } else if (a.rfind("-", 0) == 0 && a != "-") {
            error = "unknown option " + a;
            return false;
        } else if (o.address.empty() && !a.empty()) {
            // What it holds is the game's to judge: it is only ever read, never opened or run.
            o.address = a;
        } else {
            error = "unexpected argument \"" + a + "\" (the game opens one link at a time)";
            return false;
        }
    }
    // Without a window and without a script nothing could ever end the run.
    if (o.headless && o.scriptFile.empty()) {
        error = "--headless needs --script FILE (or --script - to read commands from standard input)";
        return false;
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
    if (m_Window) {
        Gpu::SetAvailable(false);
        m_Window.reset();
    }
    AudioDevice::Main().Close();
    Backend::Get().Stop();
    if (g_App == this) g_App = nullptr;
}

Application& Application::Current() { return *g_App; }
bool Application::HasCurrent() { return g_App != nullptr; }

bool Application::Init(std::string& error) {
    if (!m_Options.dataDir.empty()) Paths::SetDataDir(m_Options.dataDir);
    Log::SetVerbose(m_Options.verbose);
    if (!Paths::Claim(error)) return false;
    // This run's log, beside the player's data; the console gets only warnings and errors.
    if (!Log::SetFile(Paths::DataDir() / "shardlands.log")) Log::Warning("the log file cannot be written in " + Paths::DataDir().string());
    Prefs::Reload();
    m_Width = m_Options.width ? m_Options.width : (m_Options.headless ? 1080 : 540);
    m_Height = m_Options.height ? m_Options.height : (m_Options.headless ? 1920 : 960);

    Backend& backend = Backend::Get();
    if (!backend.Start(!m_Options.headless, error)) return false;
    if (!m_Options.headless) {
        m_Window = backend.OpenWindow("Shardlands", m_Width, m_Height, m_Options.scriptFile.empty(), error);
        if (!m_Window) return false;
        Gpu::SetAvailable(true);
        const glm::ivec2 drawable = m_Window->drawableSize();
        m_Width = drawable.x;
        m_Height = drawable.y;
        m_Engine->script().SetScreenshotHandler(
            [this](const std::string& file) { return CapturePresentedFrameToPng(file, m_Width, m_Height); });
    }
    m_Engine->input().SetScreenSize(m_Width, m_Height);

    if (!m_Options.scriptFile.empty()) {
        std::unique_ptr<std::istream> in;
        if (m_Options.scriptFile == "-") {
            // a page has no standard input: its lines come from the page (ScriptDriver::FeedLine)
            if (backend.hasStandardInput()) in = std::make_unique<std::istream>(std::cin.rdbuf());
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
        m_Script = std::make_unique<ScriptDriver>(std::move(in), m_Options.scriptFile, true, !m_Options.headless,
                                                 m_Options.scriptFile == "-");
    }
    m_LastCounter = backend.counter();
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
    if (m_Window) m_Window->SetTitle(title);
}

void Application::Quit(int code) {
    m_Quit = true;
    m_ExitCode = code;
}

void Application::DropFile(const std::filesystem::path& file) {
    if (m_FileDropHandler) m_FileDropHandler(file);
    else Log::Info("a file was dropped on the window and nothing takes it: " + file.filename().string());
}

void Application::PumpEvents() {
    Input& in = m_Engine->input();
    // With Ctrl or Shift held the mouse makes a two-finger gesture instead of being the finger.
    Backend& backend = Backend::Get();
    const bool mouseIsFinger = !backend.gestureKeysHeld() && !m_Gestures.active();
    const auto flip = [this](glm::vec2 p) { return glm::vec2(p.x, static_cast<float>(m_Height) - p.y); };
    using T = BackendEvent::Type;
    BackendEvent e;
    while (backend.PollEvent(e)) {
        switch (e.type) {
            case T::Quit: Quit(0); break;
            case T::MouseDown:
                if (mouseIsFinger) in.PointerDown(flip(e.position));
                break;
            case T::MouseUp:
                if (in.GetPointer()) in.PointerUp(flip(e.position));
                break;
            case T::MouseMove: in.PointerMove(flip(e.position)); break;
            case T::TouchDown:
            case T::TouchMove:
            case T::TouchUp: {
                glm::vec2 p{e.position.x * static_cast<float>(m_Width), (1.0f - e.position.y) * static_cast<float>(m_Height)};
                int id = static_cast<int>(e.finger);
                if (e.type == T::TouchDown) in.TouchDown(id, p);
                else if (e.type == T::TouchMove) in.TouchMove(id, p);
                else in.TouchUp(id, p);
                break;
            }
            case T::Back: in.PressBack(); break;
            case T::TextInput: in.TypeText(e.text); break;
            case T::FileDropped: DropFile(std::filesystem::path(e.text)); break;
            case T::EditKey: in.PressEditKey(static_cast<EditKey>(e.key)); break;
            case T::EnterBackground: m_Engine->SetApplicationPaused(true); break;
            case T::EnterForeground: m_Engine->SetApplicationPaused(false); break;
            case T::Minimized: m_Engine->SetApplicationPaused(true); break;
            case T::Restored:
                if (m_Engine->applicationPaused()) m_Engine->SetApplicationPaused(false);
                break;
            case T::Resized:
                if (m_Window) {
                    const glm::ivec2 drawable = m_Window->drawableSize();
                    m_Width = drawable.x;
                    m_Height = drawable.y;
                    in.SetScreenSize(m_Width, m_Height);
                }
                break;
        }
    }
    if (m_Window) {
        backend.SetTextEntry(in.textEntryWanted());
        const PointerState mouse = m_Window->pointer();
        m_Gestures.Update(in, flip(mouse.position), mouse.leftButton, mouse.ctrl, mouse.shift,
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
        const Backend& backend = Backend::Get();
        uint64_t now = backend.counter();
        dt = static_cast<double>(now - m_LastCounter) / static_cast<double>(backend.counterFrequency());
        m_LastCounter = now;
    }
    if (m_Window) {
        glViewport(0, 0, m_Width, m_Height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_Engine->Step(dt);
    if (m_Window) {
        m_Engine->Present();
        m_Window->Swap();
    }
    return !m_Quit;
}

int Application::StartMode() {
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
    return 0;
}

int Application::Run() {
    if (int failed = StartMode()) return failed;
    while (RunOneFrame()) {
    }
    return m_ExitCode;
}

int Application::RunToEnd(std::unique_ptr<Application> app, std::function<void(int)> finished) {
    if (int failed = app->StartMode()) {
        app.reset();
        finished(failed);
        return failed;
    }
    // Shared by the two calls: the frames use the application, the end lets it go.
    auto shared = std::make_shared<std::unique_ptr<Application>>(std::move(app));
    auto code = std::make_shared<int>(0);
    Backend::Get().RunFrames([shared] { return (*shared)->RunOneFrame(); },
                             [shared, code, finished = std::move(finished)] {
                                 *code = (*shared)->m_ExitCode;
                                 shared->reset();
                                 finished(*code);
                             });
    return *code;
}

}  // namespace engine
