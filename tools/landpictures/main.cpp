// shardlands-land-pictures: draws the land browser's picture of every land in use from the land's
// own scene and writes it as OUT/<land resource>.png.
//
//   shardlands-land-pictures --lands Land.json --resources DIR [--resources DIR ...] --out DIR
//
// The resource folders are searched in order for the scenes and the pictures their decorations
// stand on. A GL context is needed: a hidden window, or SDL's offscreen (EGL) driver without a
// display. Any land that cannot be drawn fails the run, naming the land.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/res/Resources.h"
#include "src/lobby/LandPicture.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "shardlands-land-pictures: %s\nusage: shardlands-land-pictures --lands Land.json --resources DIR [...] --out DIR\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path lands, out;
    std::vector<std::filesystem::path> roots;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--lands") == 0 && hasValue) lands = argv[++i];
        else if (std::strcmp(argv[i], "--resources") == 0 && hasValue) roots.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--out") == 0 && hasValue) out = argv[++i];
        else return Usage((std::string("unknown or incomplete option ") + argv[i]).c_str());
    }
    if (lands.empty() || out.empty() || roots.empty()) return Usage("--lands, --resources and --out are needed");

    nlohmann::json table;
    try {
        std::ifstream in(lands);
        if (!in) return Usage(("cannot read " + lands.string()).c_str());
        table = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        return Usage((lands.string() + " is not a land table: " + e.what()).c_str());
    }
    if (!table.is_array()) return Usage((lands.string() + " is not a list of lands").c_str());

    for (const auto& root : roots) engine::Resources::Main().AddRoot(root);
    engine::HiddenGlWindow window(16, 16);
    if (!window.ok()) {
        std::fprintf(stderr, "shardlands-land-pictures: no GL context: %s\n", window.error().c_str());
        return 1;
    }
    engine::Engine engine;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int drawn = 0;
    for (const auto& land : table) {
        if (!land.is_object() || !land.value("isUse", false)) continue;
        const std::string resource = land.value("resource", std::string());
        if (resource.empty()) continue;
        auto picture = LandPicture::Render(resource);
        const std::filesystem::path file = out / (resource + ".png");
        if (!picture || !engine::WritePng(file, *picture)) {
            std::fprintf(stderr, "shardlands-land-pictures: the picture of %s could not be made\n", resource.c_str());
            return 1;
        }
        std::printf("shardlands-land-pictures: %s (%d x %d)\n", file.string().c_str(), picture->width, picture->height);
        ++drawn;
    }
    if (drawn == 0) return Usage("no land in use");
    return 0;
}
