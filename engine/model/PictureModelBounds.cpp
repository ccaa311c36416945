// The bounds of a picture model, apart from the file reader so that code that only handles models
// in memory (the link's coder and its fuzz run) needs nothing of glTF.
#include <limits>

#include <glm/common.hpp>

#include "engine/model/PictureModel.h"

namespace engine {

glm::vec3 PictureModel::BoundsMin() const {
    if (triangles.empty()) return glm::vec3(0.0f);
    glm::vec3 low(std::numeric_limits<float>::max());
    for (const PictureTriangle& t : triangles)
        for (const glm::vec3& p : t.positions) low = glm::min(low, p);
    return low;
}

glm::vec3 PictureModel::BoundsMax() const {
    if (triangles.empty()) return glm::vec3(0.0f);
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const PictureTriangle& t : triangles)
        for (const glm::vec3& p : t.positions) high = glm::max(high, p);
    return high;
}

}  // namespace engine
