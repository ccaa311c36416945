#pragma once
// The platform backend: everything the engine needs from the operating system's media layer —
// the window with its GL context, its events, the clock, the preferred locales, the preference
// folder, opening a web address, the clipboard — behind one small interface. The desktop build
// uses SDL2 (engine/backend/sdl/, the only code that includes SDL's headers); a GLFW/WebGL build
// adds a second folder that implements the same interface and is chosen in engine/CMakeLists.txt.
//
// The audio device, clips and sources (engine/audio) and font faces (engine/render/Font.h) keep
// their headers in the engine; their implementation files are the backend's too (SDL2_mixer and
// SDL2_ttf live in engine/backend/sdl/), so a second backend brings its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One thing that happened in the window since the last poll. Positions are window pixels from the
// top-left corner; touches are 0..1 of the window from the top-left.
struct BackendEvent {
    enum class Type {
        Quit,
        MouseDown, MouseUp, MouseMove,       // the left button, or a touchscreen's first finger (as on a phone)
        TouchDown, TouchMove, TouchUp,
        Back,                                // Escape, or the phone's back button
        EnterBackground, EnterForeground,    // the phone's application left or came back
        Minimized, Restored,
        Hidden, Shown,                       // the window was hidden (another workspace, ...) or shown again
        Resized,                             // drawableSize() has the new size
        Moved,                               // the window's place on the desktop changed
        ToggleFullscreen,                    // F11, or Alt+Enter
        TextInput,                           // `text` was typed (UTF-8)
        EditKey,                             // `key` was pressed (Backspace, Enter, Tab; repeats too)
        FileDropped,                         // a file was dropped on the window: its path in `text` (UTF-8)
        Wheel,                               // the mouse wheel turned: notches in `position` (y > 0 up, x > 0 right)
        ScrollKey,                           // `key` (an engine::ScrollKey) was pressed: arrows, Page Up/Down, Home, End
    };
    Type type = Type::Quit;
    glm::vec2 position{0.0f};
    int64_t finger = 0;
    std::string text;
    int key = 0;                             // an engine::EditKey or engine::ScrollKey
};

// The mouse and the gesture keys now (the desktop's stand-ins for a second finger).
struct PointerState {
    glm::vec2 position{0.0f};  // window pixels from the top-left
    bool leftButton = false;
    bool ctrl = false;
    bool shift = false;
};

// A rectangle of the desktop in screen units (a display's usable area, a window's frame).
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where and how the game's window opens.
struct WindowPlacement {
    int width = 540, height = 960;           // the inner size in screen units
    std::optional<glm::ivec2> position;      // the inner top-left on the desktop; none: centred
    bool fullscreen = false;                 // the whole display, at the desktop's resolution
};

struct DeviceLocale {
    std::string language;  // "en", "ko", "zh", ...
    std::string country;   // "US", "KR", "TW", ... or empty
};

// The game's window: a portrait window with an OpenGL 3.3 core context, current while it lives.
class BackendWindow {
public:
    virtual ~BackendWindow() = default;
    virtual glm::ivec2 drawableSize() const = 0;            // pixels of the GL drawable
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Swap() = 0;                                // presents the back buffer
    virtual PointerState pointer() const = 0;
    // The desktop's window manners; a platform without them (a page, a phone) keeps the defaults.
    virtual glm::ivec2 windowSize() const { return drawableSize(); }  // the inner size in screen units (pointer positions use them)
    virtual ScreenRect frame() const { return {0, 0, drawableSize().x, drawableSize().y}; }  // the inner rectangle on the desktop
    virtual bool fullscreen() const { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    virtual void Raise() {}                                 // shown, restored if minimised, and brought to the front
    virtual void Settle() {}                                // each frame: finishes placing a new window once it is framed
    // The icon the desktop shows for the window: `rgba` is width x height pixels, 4 bytes each, top row first.
    virtual void SetIcon(int /*width*/, int /*height*/, const unsigned char* /*rgba*/) {}
};

class Backend {
public:
    virtual ~Backend() = default;

    // The backend this build was made with (the same object for the whole run).
    static Backend& Get();

    // Starts events and the clock; with `video` the window system too. False with a message.
    virtual bool Start(bool video, std::string& error) = 0;
    virtual void Stop() = 0;                                // after the last window closed
    // The game's window, resizable, where `placement` says; null with a message when it or its GL
    // context cannot be made. `vsync`: swaps wait for the display.
    virtual std::unique_ptr<BackendWindow> OpenWindow(const std::string& title, const WindowPlacement& placement, bool vsync,
                                                      std::string& error) = 0;
    virtual bool PollEvent(BackendEvent& out) = 0;          // false when none is waiting
    virtual void WaitForEvent(int /*milliseconds*/) {}       // sleeps until an event comes or the time is up
    // The parts of the displays a window may take (without panels and docks), the primary first;
    // empty when the backend cannot tell.
    virtual std::vector<ScreenRect> UsableDisplayAreas() const { return {}; }
    virtual bool gestureKeysHeld() const = 0;               // Ctrl or Shift is held now
    virtual uint64_t counter() const = 0;                   // a high-resolution clock ...
    virtual uint64_t counterFrequency() const = 0;          // ... and its ticks per second
    // Text entry on or off: typed text arrives as TextInput events while it is on (a phone shows
    // its keyboard then).
    virtual void SetTextEntry(bool on) = 0;

    // Services that need no window.
    virtual std::vector<DeviceLocale> PreferredLocales() const = 0;  // most preferred first; may be empty
    virtual std::optional<std::string> PreferencePath(const std::string& organisation,
                                                      const std::string& application) const = 0;
    virtual bool OpenUrl(const std::string& address) = 0;    // in the system's browser; false on failure
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;           // empty when there is none
    virtual std::string platformName() const = 0;            // "Linux", "iOS", "Android", ...

    // `--script -` reads standard input; a page has none (the page hands the lines in).
    virtual bool hasStandardInput() const { return true; }

    // A file of the player's was replaced whole (Paths' atomic write). A page writes its files
    // through to the browser's storage then; the desktop's files are on disk already.
    virtual void FilesChanged() {}

    // Runs `frame` until it returns false, then `finished`. The desktop loops here and returns
    // when the game ends; a browser calls one frame at a time from its own loop, so this returns
    // at once there and `finished` runs later.
    virtual void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
        while (frame()) {
        }
        finished();
    }

    // The system's own chooser for picture files (a page's file picker, which on a phone offers the
    // camera too); each file chosen comes as a FileDropped event, as a file dropped on the window
    // does. canPickFiles() is false where there is none (the desktop takes files dropped on the
    // window and from its folder); PickFiles() is false when the chooser could not be opened.
    virtual bool canPickFiles() const { return false; }
    virtual bool PickFiles() { return false; }

    // The address the game was opened with where the platform has one (a browser: the page's
    // address, fragment included); empty where it has none (the desktop takes its command line).
    virtual std::string OpenedAddress() const { return {}; }

    // A message box with one OK button that waits for the player; works before Start and without a
    // window. False when it cannot be shown (no display).
    virtual bool ShowErrorBox(const std::string& /*title*/, const std::string& /*message*/) { return false; }
};

}  // namespace engine
