#include "engine/app/ScriptDriver.h"


#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/DeviceClock.h"

namespace engine {
namespace {

// Splits on any run of white space and knows no quotes, so a file name or path in a command cannot
// contain a space. A blank line gives an empty list.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream ss(line);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

// A finite number: inf and nan are no amount of time or place on the screen.
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "1.5s" and an empty word fail. A number too large for a
    // double, such as 1e999, becomes infinite and fails too. The output is overwritten even on
    // failure.
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// The longest a script may wait, drag or move the clock in one command: a day, and ten years.
constexpr double kMaxSeconds = 24.0 * 3600.0;
constexpr double kMaxClockHours = 10.0 * 366.0 * 24.0;
// The farthest a tap or drag may land from the window: beyond any screen, yet off it on purpose.
constexpr double kMaxPixels = 100000.0;
bool IsPlace(double v) { return v >= -kMaxPixels && v <= kMaxPixels; }

}  // namespace

// A script file is read whole at the start. Standard input's lines arrive from a thread so that a
// program on the other end of a pipe can feed them slowly. The thread shares the lines with the
// driver: a driver that stops early (a bad line, quit) may go away while the thread still reads,
// and a pipe that never closes must not hang the exit, so the thread is let go and keeps what it
// touches alive itself. Without a source, the lines are handed in by the host (FeedLine: a page's
// script, where there is no standard input and no thread).
struct ScriptDriver::Reader {
    struct Shared {
        std::unique_ptr<std::istream> in;
        std::mutex mutex;
        std::condition_variable cv;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    static std::shared_ptr<Shared>& Fed() {
        static std::shared_ptr<Shared> fed;
        return fed;
    }

