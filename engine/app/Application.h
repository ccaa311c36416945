#pragma once
// The desktop shell: a portrait window with an OpenGL 3.3 core context (or none, headless), made by
// the platform backend (engine/backend),
// the frame loop, and the mapping of desktop input to the phone's: the left mouse button is the
// finger, touches stay touches, Escape (and the Android back button) is the back key; screen
// points are pixels from the bottom-left. Headless runs fixed 1/60 s steps as fast as it can.
// One Application lives for the run; it owns the Engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/InstanceDoor.h"
#include "engine/app/WindowFit.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/ui/DesktopGestures.h"

namespace engine {

class ScriptDriver;
class RenderSystem;

struct AppOptions {
    bool showHelp = false;          // --help: the usage on standard output, nothing runs
    bool showVersion = false;       // --version: the version on standard output, nothing runs
    bool headless = false;
    bool fullscreen = false;        // start fullscreen (the window remembers it too)
    bool verbose = false;           // ordinary log lines on the console too (they always go to the log file)
    int width = 0, height = 0;      // 0: 1080 x 1920 headless, 540 x 960 for a script in a window, else fitted to the screen
    std::string dataDir;            // all persistent data, preferences and caches
    std::string scriptFile;         // "-" reads standard input
    std::string mode = "game";      // "game", "demo:ui", "preview", ...
    std::vector<std::string> modeArgs;
    std::vector<std::string> extra; // every other argument, for the game (--lang Kr, ...)
    std::string address;            // the one plain argument: a web address for the game to open (a puzzle's link)
};

// Parses the command line ("--name value" or "--name=value"); on a bad argument returns false with
// a message in `error`. With --help or --version it checks every argument but asks for nothing more.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
std::string AppUsage();             // every option with a line on what it does, for --help

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();

    static Application& Current();
    static bool HasCurrent();

    // Why Init failed, for the message the player sees.
    enum class StartFailure { None, DataFolder, SecondGame, NoDisplay, NoOpenGl, Other };
    bool Init(std::string& error);      // window, GL context, data folder, resources
    StartFailure startFailure() const { return m_StartFailure; }
    int Run();                          // the frame loop; returns the exit code
    // Starts the chosen mode and hands the frames to the backend's loop: `app` lives until the
    // game ends, then goes, and `finished` gets the exit code. Returns at once in a browser (0,
    // unless the mode could not start), at the end of the game on the desktop (its exit code).
    // `loopEnded`, when given, hears the exit code as soon as the last frame has run, before
    // anything is torn down.
    static int RunToEnd(std::unique_ptr<Application> app, std::function<void(int)> finished,
                        std::function<void(int)> loopEnded = nullptr);
    void Quit(int code = 0);
    // Who takes a file dropped on the window (the path only: the application opens nothing itself).
    // Without one, a drop is logged and ignored.
    using FileDropHandler = std::function<void(const std::filesystem::path&)>;
    void SetFileDropHandler(FileDropHandler handler) { m_FileDropHandler = std::move(handler); }
    void DropFile(const std::filesystem::path& file);   // as if the file had been dropped on the window

    Engine& engine() { return *m_Engine; }
    const AppOptions& options() const { return m_Options; }
    bool headless() const { return m_Options.headless; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    bool hasGlContext() const { return m_Window != nullptr; }  // a window with a current GL context
    void SetTitle(const std::string& title);
    // The shell's render system, drawn every frame once asked for (modes that draw ask for it;
    // headless it walks and lays out without touching a GPU).
    RenderSystem& render();
    bool RunOneFrame();                 // events, script, one engine step, swap; false once quitting
    int StartMode();                    // the chosen mode's start; 0, or the exit code when it cannot start
    // The game's picture in the window (drawable pixels from the bottom-left): the largest
    // rectangle of the game's shape, with bars beside it when the window has another shape.
    GameViewport viewport() const { return m_View; }
    bool backgrounded() const { return m_Backgrounded; }   // minimised, hidden or sent to the background

private:
    AppOptions m_Options;
    std::unique_ptr<Engine> m_Engine;
    std::unique_ptr<ScriptDriver> m_Script;
    std::unique_ptr<RenderSystem> m_Render;
    std::unique_ptr<BackendWindow> m_Window;   // with its GL context; none headless
    int m_Width = 1080, m_Height = 1920;
    bool m_Quit = false;
    FileDropHandler m_FileDropHandler;
    int m_ExitCode = 0;
    uint64_t m_LastCounter = 0;
    DesktopGestures m_Gestures;  // Ctrl-drag pinches, Shift-drag twists
    float m_Aspect = 9.0f / 16.0f;       // the game's shape, width / height, kept at any window size
    GameViewport m_View;                 // where the game draws in the window
    glm::ivec2 m_Drawable{0};
    bool m_RememberWindow = false;       // the window's frame is kept for the next run (a player's start)
    std::optional<ScreenRect> m_WindowedFrame;   // the frame before fullscreen, kept if the game ends in fullscreen
    bool m_Backgrounded = false;
    StartFailure m_StartFailure = StartFailure::None;
    unsigned m_Fbo = 0, m_ColorBuffer = 0, m_DepthBuffer = 0;   // the game's picture when letterboxed
    int m_FboWidth = 0, m_FboHeight = 0;
    InstanceDoor m_Door;                 // a second game on the same folder asks this one to show its window

    void PumpEvents();
    void AnswerOtherGames();             // "raise": the window comes to the front
    void UpdateViewport();
    void SetBackgrounded(bool on);       // the phone's pause and resume steps; the sound goes quiet meanwhile
    void ToggleFullscreen();
    void SetWindowIcon();
    void RememberWindow();
    glm::vec2 WindowToGame(glm::vec2 windowPoint) const;   // pointer positions: game pixels from the bottom-left
    bool BindGameFramebuffer();          // true when the game draws offscreen (letterboxed)
    void PresentLetterboxed();
    void ReleaseFramebuffer();
};

}  // namespace engine
