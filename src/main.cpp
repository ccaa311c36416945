// Shardlands: the desktop entry. Parses the command line, points the resource index at the packed
// and source resources, and runs the chosen mode (the game unless --demo, --preview, ...).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "src/app/Version.h"

namespace {
void AddResourceRoots(const char* argv0) {
    auto& res = engine::Resources::Main();
    // A packaged build keeps its resources next to the binary; a development build reads the
    // build tree's packed tables and the source tree's assets.
    std::error_code ec;
    auto exeDir = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
    if (const char* env = std::getenv("SHARDLANDS_RESOURCES")) res.AddRoot(env);
    if (std::filesystem::is_directory(exeDir / "resources")) res.AddRoot(exeDir / "resources");
    res.AddRoot(SHARDLANDS_GENERATED_RESOURCES);
    res.AddRoot(SHARDLANDS_CONTENT_RESOURCES);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "shardlands " << Version::kText << "\n";
        return 0;
    }
    // A file-size limit must make a save fail with an error the game handles, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseAppOptions(argc, argv, options, error)) {
        if (!error.empty()) std::cerr << "shardlands: " << error << "\n";
        std::cerr << engine::AppUsage() << "       shardlands --version\n";
        return error.empty() ? 0 : 2;
    }
    AddResourceRoots(argv[0]);
    engine::Application app(options);
    if (!app.Init(error)) {
        std::cerr << "shardlands: " << error << "\n";
        return 1;
    }
    return app.Run();
}
