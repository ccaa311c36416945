// In a page there is no librsvg: SVG pictures are not read by the picture converter there, and
// the player is told so in the converter's own words.
#include "tools/picture/RasterImage.h"

namespace picture {

std::optional<RasterImage> RasterImage::LoadSvg(const std::filesystem::path& file, int, std::string* error) {
    if (error) *error = file.string() + ": SVG pictures are read by the desktop game; choose a PNG or JPEG picture here";
    return std::nullopt;
}

}  // namespace picture
