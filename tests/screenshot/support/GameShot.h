#pragma once
// What the screenshot tests share: the real game binary run under Xvfb with Mesa's software
// renderer, and a screenshot it wrote read back as RGB pixels.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <stb_image.h>

namespace gameshot {

// A PNG as RGB bytes, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Load(const std::filesystem::path& png) {
        int n = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &width, &height, &n, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    // The pixel at x, y with y from the bottom, like screen points.
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The largest difference of one channel.
inline int Distance(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

inline std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Runs the game under Xvfb on a screen of `screen` ("WxH") with `arguments` after the binary,
// both outputs into `log`; `environment` ("NAME=value ...") goes before the command. The exit
// status of the run.
inline int RunGame(const std::string& arguments, const std::filesystem::path& log, const std::string& screen = "1080x1920",
                   const std::string& environment = "") {
    const std::string cmd = environment + (environment.empty() ? "" : " ") + std::string(SHARDLANDS_XVFB_RUN) +
                            " -a -s \"-screen 0 " + screen + "x24\" \"" + SHARDLANDS_GAME_BINARY + "\" " + arguments + " > " +
                            Quoted(log) + " 2>&1";
    return std::system(cmd.c_str());
}

}  // namespace gameshot
