#include "engine/model/PictureModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

// Picture models carry no images; a model that names one still loads, the image is ignored.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

// Returns the empty result itself, so a caller can report and leave in one statement.
std::optional<PictureModel> Fail(const std::string& where, const std::string& what, std::string* error) {
    const std::string line = "Picture model " + where + ": " + what;
    Log::Error(line);
    if (error) *error = line;
    return std::nullopt;
}

// A buffer must be embedded: a model never makes the game open another file by a name it holds.
std::optional<std::string> CheckBuffersEmbedded(const nlohmann::json& doc) {
    // Runs on the raw JSON before tinygltf sees it, since the loader would resolve a file name in
    // a buffer against the model's folder. A document without a buffers array passes here, and the
    // accessor checks deal with it later.
    const auto buffers = doc.find("buffers");
    if (buffers == doc.end() || !buffers->is_array()) return std::nullopt;
    for (std::size_t i = 0; i < buffers->size(); ++i) {
        // An entry that is not an object also ends up as "no embedded data", because find gives
        // end() on any other JSON type.
        const auto& buffer = (*buffers)[i];
        const auto uri = buffer.find("uri");
        if (uri == buffer.end()) return "buffer " + std::to_string(i) + " has no embedded data";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (!uri->is_string() || uri->get<std::string>().rfind("data:", 0) != 0)
            return "buffer " + std::to_string(i) + " is not embedded as a data URI";
    }
    return std::nullopt;
}

// The float elements of an accessor, checked against the type the format asks for.
std::optional<std::string> ReadFloats(const tinygltf::Model& gltf, int accessorIndex, int wantType,
                                      const char* attribute, std::vector<float>& out, std::size_t& count) {
    const std::string name = attribute;
    const char* typeName = wantType == TINYGLTF_TYPE_VEC3 ? "VEC3" : "VEC4";
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(gltf.accessors.size()))
        return name + " names a missing accessor";
    const tinygltf::Accessor& accessor = gltf.accessors[accessorIndex];
    if (accessor.type != wantType || accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor.normalized)
        return name + " must be a " + typeName + " float accessor";
    // A sparse accessor keeps some of its values in a separate list; reading just the buffer view
    // would give wrong numbers.
    if (accessor.sparse.isSparse) return name + " uses a sparse accessor, which is not supported";
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size()))
        return name + " has no buffer view";
    const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) return name + " has no buffer";
    const std::vector<unsigned char>& data = gltf.buffers[view.buffer].data;

    const std::size_t components = wantType == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    const std::size_t elementSize = components * sizeof(float);
    // A stride of 0 means the elements are tightly packed: 12 bytes apart for VEC3, 16 for VEC4. A
    // larger stride lets positions and colours be interleaved in one view.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    count = accessor.count;
    if (stride < elementSize) return name + " has a byte stride smaller than its elements";
    // The last element needs only its own bytes, not a whole stride. Three VEC3 elements with
    // stride 16 end at start + 2 * 16 + 12 = start + 44. A count of 0 is handled apart because
    // count - 1 would wrap around.
    const std::size_t end = count == 0 ? start : start + (count - 1) * stride + elementSize;
    if (end > view.byteOffset + view.byteLength || end > data.size()) return name + " reaches past the end of its buffer";

    out.resize(count * components);
    // Copies element by element, which drops any gap between them: out is packed whatever the
    // stride was. memcpy also copes with a start that is not aligned for floats.
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(&out[i * components], data.data() + start + i * stride, elementSize);
    return std::nullopt;
}

// A missing key is not a problem: value keeps what the caller put there, which is how the model's
// defaults survive.
std::optional<std::string> ReadExtra(const tinygltf::Value& extras, const char* key, float& value) {
    if (!extras.IsObject() || !extras.Has(key)) return std::nullopt;
    const tinygltf::Value& v = extras.Get(key);
    if (!v.IsNumber()) return std::string("extras.") + key + " is not a number";
    value = static_cast<float>(v.GetNumberAsDouble());
    return std::nullopt;
}

}  // namespace

