#pragma once
// A puzzle picture as it comes from its model file: a flat list of triangles, each with its own
// three corners and three colours (so colours stay flat), plus the picture's own turn and depth
// scatter. It is plain data: the play screen turns it into piece objects, meshes and materials;
// nothing here renders, keeps GL state or knows about pieces.
//
// The file format (glTF 2.0 text with an embedded buffer) is described in
// docs/formats/picture-model.md. Loading never throws: a file that cannot be used gives nullopt,
// an error line in the log and, when asked for, the same text in *error. Every error names the file.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One shard of a picture: corners in the game's coordinates (+X right, +Y up, z = 0 for a flat
// picture) and an RGBA colour per corner, 0..1, used as they are (no colour-space conversion).
struct PictureTriangle {
    std::array<glm::vec3, 3> positions{};
    std::array<glm::vec4, 3> colors{};
};

struct PictureModel {
    static constexpr float kDefaultFrontToBackSpace = 0.5f;

    std::string name;                                      // the picture's name ("apple")
    std::vector<PictureTriangle> triangles;                // in file order
    float angleX = 0.0f;                                   // degrees added to the body's turn
    float angleY = 0.0f;
    float angleZ = 0.0f;
    float frontToBackSpace = kDefaultFrontToBackSpace;     // half-width of the random depth offset

    // Reads a model file; nullopt (error logged and stored in *error) when it cannot be used.
    static std::optional<PictureModel> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Reads a model by resource path ("Model2D/apple") through Resources::Main(), as a ".gltf" file.
    static std::optional<PictureModel> Load(std::string_view resourcePath, std::string* error = nullptr);

    glm::vec3 BoundsMin() const;   // smallest corner coordinates of all triangles; zero when empty
    glm::vec3 BoundsMax() const;   // largest corner coordinates of all triangles; zero when empty
};

}  // namespace engine
