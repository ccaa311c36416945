#pragma once
// Flat drawings of picture models for people to look at: one model as the player will see it once
// solved (optionally with the piece edges drawn in), or many side by side on a labelled contact
// sheet. Stateless; it only reads the models it is given and never touches files.
#include <string>
#include <utility>
#include <vector>

#include "engine/model/PictureModel.h"
#include "tools/picture/RasterImage.h"

namespace picture {

class PicturePreview {
public:
    // The model drawn flat into a size x size image on a light background; edges darkens piece borders.
    static RasterImage Render(const engine::PictureModel& model, int size, bool edges);
    // Named models in a grid of cell-sized previews, each with its name and triangle count below.
    static RasterImage Sheet(const std::vector<std::pair<std::string, engine::PictureModel>>& models, int cell, int columns);
};

}  // namespace picture
