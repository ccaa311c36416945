#pragma once
// Writes a PictureModel as the game's picture model file (glTF 2.0 text, one embedded buffer; see
// docs/formats/picture-model.md). Used by the picture tool and by tests. The text depends only on
// the model, so the same model always gives the same bytes. It never changes the model and never
// writes anywhere but the file it is given.
#include <filesystem>
#include <string>

#include "engine/model/PictureModel.h"

namespace engine {

class PictureModelWriter {
public:
    // The whole file text for a model. Angles and depth are written to 1/1000 of their unit.
    static std::string ToText(const PictureModel& model);
    // Writes ToText(model) to file (parent folders are created); false with *error when it fails.
    static bool WriteFile(const PictureModel& model, const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
