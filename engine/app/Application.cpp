#include "engine/app/Application.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/app/AppModes.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSystem.h"

#include <stb_image.h>

namespace engine {
namespace {
Application* g_App = nullptr;
constexpr double kFixedStep = 1.0 / 60.0;

// Accepts exactly WIDTHxHEIGHT with both sides from 64 to 8192, and writes w and h only on
// success. For "540x960" the x is at index 3, so the first number must end there and the second at
// the end of the string. A missing number parses as 0 and falls to the lower limit, so "x960" and
// "540x" are refused.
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

namespace {
// One option of the command line: its name, the name of its value (empty: it takes none), and the
// line --help prints for it. The value comes as the next argument or after "=" (--size=540x960).
struct OptionSpec {
    const char* name;
    const char* value;
    const char* help;
};
constexpr OptionSpec kOptions[] = {
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the version and exit"},
    {"--lang", "LANG", "play in that language: Kr En Jp Cn Tw Vn Th Ru Id It Pt Tr Hi De My Es Fr"},
    {"--size", "WxH", "open the window at that size in pixels (default: the largest 9:16 that fits)"},
    {"--fullscreen", "", "start in fullscreen (F11 or Alt+Enter switches)"},
    {"--data-dir", "DIR", "keep saves, settings, caches and the log in DIR instead of the usual folders"},
    {"--verbose", "", "print every log line on the console, not only warnings and errors"},
    {"--script", "FILE", "run the commands of FILE (- reads standard input), as the tests do"},
    {"--headless", "", "run without a window (needs --script)"},
    {"--demo", "NAME", "show a demonstration instead of the game (ui: the interface toolkit)"},
    {"--preview", "MODEL", "show one picture model (for example Model2D/fox) instead of the game"},
    {"--edit-puzzle", "", "start the puzzle editor instead of the game"},
};
}  // namespace

std::string AppUsage() {
    std::string out = "usage: shardlands [OPTION...] [LINK]\n"
                      "Shardlands, a low-poly rotation puzzle: turn the scattered shards until the picture lines up.\n\n"
                      "Options (a value may also follow an '=', as in --size=540x960):\n";
    for (const OptionSpec& o : kOptions) {
        std::string left = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
        if (left.size() < 22) left.resize(22, ' ');
        else left += "  ";
        out += left + o.help + "\n";
    }
    out += "  LINK                a puzzle's link (a shardlands: or web address) to play after the start screen\n";
    out += "\nKeys: Escape is the back key, F11 or Alt+Enter switches fullscreen; the mouse is the finger\n"
           "(Ctrl-drag pinches, Shift-drag twists).\n";
    return out;
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    std::string modeFlag;   // the flag that chose a mode other than the game
    std::vector<std::string> given;   // the options that take one value each, as they came
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--name=value" is "--name value".
        std::string a = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            a = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : kOptions)
            if (a == candidate.name) spec = &candidate;
        if (a == "-h") spec = &kOptions[0];
        if (!spec && arg.rfind("-", 0) == 0 && arg != "-") {
            error = "unknown option " + a;
            return false;
        }
        if (!spec) {
            if (o.address.empty() && !arg.empty()) {
                // What it holds is the game's to judge: it is only ever read, never opened or run.
                o.address = arg;
                continue;
            }
            error = "unexpected argument \"" + arg + "\" (the game opens one link at a time)";
            return false;
        }
        a = spec->name;   // -h is --help
        // An option that names one thing (a folder, a script, a size, a language) given twice
        // would silently lose one of them.
        for (const char* once : {"--data-dir", "--script", "--size", "--lang"}) {
            if (a != once) continue;
            if (std::find(given.begin(), given.end(), a) != given.end()) {
                error = a + " is given twice";
                return false;
            }
            given.push_back(a);
        }
        std::string v;
        if (*spec->value) {
            if (inlineValue) v = *inlineValue;
            else if (i + 1 < argc) v = argv[++i];
            else {
                error = a + " needs a value";
                return false;
            }
        } else if (inlineValue) {
            error = a + " takes no value";
            return false;
        }
        // --demo, --preview and --edit-puzzle each choose what runs: only one of them at a time.
        auto chooseMode = [&]() {
            if (modeFlag.empty()) {
                modeFlag = a;
                return true;
            }
            error = modeFlag == a ? a + " is given twice" : modeFlag + " and " + a + " cannot be used together";
            return false;
        };
        if (a == "--help") o.showHelp = true;
        else if (a == "--version") o.showVersion = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--size") {
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size takes WIDTHxHEIGHT, for example 1080x1920";
                return false;
            }
        } else if (a == "--data-dir") {
            o.dataDir = v;
            if (o.dataDir.empty()) {
                error = "--data-dir needs the path of a folder";
                return false;
            }
        } else if (a == "--script") {
            o.scriptFile = v;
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
            if (!chooseMode()) return false;
            o.mode = "demo:" + v;
        } else if (a == "--preview") {
            if (!chooseMode()) return false;
            o.mode = "preview";
            o.modeArgs = {v};
        } else if (a == "--edit-puzzle") {
            if (!chooseMode()) return false;
            o.mode = "edit-puzzle";
        } else if (a == "--lang") {
            // The game's own option, passed on in one form.
            o.extra.push_back(a);
            o.extra.push_back(v);
        }
    }
    // Help and version need nothing else to be right.
    if (o.showHelp || o.showVersion) return true;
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
    RememberWindow();
    m_Script.reset();
    m_Engine.reset();  // scenes go while GL still exists
    m_Render.reset();
    ReleaseFramebuffer();
    if (m_Window) {
        Gpu::SetAvailable(false);
        m_Window.reset();
    }
    AudioDevice::Main().Close();
    Backend::Get().Stop();
    if (g_App == this) g_App = nullptr;
}

