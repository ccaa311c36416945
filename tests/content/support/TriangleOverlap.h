#pragma once
// Whether two sets of triangles meet in space: some edge of one passes through a triangle of the
// other (triangles that only lie flat against each other in one plane are not counted); and
// whether a piece stands inside a flat cut-out taken as the solid thing it shows.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace landoverlap {

struct Triangle {
    std::array<glm::vec3, 3> p;
};

struct Piece {
    std::string name;
    std::vector<Triangle> triangles;
};

// A point where the two pieces meet, or nothing when they are apart.
std::optional<glm::vec3> Meet(const Piece& a, const Piece& b);

// A flat cut-out standing in the plane z = 0 (its triangles' x and y), taken as the thing it shows:
// as deep as `depth` on either side of its plane. A point of `other` (given in the cut-out's own
// frame) inside that solid, or nothing.
std::optional<glm::vec3> InCutOut(const std::vector<Triangle>& cutOut, float depth, const Piece& other);

// True when the piece lies flat on the ground: no higher than `height` above y = 0.
bool LiesFlat(const Piece& piece, float height = 0.15f);
// True when the piece hangs in the air: nothing of it lower than `height` above y = 0.
bool Hovers(const Piece& piece, float height = 0.6f);

}  // namespace landoverlap
