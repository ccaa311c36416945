/*
 * Packs a model's corners and colours into one byte buffer and describes it with glTF JSON, the
 * buffer itself embedded as Base64. ToText builds everything in memory and WriteFile puts that
 * text on disk. The layout fits what PictureModel::LoadFile accepts: no indices, no node transform
 * and float accessors, so a change here must be matched there.
 */
#include "engine/model/PictureModelWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr int kFloat = 5126;          // glTF component type FLOAT
constexpr int kArrayBuffer = 34962;   // glTF buffer view target for vertex data
constexpr int kTriangles = 4;         // glTF primitive mode TRIANGLES

// Each three bytes become four digits of six bits; missing bytes count as zero and their digits
// become '='. The single byte 0x4D gives the chunk 0x4D0000, digits 19 and 16, and so "TQ==".
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const unsigned int chunk = (bytes[i] << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += left > 1 ? digits[(chunk >> 6) & 63] : '=';
        out += left > 2 ? digits[chunk & 63] : '=';
    }
    return out;
}

// Floats go into the buffer in little-endian order, as glTF asks (every platform we ship is).
void Append(std::vector<unsigned char>& bytes, float value) {
    unsigned char raw[sizeof(float)];
    std::memcpy(raw, &value, sizeof(float));
    bytes.insert(bytes.end(), raw, raw + sizeof(float));
}

// Goes through double to keep the text short: 0.1f widened directly would print as
// 0.10000000149011612, but here it gives 0.1.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

}  // namespace

std::string PictureModelWriter::ToText(const PictureModel& model) {
    std::vector<unsigned char> bytes;
    const std::size_t vertexCount = model.triangles.size() * 3;
    // Seven floats per vertex, three for the position and four for the colour. One triangle takes
    // 84 bytes: 36 of positions, then 48 of colours.
    bytes.reserve(vertexCount * 7 * sizeof(float));
    for (const PictureTriangle& t : model.triangles)
        for (const glm::vec3& p : t.positions) { Append(bytes, p.x); Append(bytes, p.y); Append(bytes, p.z); }
    // Serves twice below, as the length of the position view and as the offset of the colour view.
    const std::size_t positionBytes = bytes.size();
    for (const PictureTriangle& t : model.triangles)
        for (const glm::vec4& c : t.colors) { Append(bytes, c.x); Append(bytes, c.y); Append(bytes, c.z); Append(bytes, c.w); }
    const std::size_t colorBytes = bytes.size() - positionBytes;

    // glTF asks for the bounds of POSITION; the float values are written exactly.
    const glm::vec3 low = model.BoundsMin(), high = model.BoundsMax();
    using Json = nlohmann::ordered_json;
    // The ordered variant keeps keys in the order they are added here.
    Json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "shardlands-picture"}};
    doc["scene"] = 0;
    doc["scenes"] = Json::array({{{"nodes", {0}}}});
    // The extras keys must stay the same as those LoadFile looks up; a renamed one would silently
    // load as its default.
    doc["nodes"] = Json::array({{{"name", model.name},
                                 {"mesh", 0},
                                 {"extras", {{"angleX", Rounded(model.angleX)},
                                             {"angleY", Rounded(model.angleY)},
                                             {"angleZ", Rounded(model.angleZ)},
                                             {"frontToBackSpace", Rounded(model.frontToBackSpace)}}}}});
    doc["meshes"] = Json::array({{{"name", model.name},
                                  {"primitives", Json::array({{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}}},
                                                               {"mode", kTriangles}}})}}});
    // Order matters: the mesh attributes refer to these by index, 0 for POSITION and 1 for
    // COLOR_0.
    doc["accessors"] = Json::array({
        {{"bufferView", 0}, {"componentType", kFloat}, {"count", vertexCount}, {"type", "VEC3"},
         {"min", {low.x, low.y, low.z}}, {"max", {high.x, high.y, high.z}}},
        {{"bufferView", 1}, {"componentType", kFloat}, {"count", vertexCount}, {"type", "VEC4"}},
    });
    doc["bufferViews"] = Json::array({
        {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", positionBytes}, {"target", kArrayBuffer}},
        {{"buffer", 0}, {"byteOffset", positionBytes}, {"byteLength", colorBytes}, {"target", kArrayBuffer}},
    });
    // The length counts the raw bytes, not the longer Base64 text.
    doc["buffers"] = Json::array({{{"byteLength", bytes.size()},
                                   {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}});
    return doc.dump(1) + "\n";
}

bool PictureModelWriter::WriteFile(const PictureModel& model, const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // The result in ec is not looked at: if the folder could not be made, the write below fails
    // and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!WriteFileAtomic(file, ToText(model))) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
