#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <thread>

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/time/DeviceClock.h"

using engine::ScriptDriver;

namespace {

// Records what the pointer did in each frame.
class PointerProbe : public engine::Component {
    SHARDLANDS_COMPONENT(PointerProbe)
public:
    std::vector<std::string> events;

protected:
    // Down and up are tested before held, so a frame gives at most one pointer entry and a press
    // is not also listed as held. The back key is checked apart and can add an entry to the same
    // frame. Coordinates are cut, not rounded: 66.67 is recorded as 66.
    void Update() override {
        auto& in = engine::Engine::Current().input();
        auto p = in.pointerPosition();
        std::string at = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (in.GetPointerDown()) events.push_back("down " + at);
        else if (in.GetPointerUp()) events.push_back("up " + at);
        else if (in.GetPointer()) events.push_back("held " + at);
        if (in.GetBackDown()) events.push_back("back");
    }
};

// A script that reaches the game slowly, a line at a time (a busy machine reading a file, or a
// program writing into a pipe).
class SlowLines : public std::streambuf {
public:
    explicit SlowLines(std::string text) : m_Text(std::move(text)) {}

protected:
    int_type underflow() override {
        if (m_At >= m_Text.size()) return traits_type::eof();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const size_t end = std::min(m_Text.find('\n', m_At) + 1, m_Text.size());
        m_Line = m_Text.substr(m_At, end - m_At);
        m_At = end;
        setg(m_Line.data(), m_Line.data(), m_Line.data() + m_Line.size());
        return traits_type::to_int_type(m_Line[0]);
    }

private:
    std::string m_Text, m_Line;
    size_t m_At = 0;
};

struct SlowStream : std::istream {
    SlowLines buffer;
    explicit SlowStream(std::string text) : std::istream(nullptr), buffer(std::move(text)) { rdbuf(&buffer); }
};

class ScriptDriverTest : public EngineFixture {
protected:
    PointerProbe* probe = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        probe = engine::Object::Create("probe")->AddComponent<PointerProbe>();
    }
    // Runs a whole script the way the headless shell does; returns the driver's last tick.
    ScriptDriver::Tick Run(const std::string& text, std::string* failure = nullptr, int maxFrames = 100000) {
        // A new driver restarts the line count at 1, while the engine, with its frame count and
        // registered commands, carries over between calls in one test.
        ScriptDriver d(std::make_unique<std::istringstream>(text), "test.txt", true, false);
        for (int i = 0; i < maxFrames; ++i) {
            engine.input().BeginFrame();
            // The tick that finishes or fails returns before Step, so it adds nothing to the frame
            // count.
            auto t = d.BeforeFrame(engine);
            if (t != ScriptDriver::Tick::Continue) {
                if (failure) *failure = d.failure();
                return t;
            }
            engine.Step(kStep);
        }
        // Reached only when the script is still going after maxFrames, so one that hangs shows up
        // as Continue instead of blocking the test.
        return ScriptDriver::Tick::Continue;
    }
};

TEST_F(ScriptDriverTest, WaitAndFramesAdvanceGameTimeExactly) {
    // At 60 steps a second, 0.5 s is 30 frames and 1 s is 60; the comment and the blank line cost
    // none.
    EXPECT_EQ(Run("frames 3\nwait 0.5\n# a comment\n\nwait 1\n"), ScriptDriver::Tick::Finished);
    EXPECT_EQ(engine.time().frameCount, 3 + 30 + 60);
    EXPECT_NEAR(engine.time().time, 93.0 / 60.0, 1e-9);
}

