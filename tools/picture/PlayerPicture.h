#pragma once
// How a player's own picture (PNG, JPEG or SVG) becomes a puzzle: drawn or shrunk to 512 pixels on
// its longer side, a photo's plain background cut away, cut into at most 250 pieces with a seed
// taken from its name, so the same file always gives the same puzzle. My pictures and the
// picture tool's --link both make their puzzles here, so a link made on the command line is the
// puzzle the game would make of the same file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/model/PictureModel.h"

namespace picture {

class PlayerPicture {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;   // a picture file larger than this is refused
    static constexpr int kTriangles = 250;                       // the game's own pictures' budget
    static constexpr int kDrawSize = 512;

    // The puzzle of one file; nullopt with *error (one line, no file name) when there is none.
    // `progress` hears 0..0.9 as the work goes on; `triangles` is the budget.
    static std::optional<engine::PictureModel> Convert(const std::filesystem::path& source, const std::string& name,
                                                       const std::function<void(float)>& progress, std::string* error,
                                                       int triangles = kTriangles);
    static std::uint64_t SeedOf(const std::string& name);   // the same name, the same seed (never 0)
};

}  // namespace picture
