// The camera place that frames a new decoration: the whole box lies inside the picture, in its
// upper part, for small and large decorations seen from the close-up's direction.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "src/lobby/DecoFraming.h"

namespace {

TEST(DecoFraming, TheWholeBoxShowsInTheUpperPartOfThePicture) {
    struct Case {
        const char* name;
        glm::vec3 centre, extents;
    };
    const Case cases[] = {
        {"a small flower near the middle", {1.0f, 0.5f, 2.0f}, {0.4f, 0.5f, 0.4f}},
        {"a tall tree to the left", {-6.0f, 3.0f, 4.0f}, {1.5f, 3.0f, 1.5f}},
        {"a wide house at the back", {2.0f, 2.0f, 9.0f}, {4.0f, 2.0f, 3.0f}},
    };
    // The field of view is vertical; at this portrait aspect the width spans only about 24
    // degrees, so wide boxes are limited by the sides.
    const float fov = 42.0f, aspect = 1080.0f / 1920.0f;
    const float pitch = glm::radians(22.0f);
    // Looking 22 degrees down gives forward (0, -0.37, 0.93) and up (0, 0.93, 0.37), unit vectors
    // at right angles.
    const glm::vec3 forward(0.0f, -std::sin(pitch), std::cos(pitch)), up(0.0f, std::cos(pitch), std::sin(pitch));
    for (const Case& c : cases) {
        const glm::vec3 eye = DecoFraming::Position(c.centre, c.extents, forward, up, fov, aspect, 5.0f);
        const glm::mat4 view = glm::lookAtLH(eye, eye + forward, up);
        const glm::mat4 proj = glm::perspectiveLH(glm::radians(fov), aspect, 0.1f, 200.0f);
        // Both start at the opposite edge, so the first corner inside the picture replaces them.
        float top = -1.0f, bottom = 1.0f;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the number picks a side on one axis: corner 5 is +x, -y, +z.
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const glm::vec4 clip = proj * view * glm::vec4(c.centre + sign * c.extents, 1.0f);
            // Must hold before the division: a point behind the camera has a negative w and would
            // be mirrored into the picture.
            ASSERT_GT(clip.w, 0.0f) << c.name << ": in front of the camera";
            const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
            EXPECT_LT(std::fabs(ndc.x), 1.0f) << c.name << ": corner " << corner << " inside the width";
            EXPECT_LT(std::fabs(ndc.y), 1.0f) << c.name << ": corner " << corner << " inside the height";
            top = std::max(top, ndc.y);
            bottom = std::min(bottom, ndc.y);
        }
        // The picture runs from -1 to 1, so 0.1 is a twentieth of its height above the middle.
        EXPECT_GT((top + bottom) * 0.5f, 0.1f) << c.name << ": above the middle, clear of the story line";
    }
}

TEST(DecoFraming, NeverNearerThanAsked) {
    // A box this tiny would fit from about 0.05 units away, so the last argument, the least
    // distance of 8, decides and puts the eye at z = -8.
    const glm::vec3 eye = DecoFraming::Position({0, 0, 0}, {0.01f, 0.01f, 0.01f}, {0, 0, 1}, {0, 1, 0}, 42.0f, 0.5625f, 8.0f);
    EXPECT_NEAR(eye.z, -8.0f, 1e-4f);
}

}  // namespace
