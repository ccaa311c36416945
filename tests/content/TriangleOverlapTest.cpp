// The check the land overlap test stands on: two pieces meet when an edge of one passes through a
// triangle of the other, whichever of the two is the smaller.
#include <gtest/gtest.h>

#include "content/support/TriangleOverlap.h"

namespace {

using landoverlap::Piece;
using landoverlap::Triangle;

// A flat square picture of side 2 standing upright (in x and y) at depth z, its lower edge at y = 0.
Piece Picture(float x, float z) {
    Piece p{"picture", {}};
    p.triangles.push_back({{glm::vec3(x - 1, 0, z), glm::vec3(x + 1, 0, z), glm::vec3(x + 1, 2, z)}});
    p.triangles.push_back({{glm::vec3(x - 1, 0, z), glm::vec3(x + 1, 2, z), glm::vec3(x - 1, 2, z)}});
    return p;
}

// A thin upright pole of four faces, `w` wide, from y0 to y1 at (x, z).
Piece Pole(float x, float z, float w = 0.1f, float y0 = 0.0f, float y1 = 3.0f) {
    Piece p{"pole", {}};
    const glm::vec3 c[4] = {{x - w, 0, z - w}, {x + w, 0, z - w}, {x + w, 0, z + w}, {x - w, 0, z + w}};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 a = c[i], b = c[(i + 1) % 4];
        glm::vec3 a0 = a, b0 = b, a1 = a, b1 = b;
        a0.y = b0.y = y0;
        a1.y = b1.y = y1;
        p.triangles.push_back({{a0, b0, b1}});
        p.triangles.push_back({{a0, b1, a1}});
    }
    return p;
}

TEST(TriangleOverlapTest, PiecesMeetOnlyWhereOneRunsThroughTheOther) {
    struct Case {
        const char* what;
        Piece a, b;
        bool meet;
    };
    const Case cases[] = {
        {"a pole through the middle of a picture", Picture(0, 0), Pole(0, 0), true},
        {"a pole through the picture's edge", Picture(0, 0), Pole(0.98f, 0), true},
        {"a pole behind the picture", Picture(0, 0), Pole(0, 0.5f), false},
        {"a pole beside the picture", Picture(0, 0), Pole(1.5f, 0), false},
        {"a short pole under the picture's lower edge", Picture(0, 0), Pole(0, 0, 0.1f, -1.0f, -0.1f), false},
        {"two pictures crossing", Picture(0, 0), [] {
             Piece p{"turned", {}};
             p.triangles.push_back({{glm::vec3(0, 0, -1), glm::vec3(0, 0, 1), glm::vec3(0, 2, 1)}});
             p.triangles.push_back({{glm::vec3(0, 0, -1), glm::vec3(0, 2, 1), glm::vec3(0, 2, -1)}});
             return p;
         }(), true},
        {"two pictures side by side in one plane", Picture(0, 0), Picture(3, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(landoverlap::Meet(c.a, c.b).has_value(), c.meet) << c.what;
        EXPECT_EQ(landoverlap::Meet(c.b, c.a).has_value(), c.meet) << c.what << " (the other way round)";
    }
}

TEST(TriangleOverlapTest, APieceStandsInACutOutWithinItsDepth) {
    // A picture 2 wide and 2 high taken as 1.3 deep on either side.
    const std::vector<Triangle> cutOut = Picture(0, 0).triangles;
    struct Case {
        const char* what;
        Piece other;
        bool inside;
    };
    const Case cases[] = {
        {"a pole a step in front of the picture", Pole(0.5f, -1.0f), true},
        {"a pole a step behind it", Pole(-0.5f, 1.2f), true},
        {"a pole well in front of it", Pole(0, -1.6f), false},
        {"a pole beside it", Pole(1.4f, -0.5f), false},
        {"a lamp head over a picture's top corner", Pole(0.9f, -1.0f, 0.3f, 1.8f, 2.4f), true},
        {"a lamp head above the picture", Pole(0.9f, -1.0f, 0.3f, 2.2f, 2.8f), false},
    };
    for (const auto& c : cases) EXPECT_EQ(landoverlap::InCutOut(cutOut, 1.3f, c.other).has_value(), c.inside) << c.what;
}

TEST(TriangleOverlapTest, WhatStaysLowLiesFlatAndWhatStaysHighHovers) {
    EXPECT_TRUE(landoverlap::LiesFlat(Pole(0, 0, 2.0f, -0.1f, 0.1f)));
    EXPECT_FALSE(landoverlap::LiesFlat(Pole(0, 0, 0.1f, 0.0f, 0.3f)));
    EXPECT_TRUE(landoverlap::Hovers(Pole(0, 0, 0.1f, 1.0f, 1.2f)));
    EXPECT_FALSE(landoverlap::Hovers(Pole(0, 0, 0.1f, 0.0f, 1.2f)));
}

}  // namespace
