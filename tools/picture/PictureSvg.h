#pragma once
// A picture model drawn as an SVG file: each triangle a polygon of its colour (the mean of its
// corners'), 512 pixels on the longer side, the right way up. It is how a puzzle that came without
// a picture (from a link) is kept as a picture among the player's own, and converting the file
// again gives a puzzle of the same look.
#include <string>

#include "engine/model/PictureModel.h"

namespace picture {

std::string PictureSvgText(const engine::PictureModel& model);

}  // namespace picture
