#pragma once
// Turns a picture file into a puzzle model: one root object with a Model2DController (the file's
// angleX/Y/Z and frontToBackSpace) and, under it, one object per triangle with its own
// three-corner mesh (corners relative to the triangle's centre, so it turns about its centre when
// it faces the camera), a MeshRenderer with the model's one shared "Velomar/UnlitVertexColor"
// material, and the object placed at the triangle's centre.
//
// "Model2D/" + name gives the puzzle form, laid out for the puzzle camera (PuzzleCamera), which
// looks at the picture from +Z towards -Z: x is mirrored so the picture reads the right way round
// from there. "UIOnly/" + name gives the display copy for the stage cards: the same file (the
// path is mapped onto the Model2D file here), in the file's own coordinates (+x right, +y up seen
// from -Z), merged into one stencil-masked mesh on the root (SpawnInUI).
//
// The caller owns the returned root (a scene root when no parent is given). A file that cannot be
// read logs an error naming the file and gives no object.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Object;
struct PictureModel;
}  // namespace engine

class ModelLoader {
public:
    static constexpr const char* kModel2D = "Model2D/";
    static constexpr const char* kUIOnly = "UIOnly/";
    // How far (picture units; the picture is 4 wide, about 800 px on a phone) the puzzle form's
    // pieces reach over their neighbours so no seam shows between them: about a pixel.
    static constexpr float kSeamOverlap = 0.006f;

    // "Model2D/NAME" (puzzle form) or "UIOnly/NAME" (merged card copy); nullptr when it cannot be read.
    static engine::Object* Load(std::string_view resourcePath, engine::Object* parent = nullptr);
    // A picture file on disk (for example one just made by the picture tool), in the puzzle form.
    static engine::Object* LoadFile(const std::filesystem::path& file, engine::Object* parent = nullptr);
    // Builds the object tree of a picture read already; `mirrorX` lays it out for the puzzle camera;
    // every piece grows about its centre so its corners move out by at least `seamOverlap`.
    static engine::Object* Build(const engine::PictureModel& model, engine::Object* parent, bool mirrorX,
                                 float seamOverlap = 0.0f);
    // Points "UIOnly/NAME" at the file of "Model2D/NAME" in the resource index; false when there is none.
    static bool MapUIOnly(std::string_view name);
};