// Needs a living Application; ask HasCurrent first where there may be none.
Application& Application::Current() { return *g_App; }
bool Application::HasCurrent() { return g_App != nullptr; }

bool Application::Init(std::string& error) {
    if (!m_Options.dataDir.empty()) Paths::SetDataDir(m_Options.dataDir);
    Log::SetVerbose(m_Options.verbose);
    if (!Paths::Claim(error)) {
        m_StartFailure = Paths::ClaimRefusedByLock() ? StartFailure::SecondGame : StartFailure::DataFolder;
        return false;
    }
    // This run's log, beside the player's data; the console gets only warnings and errors.
    if (!Log::SetFile(Paths::LogFile())) Log::Warning("the log file cannot be written: " + Paths::LogFile().string());
    Prefs::Reload();
    m_Width = m_Options.width ? m_Options.width : (m_Options.headless ? 1080 : 540);
    m_Height = m_Options.height ? m_Options.height : (m_Options.headless ? 1920 : 960);
    if (m_Options.width && m_Options.height) m_Aspect = static_cast<float>(m_Options.width) / static_cast<float>(m_Options.height);

    Backend& backend = Backend::Get();
    if (!backend.Start(!m_Options.headless, error)) {
        m_StartFailure = m_Options.headless ? StartFailure::Other : StartFailure::NoDisplay;
        return false;
    }
    if (!m_Options.headless) {
        // A player's start (no size asked for, no script) fits the window to the screen and puts
        // it back where it was last time; a script gets the same window every run.
        WindowPlacement placement{m_Width, m_Height, std::nullopt, m_Options.fullscreen};
        m_RememberWindow = !m_Options.width && m_Options.scriptFile.empty();
        if (m_RememberWindow) {
            placement = WindowFit::Choose(backend.UsableDisplayAreas(), WindowFit::ParseFrame(Prefs::GetString("window.frame")),
                                          Prefs::GetInt("window.fullscreen") != 0 || m_Options.fullscreen, m_Aspect);
        }
        m_Window = backend.OpenWindow("Shardlands", placement, m_Options.scriptFile.empty(), error);
        if (!m_Window) {
            m_StartFailure = error.rfind("OpenGL", 0) == 0 ? StartFailure::NoOpenGl : StartFailure::NoDisplay;
            return false;
        }
        Gpu::SetAvailable(true);
        if (!m_Window->fullscreen()) m_WindowedFrame = m_Window->frame();
        // A second game started on this folder finds this one's window instead of an error.
        if (std::string doorError; !m_Door.Open(Paths::DataDir(), doorError))
            Log::Info("a second game on this data folder cannot bring this window forward: " + doorError);
        SetWindowIcon();
        UpdateViewport();
        // The frame as it is shown: the whole window, bars included when the game is letterboxed.
        m_Engine->script().SetScreenshotHandler(
            [this](const std::string& file) { return CapturePresentedFrameToPng(file, m_Drawable.x, m_Drawable.y); });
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
    // The hook is added together with the system, so repeated calls do not draw the frame twice.
    // It reads the size each time it runs and so follows a resize.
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
    // Nothing stops here: a frame already in its engine step finishes it, and RunOneFrame then
    // returns false. If Quit is called again, the later code wins.
    m_Quit = true;
    m_ExitCode = code;
}

void Application::DropFile(const std::filesystem::path& file) {
    if (m_FileDropHandler) m_FileDropHandler(file);
    else Log::Info("a file was dropped on the window and nothing takes it: " + file.filename().string());
}

void Application::AnswerOtherGames() {
    if (!m_Door.open()) return;
    m_Door.Serve([this](const std::string& request) -> std::string {
        if (request != "raise" || !m_Window) return "unknown";
        Log::Info("another game was started on this data folder: this window comes to the front instead");
        m_Window->Raise();
        return "raised";
    });
}

void Application::PumpEvents() {
    AnswerOtherGames();
    Input& in = m_Engine->input();
    // With Ctrl or Shift held the mouse makes a two-finger gesture instead of being the finger.
    Backend& backend = Backend::Get();
    const bool mouseIsFinger = !backend.gestureKeysHeld() && !m_Gestures.active();
    const auto flip = [this](glm::vec2 p) { return WindowToGame(p); };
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
                const glm::vec2 size = m_Window ? glm::vec2(m_Window->windowSize()) : glm::vec2(m_Width, m_Height);
                const glm::vec2 p = WindowToGame(e.position * size);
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
            case T::Wheel: in.Scroll(e.position); break;
            case T::ScrollKey: in.PressScrollKey(static_cast<ScrollKey>(e.key)); break;
            case T::EnterBackground:
            case T::Minimized:
            case T::Hidden: SetBackgrounded(true); break;
            case T::EnterForeground:
            case T::Restored:
            case T::Shown: SetBackgrounded(false); break;
            case T::ToggleFullscreen: ToggleFullscreen(); break;
            case T::Moved: break;   // the frame is read when the game ends
            case T::Resized: UpdateViewport(); break;
        }
    }
    if (m_Window) {
        m_Window->Settle();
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
    bool letterboxed = false;
    if (m_Window) {
        letterboxed = BindGameFramebuffer();
        glViewport(0, 0, m_Width, m_Height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_Engine->Step(dt);
    if (m_Window) {
        if (letterboxed) PresentLetterboxed();
        m_Engine->Present();
        m_Window->Swap();
    }
    // In the background nothing moves: wait for the window to come back instead of drawing.
    if (m_Backgrounded && m_Window && !m_Script) {
        Backend::Get().WaitForEvent(200);
        m_LastCounter = Backend::Get().counter();
    }
    return !m_Quit;
}

void Application::UpdateViewport() {
    if (!m_Window) return;
    m_Drawable = m_Window->drawableSize();
    m_View = WindowFit::Letterbox(m_Drawable.x, m_Drawable.y, m_Aspect);
    m_Width = m_View.width;
    m_Height = m_View.height;
    m_Engine->input().SetScreenSize(m_Width, m_Height);
}

glm::vec2 Application::WindowToGame(glm::vec2 p) const {
    if (!m_Window) return {p.x, static_cast<float>(m_Height) - p.y};
    const glm::vec2 window = glm::max(glm::vec2(m_Window->windowSize()), glm::vec2(1.0f));
    const glm::vec2 pixels = p * glm::vec2(m_Drawable) / window;   // drawable pixels from the top-left
    return {pixels.x - static_cast<float>(m_View.x), static_cast<float>(m_Drawable.y) - pixels.y - static_cast<float>(m_View.y)};
}

void Application::SetBackgrounded(bool on) {
    if (on == m_Backgrounded) return;
    m_Backgrounded = on;
    Log::Info(on ? "the window went to the background: the game pauses" : "the window is back: the game resumes");
    AudioDevice::Main().SetMuted(on);
    m_Engine->SetApplicationPaused(on);
}

void Application::ToggleFullscreen() {
    if (!m_Window) return;
    // The frame to come back to next time, if the game ends in fullscreen.
    if (!m_Window->fullscreen()) m_WindowedFrame = m_Window->frame();
    m_Window->SetFullscreen(!m_Window->fullscreen());
    UpdateViewport();
}

void Application::RememberWindow() {
    if (!m_Window || !m_RememberWindow) return;
    const bool fullscreen = m_Window->fullscreen();
    const std::optional<ScreenRect> frame = fullscreen ? m_WindowedFrame : std::optional<ScreenRect>(m_Window->frame());
    if (frame) Prefs::SetString("window.frame", WindowFit::FormatFrame(*frame));
    Prefs::SetInt("window.fullscreen", fullscreen ? 1 : 0);
}

void Application::SetWindowIcon() {
    const auto file = Resources::Main().Find("CrossApp/shardlands", {".png"});
    if (!file) return;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file->string().c_str(), &w, &h, &channels, 4);
    if (!pixels) return;
    m_Window->SetIcon(w, h, pixels);
    stbi_image_free(pixels);
}

bool Application::BindGameFramebuffer() {
    if (m_View.width == m_Drawable.x && m_View.height == m_Drawable.y) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!m_Fbo || m_FboWidth != m_Width || m_FboHeight != m_Height) {
        ReleaseFramebuffer();
        glGenFramebuffers(1, &m_Fbo);
        glGenRenderbuffers(1, &m_ColorBuffer);
        glGenRenderbuffers(1, &m_DepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_Width, m_Height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Width, m_Height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
        m_FboWidth = m_Width;
        m_FboHeight = m_Height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    return true;
}

void Application::PresentLetterboxed() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Drawable.x, m_Drawable.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.07f, 0.09f, 0.16f, 1.0f);   // the bars: the night blue of the game's backdrops
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, m_Width, m_Height, m_View.x, m_View.y, m_View.x + m_Width, m_View.y + m_Height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Application::ReleaseFramebuffer() {
    if (!m_Fbo) return;
    glDeleteFramebuffers(1, &m_Fbo);
    glDeleteRenderbuffers(1, &m_ColorBuffer);
    glDeleteRenderbuffers(1, &m_DepthBuffer);
    m_Fbo = m_ColorBuffer = m_DepthBuffer = 0;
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

int Application::RunToEnd(std::unique_ptr<Application> app, std::function<void(int)> finished,
                          std::function<void(int)> loopEnded) {
    if (int failed = app->StartMode()) {
        app.reset();
        finished(failed);
        return failed;
    }
    // Shared by the two calls: the frames use the application, the end lets it go.
    auto shared = std::make_shared<std::unique_ptr<Application>>(std::move(app));
    auto code = std::make_shared<int>(0);
    Backend::Get().RunFrames([shared] { return (*shared)->RunOneFrame(); },
                             [shared, code, finished = std::move(finished), loopEnded = std::move(loopEnded)] {
                                 *code = (*shared)->m_ExitCode;
                                 if (loopEnded) loopEnded(*code);
                                 shared->reset();
                                 finished(*code);
                             });
    return *code;
}

}  // namespace engine