// In a window the game draws while it waits for a line. From a file no frame may pass between two
// lines: "wait 0.5" then "screenshot" must show the frame 30 steps on, not whatever frame the game
// had reached by the time the next line was read. Fed live (standard input), the window keeps going.
TEST_F(ScriptDriverTest, AWindowedScriptFromAFileMovesOnlyAsItSays) {
    struct Case { bool live; bool exact; } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        const long start = engine.time().frameCount;
        ScriptDriver d(std::make_unique<SlowStream>("frames 3\nwait 0.5\nframes 2\n"), "slow.txt", true, true, c.live);
        int frames = 0;
        for (; frames < 100000 && d.BeforeFrame(engine) == ScriptDriver::Tick::Continue; ++frames) {
            engine.input().BeginFrame();
            engine.Step(kStep);
            if (c.live) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (c.exact) EXPECT_EQ(engine.time().frameCount - start, 3 + 30 + 2);
        else EXPECT_GT(engine.time().frameCount - start, 3 + 30 + 2) << "a live pipe keeps the window drawing";
    }
}

TEST_F(ScriptDriverTest, TapIsADownFrameThenAnUpFrame) {
    Run("tapxy 100 200\n");
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down 100,200", "up 100,200"}));
}

TEST_F(ScriptDriverTest, DragMovesThePointerAcrossFrames) {
    // Each move is 33.33 long: the first two are held at 33 and 66, and the third reaches 100
    // together with the release.
    Run("drag 0 0 100 0 0.05\n");  // three frames of movement
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down 0,0", "held 33,0", "held 66,0", "up 100,0"}));
}

TEST_F(ScriptDriverTest, BackPressesTheBackKeyForOneFrame) {
    Run("back\nframes 2\n");
    EXPECT_EQ(probe->events, (std::vector<std::string>{"back"}));
}

TEST_F(ScriptDriverTest, ClockMovesTheDeviceClock) {
    // The offset is static and outlives the fixture's engine, so it is cleared before the sum of
    // +25 and -1 and again for later tests.
    engine::DeviceClock::Reset();
    Run("clock +25\nclock -1\n");
    EXPECT_DOUBLE_EQ(engine::DeviceClock::OffsetHours(), 24.0);
    engine::DeviceClock::Reset();
}

TEST_F(ScriptDriverTest, BadLinesStopTheRunNamingTheLine) {
    struct Case { const char* script; const char* expect; } cases[] = {
        {"frames 1\nfly away\n", "test.txt line 2: unknown command fly"},
        {"wait soon\n", "line 1: wait takes a number of seconds"},
        {"tapxy 1\n", "line 1: tapxy takes X Y"},
        {"frames 1.5\n", "frames takes a whole number"},
        {"clock 5\n", "clock takes +HOURS or -HOURS"},
        {"tap /No/Such/Thing\n", "no active element or object at /No/Such/Thing"},
        {"screenshot x.png\n", "screenshot needs a window"},
        {"drag 1 2 3\n", "drag takes X1 Y1 X2 Y2 SECONDS"},
        {"wait-until soon /probe\n", "wait-until takes SECONDS"},
        {"wait-until 1\n", "wait-until takes SECONDS"},
        {"wait-until 0 /probe\n", "wait-until takes SECONDS"},
        {"wait-until 1 probe.ready=maybe\n", "wait-until: maybe is no JSON value"},
        {"wait-until 1 .ready=true\n", "wait-until: .ready is no member of the state"},
    };
    for (auto& c : cases) {
        std::string failure;
        EXPECT_EQ(Run(c.script, &failure), ScriptDriver::Tick::Failed) << c.script;
        EXPECT_NE(failure.find(c.expect), std::string::npos) << failure;
    }
}

TEST_F(ScriptDriverTest, QuitEndsTheRunBeforeTheRest) {
    // The second line would fail the run if it were reached.
    EXPECT_EQ(Run("quit\nfly away\n"), ScriptDriver::Tick::Finished);
    EXPECT_EQ(engine.time().frameCount, 0);
}

TEST_F(ScriptDriverTest, StateHasTheEnginesMembersAndRegisteredOnes) {
    engine.script().AddStateReporter("probe", [] { return nlohmann::json{{"answer", 42}}; });
    engine::Log::Error("something broke");
    auto path = std::filesystem::temp_directory_path() / ("state-" + std::to_string(::getpid()) + ".json");
    Run("frames 2\nstate " + path.string() + "\n");
    std::ifstream in(path);
    auto s = nlohmann::json::parse(in);
    EXPECT_EQ(s["frame"], 2);
    EXPECT_EQ(s["scene"], "Main");
    EXPECT_EQ(s["objects"], nlohmann::json::array({"/probe"}));
    EXPECT_EQ(s["errors"], nlohmann::json::array({"something broke"}));
    EXPECT_EQ(s["probe"]["answer"], 42);
    std::filesystem::remove(path);
}

