// Shardlands: the desktop entry. Parses the command line, points the resource index at the game's
// content (its install prefix, or the build and source trees of a development build), and runs the
// chosen mode (the game unless --demo, --preview, ...).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/InstanceDoor.h"
#include "engine/app/ScriptRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/model/PictureLink.h"
#include "engine/render/Font.h"
#include "engine/res/Resources.h"
#include "platform/Platform.h"
#include "src/app/StartupProblem.h"
#include "src/local/LocalManager.h"
#include "src/services/Version.h"

namespace {
bool g_Installed = false;  // this copy runs from an install prefix (for the `resources` state)

// False (with a message) when an installed game's content is missing: it then has nothing to run.
bool AddResourceRoots(const char* argv0, std::string& error) {
    auto& res = engine::Resources::Main();
    if (const char* env = std::getenv("SHARDLANDS_RESOURCES"); env && *env) res.AddRoot(env);
    const engine::ContentRoots content = engine::ChooseContentRoots(
        engine::Paths::ExecutableDir(argv0), SHARDLANDS_BUILD_BIN_DIR, SHARDLANDS_INSTALLED_RESOURCES,
        {SHARDLANDS_GENERATED_RESOURCES, SHARDLANDS_CONTENT_RESOURCES});
    for (const auto& root : content.roots) res.AddRoot(root);
    if (content.installed && !std::filesystem::is_directory(content.roots.front())) {
        error = "the game's content is missing (" + content.roots.front().string() + "); reinstall the game";
        return false;
    }
    g_Installed = content.installed;
    // Scripts can check where the content came from (the install test does).
    engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
        script.AddStateReporter("resources", [] {
            nlohmann::json roots = nlohmann::json::array();
            for (const auto& root : engine::Resources::Main().Roots()) roots.push_back(root.string());
            return nlohmann::json{{"installed", g_Installed}, {"roots", roots}};
        });
    });
    return true;
}
// The game's tables and its first screen: without them it would start with no interface. Empty
// when all can be read; else the first that cannot.
std::string MissingContent(const std::string& mode) {
    if (mode != "game") return "";
    for (const char* table : {"Stage", "Land", "Common", "String"}) {
        if (!engine::Resources::Main().Find(std::string("Table/") + table)) return std::string("Table/") + table;
        engine::Log::SetQuiet(true);
        const bool readable = !LocalManager::Load(table).empty();
        engine::Log::SetQuiet(false);
        if (!readable) return std::string("Table/") + table;
    }
    if (!engine::Resources::Main().Find("Layouts/UILobby", {".json"})) return "Layouts/UILobby";
    return "";
}

// Once the game has quit, the process ends within two seconds whatever a worker is doing (a
// picture being made, a cloud request waiting on a slow server or a hung mount). The save is
// written on the game's own thread at its save points, never by a worker, so nothing is lost by
// not waiting: the kernel closes the files and lets go of the data folder's lock.
constexpr auto kQuitGrace = std::chrono::milliseconds(1500);
std::atomic<bool> g_Ended{false};   // main has returned: the ordinary exit is under way

void EndWithinQuitTime(int code) {
    engine::Log::Info("quitting");
#ifdef __EMSCRIPTEN__
    (void)code;   // the page ends with its tab; there is no process to end
#else
    std::thread([code] {
        std::this_thread::sleep_for(kQuitGrace);
        if (g_Ended.load()) return;
        std::fflush(nullptr);
        std::_Exit(code);
    }).detach();
#endif
}
}  // namespace

int main(int argc, char** argv) {
    // A file-size limit must make a save fail with an error the game handles, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseAppOptions(argc, argv, options, error)) {
        std::cerr << "shardlands: " << error << "\n" << "Try 'shardlands --help' for the list of options.\n";
        return 2;
    }
    if (options.showVersion) std::cout << "shardlands " << Version::kText << "\n";
    if (options.showHelp) std::cout << engine::AppUsage();
    if (options.showVersion || options.showHelp) return 0;
    // A plain argument is a puzzle's link; anything else is a mistake on the command line. A link
    // that is damaged inside is the game's to tell, in the player's language, once it runs.
    if (!options.address.empty() && !engine::PictureLink::LooksLikeLink(options.address)) {
        std::cerr << "shardlands: unexpected argument \"" << options.address
                  << "\" (the game opens a puzzle's link, which ends in #p1. and the puzzle)\n"
                  << "Try 'shardlands --help' for the list of options.\n";
        return 2;
    }
    if (!AddResourceRoots(argv[0], error)) {
        StartupProblem::Report(StartupProblem::Kind::Content, error, options.extra);
        return 1;
    }
    auto app = std::make_unique<engine::Application>(options);
    using F = engine::Application::StartFailure;
    using K = StartupProblem::Kind;
    if (!app->Init(error)) {
        const F failure = app->startFailure();
        const std::string folder = engine::Paths::ExpectedDataDir().string();
        // The game already running on this folder shows its window: the player is where they
        // wanted to be, and this copy ends quietly.
        if (failure == F::SecondGame && engine::InstanceDoor::Knock(engine::Paths::ExpectedDataDir(), "raise", 3000) == "raised") {
            std::cerr << "shardlands: " << error << "; its window was brought to the front\n";
            app.reset();
            platform::Platform::UseFakes();
            return 0;
        }
        if (failure == F::DataFolder) StartupProblem::Report(K::DataFolder, folder, options.extra);
        else if (failure == F::SecondGame) StartupProblem::Report(K::SecondGame, folder, options.extra);
        else if (failure == F::NoDisplay) StartupProblem::Report(K::NoDisplay, "", options.extra);
        else if (failure == F::NoOpenGl) StartupProblem::Report(K::NoOpenGl, "", options.extra);
        std::cerr << "shardlands: " << error << "\n";   // the exact cause, for a report
        app.reset();
        platform::Platform::UseFakes();
        return 1;
    }
    if (const std::string missing = MissingContent(options.mode); !missing.empty()) {
        StartupProblem::Report(K::Content, missing, options.extra);
        app.reset();
        platform::Platform::UseFakes();
        return 1;
    }
    // Without its fonts every text of the game would be blank.
    if (const auto fonts = engine::Font::MissingFiles(); !fonts.empty()) {
        std::string list;
        for (const auto& f : fonts) list += (list.empty() ? "" : ", ") + f;
        StartupProblem::Report(K::Fonts, list, options.extra);
        app.reset();
        platform::Platform::UseFakes();
        return 1;
    }
    // The platform services end when the game does, after it and before the libraries' own exit
    // handlers: the cloud services' worker thread must finish while OpenSSL can still free its state.
    const int code = engine::Application::RunToEnd(std::move(app), [](int) { platform::Platform::UseFakes(); }, EndWithinQuitTime);
    g_Ended = true;
    return code;
}
