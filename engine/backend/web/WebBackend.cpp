// The browser backend: the page's canvas with a WebGL 2 context, its touch, mouse and key events,
// the page's visibility and history (the phone's back key), the browser's clock and languages.
// Sound and font faces are SDL2_mixer's and SDL2_ttf's as on the desktop (engine/backend/sdl/),
// built for WebAssembly; SDL's own video layer is not used in the page.
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/html5.h>
#include <unicode/putil.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "engine/app/ScriptDriver.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/res/LaterFiles.h"

// ---- the page's side: events SDL does not know of, queued for the frame loop -----------------
extern "C" {
// Called by the page's script (see WebEvents below): 1 back, 2 hidden, 3 shown, 4 a file dropped
// into the page's file system at `text`.
EMSCRIPTEN_KEEPALIVE void shardlands_web_event(int kind, const char* text);
// A line for the game's script driver when it was started with `--script -` (null: the end);
// 1 when taken.
EMSCRIPTEN_KEEPALIVE int shardlands_script_line(const char* line);
}

namespace {

// The browser's preferred languages, "en-US,de" (a string the caller frees).
EM_JS(char*, WebLanguages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
    var text = list.join(",");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The page's address, fragment included (a string the caller frees): a puzzle's link opens the
// game with its puzzle after the '#'.
EM_JS(char*, WebPageAddress, (), {
    var text = String(window.location.href);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The back key is the browser's Back: one history entry of our own is always on top of the page's,
// and going back from it is a back press (after which the entry is put back). The page hidden or
// shown pauses and resumes the game.
EM_JS(void, WebEvents, (), {
    if (Module.shardlandsEventsInstalled) return;
    Module.shardlandsEventsInstalled = true;
    var send = function(kind) { Module["_shardlands_web_event"](kind, 0); };
    var push = function() { history.pushState({shardlands: true}, ""); };
    push();
    window.addEventListener("popstate", function() { send(1); push(); });
    // A hidden page gets no more frames: the game pauses (and saves) in a frame of its own, run
    // at once, and the files go to the browser's storage after it.
    document.addEventListener("visibilitychange", function() {
        send(document.hidden ? 2 : 3);
        if (document.hidden && Module.shardlandsSync) Module.shardlandsSync();
    });
});

// Writes the page's file system through to the browser's storage (shell.js queues the writes).
EM_JS(void, WebSyncFiles, (), {
    if (Module.shardlandsSync) Module.shardlandsSync();
});

EM_JS(int, WebOpenUrl, (const char* address), {
    var w = window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
    return w !== null ? 1 : 0;
});

// The page's file picker (shell.js): the files chosen come back as event 4, each in the page's file
// system. 0 when the page has none.
EM_JS(int, WebPickFiles, (), {
    if (!Module.shardlandsPickFiles) return 0;
    Module.shardlandsPickFiles();
    return 1;
});

EM_JS(void, WebCopyText, (const char* text), {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(function() {});
});

}  // namespace

namespace engine {
namespace {

std::deque<BackendEvent>& Queue() {
    static std::deque<BackendEvent> queue;
    return queue;
}

void Push(BackendEvent e) { Queue().push_back(std::move(e)); }

constexpr const char* kCanvas = "#canvas";

class WebWindow;
WebWindow* g_Window = nullptr;  // the one window, while it lives: the events' target

class WebWindow final : public BackendWindow {
public:
    explicit WebWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl) : m_Gl(gl) { FitCanvas(); }
    ~WebWindow() override {
        if (g_Window == this) g_Window = nullptr;
        if (m_Gl) emscripten_webgl_destroy_context(m_Gl);
    }
    glm::ivec2 drawableSize() const override {
        int w = 0, h = 0;
        emscripten_get_canvas_element_size(kCanvas, &w, &h);
        return {w, h};
    }
    void SetTitle(const std::string& title) override { emscripten_set_window_title(title.c_str()); }
    void Swap() override {}  // the browser shows the frame when the frame's call returns
    PointerState pointer() const override { return m_Pointer; }

    // The canvas is laid out by the page in CSS pixels; it draws in device pixels. True when
    // its drawing size changed.
    bool FitCanvas() {
        double cssW = 0, cssH = 0;
        if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1)
            return false;
        const double ratio = emscripten_get_device_pixel_ratio();
        const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
        const glm::ivec2 now = drawableSize();
        if (now.x == w && now.y == h) return false;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        return true;
    }
    // CSS pixels of the canvas to drawing pixels.
    glm::vec2 ToDrawable(double x, double y) const {
        double cssW = 1, cssH = 1;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const glm::ivec2 size = drawableSize();
        return {static_cast<float>(x * size.x / std::max(cssW, 1.0)), static_cast<float>(y * size.y / std::max(cssH, 1.0))};
    }
    glm::vec2 ToUnit(double x, double y) const {
        double cssW = 1, cssH = 1;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        return {static_cast<float>(x / std::max(cssW, 1.0)), static_cast<float>(y / std::max(cssH, 1.0))};
    }

    PointerState m_Pointer;

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_Gl;
};

// The finger that is also the game's pointer (a phone's first finger taps and drags as the
// desktop's mouse does); -1 while no finger is down. Every finger is a touch too (pinches, twists).
long g_PointerFinger = -1;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_Window) return EM_FALSE;
    using T = BackendEvent::Type;
    const T kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? T::TouchDown
                 : type == EMSCRIPTEN_EVENT_TOUCHMOVE  ? T::TouchMove
                                                       : T::TouchUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const glm::vec2 at = g_Window->ToDrawable(t.targetX, t.targetY);
        if (kind == T::TouchDown && g_PointerFinger < 0) {
            g_PointerFinger = t.identifier;
            g_Window->m_Pointer = {at, true, false, false};
            Push({T::MouseDown, at});
        } else if (t.identifier == g_PointerFinger) {
            g_Window->m_Pointer.position = at;
            if (kind == T::TouchMove) {
                Push({T::MouseMove, at});
            } else {
                g_Window->m_Pointer.leftButton = false;
                g_PointerFinger = -1;
                Push({T::MouseUp, at});
            }
        }
        BackendEvent out;
        out.type = kind;
        out.position = g_Window->ToUnit(t.targetX, t.targetY);
        out.finger = t.identifier;
        Push(out);
    }
    return EM_TRUE;  // no scrolling, no zoom and no mouse events made by the browser from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_Window) return EM_FALSE;
    using T = BackendEvent::Type;
    const glm::vec2 at = g_Window->ToDrawable(e->targetX, e->targetY);
    g_Window->m_Pointer.position = at;
    g_Window->m_Pointer.ctrl = e->ctrlKey;
    g_Window->m_Pointer.shift = e->shiftKey;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        g_Window->m_Pointer.leftButton = (e->buttons & 1) != 0;
        Push({T::MouseMove, at});
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    g_Window->m_Pointer.leftButton = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    Push({type == EMSCRIPTEN_EVENT_MOUSEDOWN ? T::MouseDown : T::MouseUp, at});
    return EM_TRUE;
}