TEST_F(ScriptDriverTest, RegisteredCommandsMayTakeFrames) {
    int calls = 0;
    // A non-empty first member of the result fails the line; the second is polled once a frame
    // until it returns true. Args leaves out the command name, so a[0] is N. n is copied because
    // the poll runs after this handler has returned.
    engine.script().AddCommand("spin", [&calls](const ScriptDriver::Args& a) -> engine::CommandResult {
        if (a.size() != 1) return {"spin takes N", {}};
        int n = std::stoi(a[0]);
        // For N = 4, polls 1 to 4 hold the script for a frame each and the fifth lets it go on.
        return {"", [&calls, n] { return ++calls > n; }};
    });
    Run("spin 4\n");
    EXPECT_EQ(engine.time().frameCount, 4);
    std::string failure;
    Run("spin\n", &failure);
    EXPECT_NE(failure.find("spin takes N"), std::string::npos);
}

TEST_F(ScriptDriverTest, APendingStepMayFailTheScript) {
    int calls = 0;
    engine.script().AddCommand("giveup", [&calls](const ScriptDriver::Args&) -> engine::CommandResult {
        return {"", [&calls] {
                    if (++calls < 3) return false;
                    engine::Engine::Current().script().FailPending("gave up after 3 frames");
                    return true;
                }};
    });
    std::string failure;
    EXPECT_EQ(Run("frames 1\ngiveup\nframes 100\n", &failure), ScriptDriver::Tick::Failed);
    EXPECT_NE(failure.find("test.txt line 2: gave up after 3 frames"), std::string::npos) << failure;
    EXPECT_EQ(engine.time().frameCount, 3);
}

// Waits that stand for a condition: they end on the frame it holds, or fail the run after their time.
TEST_F(ScriptDriverTest, WaitUntilEndsWhenItsConditionHoldsOrFailsAfterItsTime) {
    int64_t start = 0;  // the frame each case begins on; "ready" holds ten frames later
    engine.script().AddStateReporter("probe", [this, &start] { return nlohmann::json{{"ready", engine.time().frameCount - start >= 10}}; });
    // An element that is there from the same frame on.
    engine.script().AddPathResolver([this, &start](const std::string& path) -> std::optional<glm::vec2> {
        if (path == "/Ready" && engine.time().frameCount - start >= 10) return glm::vec2(1, 1);
        return std::nullopt;
    });
    struct Case {
        const char* script;
        ScriptDriver::Tick tick;
        int64_t frames;          // game frames run by the wait
        const char* failure;     // part of the failure, "" when it passes
    } cases[] = {
        {"wait-until 2 probe.ready=true\n", ScriptDriver::Tick::Finished, 10, ""},
        {"wait-until 2 /Ready\n", ScriptDriver::Tick::Finished, 10, ""},
        {"wait-until 2 paused=false\n", ScriptDriver::Tick::Finished, 0, ""},   // a member the driver reports itself
        {"wait-until 0.1 probe.ready=true\n", ScriptDriver::Tick::Failed, 6, "line 1: wait-until: still not probe.ready=true after 0.1 s"},
        {"wait-until 0.1 probe.missing=1\n", ScriptDriver::Tick::Failed, 6, "still not probe.missing=1"},
        {"wait-until 0.1 /No/Such/Thing\n", ScriptDriver::Tick::Failed, 6, "still not /No/Such/Thing after 0.1 s"},
    };
    for (auto& c : cases) {
        start = engine.time().frameCount;
        std::string failure;
        EXPECT_EQ(Run(c.script, &failure), c.tick) << c.script;
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_EQ(engine.time().frameCount - start, c.frames) << c.script;
    }
}

}  // namespace
