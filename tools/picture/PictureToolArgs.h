#pragma once
// The command line of shardlands-picture, read into plain values. Two forms:
//   shardlands-picture INPUT -o OUTPUT [--triangles N] [--seed S] [--angles X,Y,Z] [--depth D]
//                      [--name NAME] [--size PX] [--keep-background] [--preview FILE.png]
//                      [--preview-edges] [--verbose]
//   shardlands-picture --sheet OUT.png [--columns N] MODEL.gltf...
//   shardlands-picture --link PICTURE [--name NAME] [--best SECONDS] [--triangles N]
// Parsing only checks and converts; it opens no files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace picture {

struct PictureToolArgs {
    // The most pieces a picture may have: what the game draws in one call, and a cut that still
    // takes about a minute (the cutting time grows faster than the square of the count).
    static constexpr int kMaxTriangles = 5000;

    std::string input;                   // PNG, JPEG or SVG
    std::string output;                  // the .gltf to write
    int triangles = 250;                 // the default budget: see docs/formats/picture-model.md
    std::uint64_t seed = 1;
    std::optional<glm::vec3> angles;
    float depth = 0.5f;
    std::string name;                    // defaults to the output file's name without extension
    int size = 512;                      // SVG drawing size in pixels (and the PNG size limit)
    std::string preview;                 // optional PNG of the result
    bool previewEdges = false;
    bool keepBackground = false;         // a photo's plain background is cut away unless this is set
    bool verbose = false;

    std::string sheet;                   // contact sheet mode: the PNG to write
    int columns = 8;
    std::vector<std::string> models;     // contact sheet mode: the models to draw

    std::string link;                    // link mode: the picture made into a puzzle as My pictures makes it
    std::optional<double> best;          // link mode: the maker's best time, seconds
    bool trianglesGiven = false;         // --triangles was given (link mode keeps My pictures' budget otherwise)

    // Reads the arguments after the program name; nullopt with *error (one line) when they are wrong.
    static std::optional<PictureToolArgs> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();          // the usage text
};

}  // namespace picture