bool g_TextEntry = false;
bool g_GestureKeys = false;

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    using T = BackendEvent::Type;
    g_GestureKeys = e->ctrlKey || e->shiftKey;
    if (type != EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
    const std::string key = e->key;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        if (!e->repeat) Push({T::Back});
        return EM_TRUE;
    }
    if (key == "Backspace" || key == "Enter" || key == "Tab") {
        if (!g_TextEntry && key != "Tab") return EM_FALSE;
        BackendEvent out{T::EditKey};
        out.key = static_cast<int>(key == "Backspace" ? EditKey::Backspace : key == "Tab" ? EditKey::Tab : EditKey::Enter);
        Push(out);
        return EM_TRUE;
    }
    // A printable key's `key` is the text it types: one character (of any length in UTF-8).
    if (g_TextEntry && !e->ctrlKey && !e->metaKey && !key.empty()) {
        const unsigned char lead = static_cast<unsigned char>(key[0]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (key.size() == length) {
            BackendEvent out{T::TextInput};
            out.text = key;
            Push(out);
            return EM_TRUE;
        }
    }
    return EM_FALSE;
}

// The content left out of the first download (the music) is fetched from the site when the game
// first asks for it: the browser answers between frames, on the page's one thread.
void FinishLaterFetch(emscripten_fetch_t* fetch, bool transferred) {
    auto* done = static_cast<LaterFiles::Done*>(fetch->userData);
    if (transferred && fetch->status >= 200 && fetch->status <= 299)
        (*done)(std::string(fetch->data, static_cast<size_t>(fetch->numBytes)), "");
    else if (fetch->status == 0)
        (*done)(std::nullopt, "no connection to the site");
    else
        (*done)(std::nullopt, "HTTP status " + std::to_string(fetch->status));
    delete done;
    emscripten_fetch_close(fetch);
}

