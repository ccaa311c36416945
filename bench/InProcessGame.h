#pragma once
// The real game run in this process as the shell runs it (1080 x 1920, English, a script on fixed
// 1/60 s steps), for the benchmarks that time its frames. Its folder is a temporary one of its
// own (the data folder is dir/data), removed at the end; a benchmark may fill it before Start.
// Without a display the window system's offscreen (EGL) driver draws.
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/res/Resources.h"

struct InProcessGame {
    std::filesystem::path dir;
    std::unique_ptr<engine::Application> app;
    std::string error;   // why the game did not come up; empty when it did

    explicit InProcessGame(const std::string& name) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("shardlands-" + name + "-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "data");
    }
    ~InProcessGame() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    std::filesystem::path dataDir() const { return dir / "data"; }

    // Starts the game with `script` and runs it up to `gameSeconds` of game time.
    bool Start(const std::string& script, double gameSeconds) {
        std::ofstream(dir / "script.txt") << script;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto& res = engine::Resources::Main();
        res.AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        res.AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::AppOptions options;
        options.width = 1080;
        options.height = 1920;
        options.dataDir = dataDir().string();
        options.scriptFile = (dir / "script.txt").string();
        options.extra = {"--lang", "En"};
        app = std::make_unique<engine::Application>(options);
        if (!app->Init(error)) return false;
        const engine::AppModes::Start* start = engine::AppModes::Find("game");
        if (!start || !(*start)(*app, {})) {
            error = "the game did not start";
            return false;
        }
        while (app->engine().time().time < gameSeconds)
            if (!app->RunOneFrame()) {
                error = "the game stopped before " + std::to_string(gameSeconds) + " s of game time";
                return false;
            }
        return true;
    }

    // One frame, drawn to the end (glFinish), so that its time is the whole frame's.
    void Frame() {
        app->RunOneFrame();
        glFinish();
    }
};