    Reader(std::unique_ptr<std::istream> source, bool pipe) {
        shared->in = std::move(source);
        if (!shared->in) {
            Fed() = shared;
            return;
        }
        if (!pipe) {
            std::string line;
            while (std::getline(*shared->in, line)) shared->lines.push_back(line);
            shared->ended = true;
            return;
        }
        std::thread([s = shared] {
            std::string line;
            while (std::getline(*s->in, line)) {
                std::lock_guard<std::mutex> lock(s->mutex);
                s->lines.push_back(line);
                s->cv.notify_all();
            }
            std::lock_guard<std::mutex> lock(s->mutex);
            s->ended = true;
            s->cv.notify_all();
        }).detach();
    }
    // Next line; waits for one when `block`. nullopt: none yet (or the end, see `Ended`).
    std::optional<std::string> Next(bool block) {
        std::unique_lock<std::mutex> lock(shared->mutex);
        if (block) shared->cv.wait(lock, [this] { return !shared->lines.empty() || shared->ended; });
        if (shared->lines.empty()) return std::nullopt;
        std::string l = std::move(shared->lines.front());
        shared->lines.pop_front();
        return l;
    }
    bool Ended() {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->ended && shared->lines.empty();
    }
    ~Reader() {
        if (Fed() == shared) Fed().reset();
    }
};

bool ScriptDriver::FeedLine(const std::string& line) {
    auto fed = Reader::Fed();
    if (!fed) return false;
    std::lock_guard<std::mutex> lock(fed->mutex);
    if (fed->ended) return false;
    fed->lines.push_back(line);
    fed->cv.notify_all();
    return true;
}

void ScriptDriver::FeedEnd() {
    auto fed = Reader::Fed();
    if (!fed) return;
    std::lock_guard<std::mutex> lock(fed->mutex);
    fed->ended = true;
    fed->cv.notify_all();
}

nlohmann::json ScriptDriver::BuildState(Engine& engine) {
    nlohmann::json s = nlohmann::json::object();
    s["frame"] = engine.time().frameCount;
    s["time"] = engine.time().time;
    s["scene"] = engine.scenes().activeScene().name();
    s["paused"] = engine.applicationPaused();
    nlohmann::json objects = nlohmann::json::array();
    engine.ForEachActiveObject([&](Object& o) { objects.push_back(o.path()); });
    s["objects"] = std::move(objects);
    s["errors"] = Log::ErrorLines();
    for (auto& [member, reporter] : engine.script().reporters()) {
        try {
            s[member] = reporter();
        } catch (const std::exception& e) {
            s[member] = {{"error", e.what()}};
        }
    }
    return s;
}

ScriptDriver::ScriptDriver(std::unique_ptr<std::istream> source, std::string name, bool fixedSteps, bool windowed, bool live)
    : m_Reader(std::make_unique<Reader>(std::move(source), live)), m_Name(std::move(name)), m_FixedSteps(fixedSteps),
      m_Windowed(windowed), m_Live(live) {}

ScriptDriver::~ScriptDriver() = default;

ScriptDriver::Tick ScriptDriver::BeforeFrame(Engine& engine) {
    for (;;) {
        if (m_Pending) {
            engine.script().TakePendingFailure();
            const bool done = m_Pending();
            if (std::string failed = engine.script().TakePendingFailure(); !failed.empty()) {
                m_Failure = m_Name + " line " + std::to_string(m_LineNo) + ": " + failed;
                m_Pending = nullptr;
                m_ExitCode = 2;
                return Tick::Failed;
            }
            if (!done) return Tick::Continue;
            m_Pending = nullptr;
        }
        // The game waits for the next line, so its time moves only as the script says; a window fed
        // live from a pipe keeps drawing meanwhile.
        auto line = m_Reader->Next(!(m_Windowed && m_Live));
        if (!line) {
            if (m_Reader->Ended()) return Tick::Finished;
            return Tick::Continue;  // windowed: keep drawing while the next line is on its way
        }
        ++m_LineNo;
        auto args = Split(*line);
        if (args.empty() || args[0][0] == '#') continue;
        if (args[0] == "quit") return Tick::Finished;
        CommandResult r = Execute(engine, args);
        if (!r.error.empty()) {
            m_Failure = m_Name + " line " + std::to_string(m_LineNo) + ": " + r.error + " (" + *line + ")";
            m_ExitCode = 2;
            return Tick::Failed;
        }
        m_Pending = std::move(r.pending);
    }
}

CommandResult ScriptDriver::WaitFrames(Engine& engine, double seconds) {
    if (m_FixedSteps) {
        // Rounds to whole frames: 0.5 s gives 30. The function then says false 30 times, once
        // before each frame, and true on the next call. `wait 0` passes without a frame. The count
        // is shared, so copies of the function continue the same one.
        auto left = std::make_shared<long>(static_cast<long>(seconds * 60.0 + 0.5));
        return {"", [left] { return (*left)-- <= 0; }};
    }
    const double until = engine.time().unscaledTime + seconds;
    // The small margin keeps rounding in the summed time from costing an extra frame.
    return {"", [&engine, until] { return engine.time().unscaledTime + 1e-9 >= until; }};
}

// The press and the release fall in separate frames, and the next command starts in the third,
// after the release has been stepped.
CommandResult ScriptDriver::Tap(glm::vec2 p) {
    auto step = std::make_shared<int>(0);
    return {"", [step, p] {
                Input& in = Engine::Current().input();
                switch ((*step)++) {
                    case 0: in.PointerDown(p); return false;
                    case 1: in.PointerUp(p); return false;
                    default: return true;
                }
            }};
}

CommandResult ScriptDriver::Drag(glm::vec2 a, glm::vec2 b, double seconds) {
    // At least 1, so that the division below is defined and the press and release stay in separate
    // frames, even for a drag of 0 seconds.
    const int n = std::max(1, static_cast<int>(seconds * 60.0 + 0.5));
    auto step = std::make_shared<int>(0);
    return {"", [step, a, b, n] {
                Input& in = Engine::Current().input();
                // From (0,0) to (60,0) in 0.1 s, n is 6: down at 0, moves to 10, 20, 30, 40 and
                // 50, up at 60. That takes seven frames, and the eighth call reports the end.
                int i = (*step)++;
                if (i == 0) {
                    in.PointerDown(a);
                    return false;
                }
                if (i < n) {
                    in.PointerMove(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
                    return false;
                }
                if (i == n) {
                    in.PointerUp(b);
                    return false;
                }
                return true;
            }};
}

CommandResult ScriptDriver::Execute(Engine& engine, const Args& a) {
    const std::string& cmd = a[0];
    auto need = [&](size_t n) { return a.size() == n + 1; };
    auto number = [&](size_t i, double& out) { return i < a.size() && ParseDouble(a[i], out); };
    double x = 0, y = 0, x2 = 0, y2 = 0, s = 0;

    if (cmd == "wait") {
        if (!need(1) || !number(1, s) || s < 0 || s > kMaxSeconds) return {"wait takes a number of seconds, up to a day (86400)", {}};
        return WaitFrames(engine, s);
    }
    if (cmd == "wait-until") {
        // `wait-until SECONDS PATH`: until an active element or object is at PATH (as `tap` finds
        // it); `wait-until SECONDS MEMBER=JSON`: until that member of the `state` object (dotted:
        // "game.state") equals the JSON value. The run fails when SECONDS pass first.
        if (a.size() < 3 || !number(1, s) || s <= 0 || s > kMaxSeconds)
            return {"wait-until takes SECONDS (up to a day) and an element's path or MEMBER=JSON", {}};
        std::string condition;
        for (size_t i = 2; i < a.size(); ++i) condition += (i > 2 ? " " : "") + a[i];
        std::function<bool()> holds;
        if (const size_t eq = condition.find('='); eq != std::string::npos) {
            nlohmann::json want;
            try {
                want = ParseJson(condition.substr(eq + 1));
            } catch (const std::exception&) {
                return {"wait-until: " + condition.substr(eq + 1) + " is no JSON value", {}};
            }
            const std::string member = condition.substr(0, eq);
            std::string pointer;
            for (char ch : member) pointer += ch == '.' ? '/' : ch;
            if (member.empty() || pointer.front() == '/' || pointer.back() == '/' || pointer.find("//") != std::string::npos)
                return {"wait-until: " + member + " is no member of the state (parts joined by dots)", {}};
            const nlohmann::json::json_pointer at("/" + pointer);
            // Only the reporter the member belongs to runs each frame, not the whole state.
            const std::string top = member.substr(0, member.find('.'));
            holds = [&engine, at, top, want] {
                for (const auto& [name, reporter] : engine.script().reporters()) {
                    if (name != top) continue;
                    nlohmann::json part = nlohmann::json::object();
                    try {
                        part[name] = reporter();
                    } catch (const std::exception&) {
                        return false;
                    }
                    return part.contains(at) && part.at(at) == want;
                }
                const nlohmann::json state = BuildState(engine);
                return state.contains(at) && state.at(at) == want;
            };
        } else {
            holds = [&engine, condition] { return engine.script().ResolvePath(condition).has_value(); };
        }
        // In fixed steps the limit is counted in frames, as `wait` counts them.
        auto framesLeft = std::make_shared<long>(static_cast<long>(s * 60.0 + 0.5));
        const double until = engine.time().unscaledTime + s;
        const bool fixed = m_FixedSteps;
        const std::string limit = a[1];
        return {"", [&engine, holds, framesLeft, until, fixed, condition, limit] {
                    if (holds()) return true;
                    const bool over = fixed ? (*framesLeft)-- <= 0 : engine.time().unscaledTime + 1e-9 >= until;
                    if (!over) return false;
                    engine.script().FailPending("wait-until: still not " + condition + " after " + limit + " s");
                    return true;
                }};
    }
    if (cmd == "frames") {
        if (!need(1) || !number(1, s) || s < 0 || s > kMaxSeconds * 60.0 || s != std::floor(s))
            return {"frames takes a whole number, up to a day of frames (5184000)", {}};
        auto left = std::make_shared<long>(static_cast<long>(s));
        return {"", [left] { return (*left)-- <= 0; }};
    }
    if (cmd == "tapxy") {
        if (!need(2) || !number(1, x) || !number(2, y) || !IsPlace(x) || !IsPlace(y))
            return {"tapxy takes X Y in pixels, each within 100000 of the window", {}};
        return Tap({static_cast<float>(x), static_cast<float>(y)});
    }
    if (cmd == "tap") {
        if (!need(1)) return {"tap takes the path of an element", {}};
        if (auto p = engine.script().ResolvePath(a[1])) return Tap(*p);
        return {"no active element or object at " + a[1], {}};
    }
    if (cmd == "drag") {
        if (!need(5) || !number(1, x) || !number(2, y) || !number(3, x2) || !number(4, y2) || !IsPlace(x) || !IsPlace(y) ||
            !IsPlace(x2) || !IsPlace(y2) || !number(5, s) || s < 0 ||
            s > kMaxSeconds)
            return {"drag takes X1 Y1 X2 Y2 SECONDS", {}};
        return Drag({x, y}, {x2, y2}, s);
    }
    if (cmd == "type" || cmd == "key") {
        // `type TEXT`: the rest of the line is typed into the focused field (words joined by one
        // space); `key NAME [TIMES]`: an editing key (backspace, enter, tab) or a scroll key (up,
        // down, left, right, pageup, pagedown, home, end).
        static const std::pair<const char*, ScrollKey> kScrollKeys[] = {
            {"up", ScrollKey::Up},         {"down", ScrollKey::Down},         {"left", ScrollKey::Left},
            {"right", ScrollKey::Right},   {"pageup", ScrollKey::PageUp},     {"pagedown", ScrollKey::PageDown},
            {"home", ScrollKey::Home},     {"end", ScrollKey::End}};
        static const char* kKeyUsage = "key takes backspace, enter, tab, up, down, left, right, pageup, pagedown, home or end";
        std::string text;
        EditKey key = EditKey::Enter;
        std::optional<ScrollKey> scrollKey;
        int times = 1;
        if (cmd == "key") {
            const std::string name = a.size() > 1 ? a[1] : "";
            for (const auto& [keyName, k] : kScrollKeys)
                if (name == keyName) scrollKey = k;
            if (scrollKey) {
            } else if (name == "backspace") key = EditKey::Backspace;
            else if (name == "tab") key = EditKey::Tab;
            else if (name != "enter") return {std::string(kKeyUsage) + ", and how many times", {}};
            if (a.size() > 3 || (a.size() == 3 && (!number(2, s) || s < 1 || s > 10000 || s != std::floor(s))))
                return {std::string(kKeyUsage) + ", and how many times (1 to 10000)", {}};
            if (a.size() == 3) times = static_cast<int>(s);
        } else {
            for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
            if (text.empty()) return {"type takes the text to type", {}};
        }
        auto step = std::make_shared<int>(0);
        const bool typing = cmd == "type";
        return {"", [step, text, key, scrollKey, typing, times] {
                    if ((*step)++ == 0) {
                        Input& in = Engine::Current().input();
                        if (typing) in.TypeText(text);
                        else
                            for (int i = 0; i < times; ++i) {
                                if (scrollKey) in.PressScrollKey(*scrollKey);
                                else in.PressEditKey(key);
                            }
                        return false;
                    }
                    return true;
                }};
    }
    if (cmd == "wheel") {
        // `wheel NOTCHES [SIDEWAYS]` at the pointer: up (> 0) or down (< 0), then right (> 0) or left.
        if (a.size() < 2 || a.size() > 3 || !number(1, y) || (a.size() == 3 && !number(2, x)) || std::abs(y) > 1000 ||
            (a.size() == 3 && std::abs(x) > 1000))
            return {"wheel takes the notches up (or down, below 0) and, optionally, right (or left), each at most 1000", {}};
        const glm::vec2 notches(static_cast<float>(a.size() == 3 ? x : 0.0), static_cast<float>(y));
        auto step = std::make_shared<int>(0);
        return {"", [step, notches] {
                    if ((*step)++ == 0) {
                        Engine::Current().input().Scroll(notches);
                        return false;
                    }
                    return true;
                }};
    }
    if (cmd == "back") {
        if (!need(0)) return {"back takes no arguments", {}};
        auto step = std::make_shared<int>(0);
        return {"", [step] {
                    if ((*step)++ == 0) {
                        Engine::Current().input().PressBack();
                        return false;
                    }
                    return true;
                }};
    }
    if (cmd == "pause" || cmd == "resume") {
        if (!need(0)) return {cmd + " takes no arguments", {}};
        engine.SetApplicationPaused(cmd == "pause");
        return {};
    }
    if (cmd == "clock") {
        if (!need(1) || (a[1][0] != '+' && a[1][0] != '-') || !number(1, s) || std::fabs(s) > kMaxClockHours)
            return {"clock takes +HOURS or -HOURS, up to ten years", {}};
        DeviceClock::AddHours(s);
        return {};
    }
    if (cmd == "state") {
        if (!need(1)) return {"state takes a file name", {}};
        std::ofstream out(a[1]);
        if (!out) return {"cannot write " + a[1], {}};
        // Names from outside (a picture's file name) may not be valid UTF-8: shown as near as can be.
        out << BuildState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!out) return {"cannot write " + a[1], {}};
        return {};
    }
    if (cmd == "screenshot") {
        if (!need(1)) return {"screenshot takes a file name", {}};
        if (!m_Windowed) return {"screenshot needs a window (run without --headless)", {}};
        auto file = a[1];
        auto result = std::make_shared<int>(0);  // 0 waiting, 1 ok, 2 failed
        // The frame as it is shown: read when the shell presents it, not while end-of-frame work may
        // still have another framebuffer bound.
        int hook = engine.AddHook(FramePhase::Present, [result, file, &engine] {
            if (*result != 0) return;
            auto& h = engine.script().screenshot();
            *result = (h && h(file)) ? 1 : 2;
        });
        auto step = std::make_shared<int>(0);
        return {"", [result, step, hook, &engine, file] {
                    if ((*step)++ == 0) return false;  // let one frame be drawn, presented and captured
                    engine.RemoveHook(hook);
                    if (*result != 1) Log::Error("screenshot could not be written: " + file);
                    return true;
                }};
    }
    if (const Handler* handler = engine.script().FindCommand(cmd)) {
        Args rest(a.begin() + 1, a.end());
        return (*handler)(rest);
    }
    return {"unknown command " + cmd, {}};
}

}  // namespace engine