void FetchLater(const std::string& address, LaterFiles::Done done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = new LaterFiles::Done(std::move(done));
    attr.onsuccess = [](emscripten_fetch_t* fetch) { FinishLaterFetch(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { FinishLaterFetch(fetch, false); };
    emscripten_fetch(&attr, address.c_str());
}

constexpr const char* kLaterListing = "/res/later.json";
constexpr double kWorkSliceSeconds = 0.007;

class WebBackend final : public Backend {
public:
    bool Start(bool, std::string&) override {
        // ICU's line-breaking data is packed with the game's content (tools/web/stage_content.py).
        u_setDataDirectory("/res/icu");
        // So is the listing of what comes later, from the site beside the page.
        std::error_code ec;
        if (std::filesystem::exists(kLaterListing, ec)) {
            std::string error;
            if (!LaterFiles::Main().ReadListing(kLaterListing, error)) Log::Error(error);
            LaterFiles::Main().SetFetcher(FetchLater);
        }
        WebEvents();
        return true;
    }
    void Stop() override {}

    std::unique_ptr<BackendWindow> OpenWindow(const std::string& title, const WindowPlacement&, bool vsync,
                                              std::string& error) override {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_TRUE;
        attrs.antialias = EM_FALSE;
        // A scripted run (no vsync) reads its frames back after they were shown, for screenshots.
        attrs.preserveDrawingBuffer = vsync ? EM_FALSE : EM_TRUE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
        if (gl <= 0) {
            error = "this browser has no WebGL 2";
            return nullptr;
        }
        emscripten_webgl_make_context_current(gl);
        auto window = std::make_unique<WebWindow>(gl);
        window->SetTitle(title);
        g_Window = window.get();
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
        emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
        return window;
    }

    bool PollEvent(BackendEvent& out) override {
        if (g_Window && g_Window->FitCanvas()) Push({BackendEvent::Type::Resized});
        auto& queue = Queue();
        if (queue.empty()) return false;
        out = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    bool gestureKeysHeld() const override { return g_GestureKeys; }
    uint64_t counter() const override { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }
    uint64_t counterFrequency() const override { return 1000000; }
    void SetTextEntry(bool on) override { g_TextEntry = on; }

    std::vector<DeviceLocale> PreferredLocales() const override {
        std::vector<DeviceLocale> out;
        char* text = WebLanguages();
        std::string list = text ? text : "";
        std::free(text);
        size_t from = 0;
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            const std::string tag = list.substr(from, comma - from);
            if (!tag.empty()) {
                const size_t dash = tag.find('-');
                out.push_back({tag.substr(0, dash), dash == std::string::npos ? "" : tag.substr(dash + 1)});
            }
            from = comma + 1;
        }
        return out;
    }
    // The page keeps the player's files in its own storage, mounted here before the game starts.
    std::optional<std::string> PreferencePath(const std::string&, const std::string&) const override {
        return std::string("/data/");
    }
    bool OpenUrl(const std::string& address) override {
        return WebOpenUrl(address.c_str()) != 0;
    }
    bool SetClipboardText(const std::string& text) override {
        m_Clipboard = text;
        WebCopyText(text.c_str());
        return true;
    }
    // The page may not read the system's clipboard without asking: what the game copied itself.
    std::string ClipboardText() const override { return m_Clipboard; }
    std::string platformName() const override { return "Web"; }
    std::string OpenedAddress() const override {
        char* text = WebPageAddress();
        std::string address = text ? text : "";
        std::free(text);
        return address;
    }
    void FilesChanged() override { WebSyncFiles(); }
    bool canPickFiles() const override { return true; }
    bool PickFiles() override { return WebPickFiles() != 0; }
    bool hasStandardInput() const override { return false; }

    void RunFrames(std::function<bool()> frame, std::function<void()> finished) override {
        m_Frame = std::move(frame);
        m_Finished = std::move(finished);
        emscripten_set_main_loop_arg([](void* self) { static_cast<WebBackend*>(self)->RunFrame(); }, this, 0, 0);
    }

    // One frame of the game's loop, from the browser's loop or at once (the page being hidden).
    void RunFrame() {
        if (!m_Frame || m_InFrame) return;
        m_InFrame = true;
        // Long work (a picture being made into a puzzle) gets a slice of each frame: a little
        // less than half of a 60 Hz frame, so the game keeps its frame rate meanwhile.
        SlicedWorker::RunAllFor(kWorkSliceSeconds);
        const bool goOn = m_Frame();
        m_InFrame = false;
        if (goOn) return;
        emscripten_cancel_main_loop();
        auto done = std::move(m_Finished);
        m_Frame = nullptr;
        if (done) done();
    }

private:
    std::string m_Clipboard;
    std::function<bool()> m_Frame;
    std::function<void()> m_Finished;
    bool m_InFrame = false;
};

WebBackend& TheBackend() {
    static WebBackend backend;
    return backend;
}

}  // namespace

Backend& Backend::Get() { return TheBackend(); }

// A page has no threads: long work runs in slices between the frames (WebBackend::RunFrame).
std::unique_ptr<Worker> Worker::Make() { return std::make_unique<SlicedWorker>(); }

void RunFrameNow() { TheBackend().RunFrame(); }

}  // namespace engine

extern "C" void shardlands_web_event(int kind, const char* text) {
    using T = engine::BackendEvent::Type;
    engine::BackendEvent e;
    switch (kind) {
        case 1: e.type = T::Back; break;
        case 2: e.type = T::EnterBackground; break;
        case 3: e.type = T::EnterForeground; break;
        case 4:
            if (!text) return;
            e.type = T::FileDropped;
            e.text = text;
            break;
        default: return;
    }
    engine::Push(std::move(e));
    if (kind == 2) engine::RunFrameNow();
}

extern "C" int shardlands_script_line(const char* line) {
    if (!line) {
        engine::ScriptDriver::FeedEnd();
        return 1;
    }
    return engine::ScriptDriver::FeedLine(line) ? 1 : 0;
}