std::optional<PictureModel> PictureModel::LoadFile(const std::filesystem::path& file, std::string* error) {
    const std::string where = file.string();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as not found.
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(where, "file not found", error);
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) return Fail(where, "file cannot be read", error);

    // A JSON check of our own first, so that the error says where the text breaks.
    nlohmann::json doc;
    try {
        doc = ParseJson(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // Parse errors are caught here because loading reports failure by its return value, not by
        // exceptions.
        return Fail(where, "not valid JSON (at byte " + std::to_string(e.byte) + ")", error);
    }
    if (!doc.is_object()) return Fail(where, "not a glTF document (the JSON is not an object)", error);
    if (auto problem = CheckBuffersEmbedded(doc)) return Fail(where, *problem, error);

    tinygltf::Model gltf;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&IgnoreImage, nullptr);
    std::string err, warn;
    if (!loader.LoadASCIIFromString(&gltf, &err, &warn, text->data(), static_cast<unsigned>(text->size()),
                                    file.parent_path().string())) {
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
        return Fail(where, "not a readable glTF 2.0 file (" + err + ")", error);
    }

    // The picture is the first node that holds a mesh.
    const auto node = std::find_if(gltf.nodes.begin(), gltf.nodes.end(), [](const tinygltf::Node& n) { return n.mesh >= 0; });
    if (node == gltf.nodes.end()) return Fail(where, "no node with a mesh", error);
    if (node->mesh >= static_cast<int>(gltf.meshes.size())) return Fail(where, "the node names a missing mesh", error);
    // Corners are copied exactly as stored, so a transform on the node would be lost and the
    // picture shown in the wrong place or size. Refusing it makes the mistake visible.
    if (!node->matrix.empty() || !node->translation.empty() || !node->rotation.empty() || !node->scale.empty())
        return Fail(where, "the picture node has a transform; positions must be stored as they are shown", error);
    const tinygltf::Mesh& mesh = gltf.meshes[node->mesh];
    if (mesh.primitives.empty()) return Fail(where, "the mesh has no primitives", error);

    PictureModel model;
    // The node's name wins, then the mesh's, then the file name without its extension.
    model.name = !node->name.empty() ? node->name : !mesh.name.empty() ? mesh.name : file.stem().string();
    // Triangles of all primitives are appended to one list, in file order.
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) return Fail(where, "the mesh is not made of triangles", error);
        if (primitive.indices >= 0) return Fail(where, "the mesh is indexed; every triangle must have its own corners", error);
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return Fail(where, "the mesh has no POSITION", error);
        const auto color = primitive.attributes.find("COLOR_0");
        if (color == primitive.attributes.end()) return Fail(where, "the mesh has no COLOR_0", error);

        std::vector<float> positions, colors;
        std::size_t positionCount = 0, colorCount = 0;
        if (auto problem = ReadFloats(gltf, position->second, TINYGLTF_TYPE_VEC3, "POSITION", positions, positionCount))
            return Fail(where, *problem, error);
        if (auto problem = ReadFloats(gltf, color->second, TINYGLTF_TYPE_VEC4, "COLOR_0", colors, colorCount))
            return Fail(where, *problem, error);
        // The loop below uses one vertex index for both arrays and takes three vertices per
        // triangle, so it relies on equal counts and on a multiple of three.
        if (positionCount != colorCount) return Fail(where, "POSITION and COLOR_0 have different counts", error);
        if (positionCount % 3 != 0) return Fail(where, "the vertex count is not a multiple of three", error);

        for (std::size_t t = 0; t < positionCount / 3; ++t) {
            PictureTriangle triangle;
            for (std::size_t c = 0; c < 3; ++c) {
                // Triangle 2, corner 1 is vertex 7: its position starts at float 21 and its colour
                // at float 28.
                const std::size_t v = t * 3 + c;
                triangle.positions[c] = {positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]};
                triangle.colors[c] = {colors[v * 4], colors[v * 4 + 1], colors[v * 4 + 2], colors[v * 4 + 3]};
            }
            model.triangles.push_back(triangle);
        }
    }

    // The pointers lead to the model's own fields, which still hold their defaults here. An absent
    // extra leaves its default, while one that is not a number fails the whole load.
    for (auto [key, value] : {std::pair{"angleX", &model.angleX}, std::pair{"angleY", &model.angleY},
                              std::pair{"angleZ", &model.angleZ}, std::pair{"frontToBackSpace", &model.frontToBackSpace}}) {
        if (auto problem = ReadExtra(node->extras, key, *value)) return Fail(where, *problem, error);
    }
    return model;
}

std::optional<PictureModel> PictureModel::Load(std::string_view resourcePath, std::string* error) {
    const std::optional<std::filesystem::path> file = Resources::Main().Find(resourcePath, {".gltf"});
    if (!file) return Fail(std::string(resourcePath), "no such resource (looked for a .gltf file)", error);
    return LoadFile(*file, error);
}

}  // namespace engine
