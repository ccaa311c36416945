// A puzzle in a link: what goes in comes out triangle for triangle within the stated precision,
// links stay within their length, and every kind of broken or hostile link is refused with its
// reason (a table of them, and a bounded run of random damage) without a crash or a hang.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Deflate.h"
#include "engine/core/Log.h"
#include "engine/model/PictureLink.h"
#include "engine/model/PictureModel.h"

namespace {

using engine::PictureLink;
using engine::PictureModel;
using engine::PictureTriangle;
using Error = PictureLink::Error;

constexpr const char* kAddress = "https://example.org/play/";

// A picture of `columns` x `rows` squares, each cut into two triangles of its own colour. A noisy
// one has its corners moved a little and colours that do not repeat, as a photo's do, so that
// compression cannot make it small.
PictureModel Grid(int columns, int rows, std::string name = "grid", bool noisy = false) {
    PictureModel m;
    m.name = std::move(name);
    m.angleX = 40.0f, m.angleY = -55.5f, m.angleZ = 123.25f;
    m.frontToBackSpace = 0.5f;
    std::uint32_t state = 12345;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<glm::vec3> points;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            const bool inside = x > 0 && y > 0 && x < columns && y < rows;
            const float jx = noisy && inside ? (noise() - 0.5f) * 0.3f : 0.0f, jy = noisy && inside ? (noise() - 0.5f) * 0.3f : 0.0f;
            points.emplace_back(-2.0f + 4.0f * (x + jx) / columns, -2.0f + 4.0f * (y + jy) / rows, 0.0f);
        }
    auto at = [&](int x, int y) { return points[static_cast<std::size_t>(y * (columns + 1) + x)]; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            glm::vec4 a(0.1f + 0.8f * x / columns, 0.3f, 0.9f - 0.7f * y / rows, 1.0f);
            glm::vec4 b(a.b, a.r, 0.5f, 1.0f);
            if (noisy) a = glm::vec4(noise(), noise(), noise(), 1.0f), b = glm::vec4(noise(), noise(), noise(), 1.0f);
            PictureTriangle t1, t2;
            t1.positions = {at(x, y), at(x + 1, y), at(x + 1, y + 1)};
            t1.colors = {a, a, a};
            t2.positions = {at(x, y), at(x + 1, y + 1), at(x, y + 1)};
            t2.colors = {b, b, b};
            m.triangles.push_back(t1);
            m.triangles.push_back(t2);
        }
    return m;
}

// Every corner and colour of `b` within the tolerances of `a`'s, in the same order.
void ExpectSamePuzzle(const PictureModel& a, const PictureModel& b, PictureLink::Precision p) {
    ASSERT_EQ(a.triangles.size(), b.triangles.size());
    const float dp = PictureLink::PositionTolerance(a, p), dc = PictureLink::ColorTolerance(p);
    float worstP = 0.0f, worstC = 0.0f;
    for (std::size_t i = 0; i < a.triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            for (int ax = 0; ax < 3; ++ax)
                worstP = std::max(worstP, std::fabs(a.triangles[i].positions[k][ax] - b.triangles[i].positions[k][ax]));
            for (int ch = 0; ch < 4; ++ch)
                worstC = std::max(worstC, std::fabs(a.triangles[i].colors[k][ch] - b.triangles[i].colors[k][ch]));
        }
    EXPECT_LE(worstP, dp) << a.name;
    EXPECT_LE(worstC, dc) << a.name;
    EXPECT_NEAR(a.angleX, b.angleX, 0.005f);
    EXPECT_NEAR(a.angleY, b.angleY, 0.005f);
    EXPECT_NEAR(a.angleZ, b.angleZ, 0.005f);
    EXPECT_NEAR(a.frontToBackSpace, b.frontToBackSpace, 0.0005f);
}

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t v = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        v = (v << 8) | b;
        bits += 8;
        while (bits >= 6) out.push_back(abc[(v >> (bits -= 6)) & 63]);
    }
    if (bits > 0) out.push_back(abc[(v << (6 - bits)) & 63]);
    return out;
}

std::string Wrap(const std::vector<std::uint8_t>& packed) {
    const auto z = engine::Deflate(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
    return std::string(kAddress) + "#p1." + Base64Url(z);
}

// The packed form written field by field, at 16-bit corners and 8-bit colours (whole bytes, so the
// bits need no packing here): the hostile links are made from it.
struct Packed {
    std::vector<std::uint8_t> b;
    Packed& U8(unsigned v) { return b.push_back(static_cast<std::uint8_t>(v)), *this; }
    Packed& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Packed& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Packed& F32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Packed& Var(std::uint32_t v) {
        while (v >= 0x80) U8((v & 0x7F) | 0x80), v >>= 7;
        return U8(v);
    }
    Packed& Text(const std::string& s) {
        U8(static_cast<unsigned>(s.size()));
        for (char c : s) U8(static_cast<unsigned char>(c));
        return *this;
    }
};

struct Fields {
    unsigned version = 1, flags = 0, positionBits = 16, colorBits = 8;
    std::string name = "kite";
    std::uint32_t best = 0;   // with flag 8
    int angles[3] = {4000, -5000, 900};
    unsigned depth = 500;
    float lo[2] = {-2.0f, -2.0f}, hi[2] = {2.0f, 2.0f};
    std::vector<std::array<unsigned, 2>> vertices{{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}};
    std::uint32_t vertexCount = 4, triangleCount = 2;   // as written, not as counted
    std::vector<unsigned> corners{0, 0, 0, 3, 1, 0};      // the two triangles of a square
    std::vector<unsigned> colors{200, 10, 10, 10, 200, 10};
    std::vector<std::uint8_t> tail;                       // bytes after the puzzle
};

std::vector<std::uint8_t> Pack(const Fields& f) {
    Packed p;
    p.U8(f.version).U8(f.flags).U8(f.positionBits).U8(f.colorBits).Text(f.name);
    if (f.flags & 8) p.U32(f.best);
    for (int a : f.angles) p.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(a)));
    p.U16(f.depth).F32(f.lo[0]).F32(f.lo[1]).F32(f.hi[0]).F32(f.hi[1]).Var(f.vertexCount).Var(f.triangleCount);
    for (const auto& v : f.vertices) p.U16(v[0]).U16(v[1]);
    for (unsigned c : f.corners) p.Var(c);
    for (unsigned c : f.colors) p.U8(c);
    p.b.insert(p.b.end(), f.tail.begin(), f.tail.end());
    return p.b;
}

class PictureLinkTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
};

TEST_F(PictureLinkTest, TheHandWrittenFormIsAPuzzle) {
    // The fixture the hostile cases start from must itself open, or they would prove nothing.
    Error e = Error::None;
    const auto d = PictureLink::Decode(Wrap(Pack(Fields{})), &e);
    ASSERT_TRUE(d) << PictureLink::Describe(e);
    EXPECT_EQ(d->model.name, "kite");
    ASSERT_EQ(d->model.triangles.size(), 2u);
    EXPECT_EQ(d->model.triangles[1].positions[1], glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_NEAR(d->model.triangles[0].colors[2].r, 200.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d->model.angleY, -50.0f);
    EXPECT_FALSE(d->bestSeconds);
}

TEST_F(PictureLinkTest, RoundTripKeepsEveryTriangleAtEveryPrecision) {
    const PictureModel m = Grid(9, 7);
    for (const PictureLink::Precision& p : PictureLink::kLadder) {
        SCOPED_TRACE(testing::Message() << p.positionBits << "-bit corners, " << p.colorBits << "-bit colours");
        const auto fragment = PictureLink::EncodeFragment(m, 83.27, p);
        ASSERT_TRUE(fragment);
        Error e = Error::None;
        const auto d = PictureLink::Decode(std::string(kAddress) + "#" + *fragment, &e);
        ASSERT_TRUE(d) << PictureLink::Describe(e);
        EXPECT_EQ(d->model.name, "grid");
        ASSERT_TRUE(d->bestSeconds);
        EXPECT_NEAR(*d->bestSeconds, 83.27, 0.005);
        ExpectSamePuzzle(m, d->model, p);
    }
}

TEST_F(PictureLinkTest, EveryShippedPictureTravelsOnTheFinestGrid) {
    std::size_t shortest = SIZE_MAX, longest = 0, count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Model2D")) {
        if (entry.path().extension() != ".gltf") continue;
        const auto model = PictureModel::LoadFile(entry.path());
        ASSERT_TRUE(model) << entry.path();
        const auto made = PictureLink::Make(kAddress, *model, 61.0);
        ASSERT_TRUE(made) << entry.path();
        EXPECT_TRUE(made->precision == PictureLink::kLadder[0]) << entry.path();
        const auto d = PictureLink::Decode(made->link);
        ASSERT_TRUE(d) << entry.path();
        ExpectSamePuzzle(*model, d->model, made->precision);
        shortest = std::min(shortest, made->link.size());
        longest = std::max(longest, made->link.size());
        ++count;
    }
    ASSERT_GT(count, 0u);
    std::cout << count << " shipped pictures: links of " << shortest << " to " << longest << " characters\n";
}

TEST_F(PictureLinkTest, CornerColoursDepthAndAlphaSurvive) {
    PictureModel m = Grid(3, 3, "Élan 모양");
    m.triangles[0].colors[1] = glm::vec4(0.2f, 0.4f, 0.6f, 0.5f);   // a corner of its own, half transparent
    m.triangles[4].positions[2].z = 0.75f;                          // a picture with depth
    const auto made = PictureLink::Make(kAddress, m, std::nullopt);
    ASSERT_TRUE(made);
    const auto d = PictureLink::Decode(made->link);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->model.name, "Élan 모양");
    EXPECT_FALSE(d->bestSeconds);
    ExpectSamePuzzle(m, d->model, made->precision);
}

TEST_F(PictureLinkTest, NamesAreCutToWholeCharactersAndCleaned) {
    PictureModel m = Grid(2, 2, std::string(30, 'x') + "\n" + std::string(20, 'y') + "조각조각조각조각");
    const auto d = PictureLink::Decode(PictureLink::Make(kAddress, m, 12.0)->link);
    ASSERT_TRUE(d);
    EXPECT_LE(d->model.name.size(), PictureLink::kMaxNameBytes);
    EXPECT_EQ(d->model.name.find('\n'), std::string::npos);
    EXPECT_EQ(d->model.name.substr(0, 51), std::string(30, 'x') + std::string(20, 'y') + "\xEC");   // the first 조 whole
    EXPECT_EQ(d->model.name.size(), 50u + 3u * 4u);
}

TEST_F(PictureLinkTest, BigPuzzlesComeOnACoarserGridAndStillFit) {
    // 3,200 photo-like triangles do not fit on the finest grid; the link takes a coarser one and
    // every triangle keeps its area.
    const PictureModel m = Grid(40, 40, "big", true);
    const auto fine = PictureLink::EncodeFragment(m, std::nullopt, PictureLink::kLadder[0]);
    ASSERT_TRUE(fine);
    ASSERT_GT(fine->size() + std::strlen(kAddress) + 1, PictureLink::kMaxLinkBytes) << "the fixture must be too big at first";
    const auto made = PictureLink::Make(kAddress, m, std::nullopt);
    ASSERT_TRUE(made);
    EXPECT_LE(made->link.size(), PictureLink::kMaxLinkBytes);
    EXPECT_FALSE(made->precision == PictureLink::kLadder[0]);
    const auto d = PictureLink::Decode(made->link);
    ASSERT_TRUE(d);
    ExpectSamePuzzle(m, d->model, made->precision);
}

TEST_F(PictureLinkTest, WhatCannotBeCarriedIsSaidNotSent) {
    struct Case {
        const char* name;
        PictureModel model;
    };
    PictureModel none = Grid(1, 1);
    none.triangles.clear();
    PictureModel many = Grid(60, 50);          // 6,000 triangles: more than a puzzle may have
    PictureModel tooMuch = Grid(50, 50, "noisy", true);   // 5,000: allowed, but no grid makes it short enough
    PictureModel nan = Grid(2, 2);
    nan.angleX = std::numeric_limits<float>::quiet_NaN();
    PictureModel flat = Grid(2, 2);
    flat.triangles[1].positions[2] = flat.triangles[1].positions[0];   // no area
    const Case cases[] = {{"no triangles", none}, {"too many", many}, {"too long at any grid", tooMuch}, {"NaN angle", nan},
                          {"a triangle without area", flat}};
    for (const Case& c : cases) EXPECT_FALSE(PictureLink::Make(kAddress, c.model, std::nullopt)) << c.name;
}

TEST_F(PictureLinkTest, HostileLinksAreRefusedWithTheirReason) {
    const std::string good = PictureLink::Make(kAddress, Grid(6, 6), 30.0)->link;
    auto with = [](auto change) {
        Fields f;
        change(f);
        return Wrap(Pack(f));
    };
    std::vector<std::uint8_t> zeros(1 << 20, 0);   // 1 MB that packs into a few kilobytes
    const auto bomb = engine::Deflate(std::string_view(reinterpret_cast<const char*>(zeros.data()), zeros.size()), 9);
    std::string flipped = good;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case {
        const char* name;
        std::string link;
        Error expected;
    };
    const Case cases[] = {
        {"empty", "", Error::NoPuzzle},
        {"an address without a fragment", kAddress, Error::NoPuzzle},
        {"another fragment", std::string(kAddress) + "#top", Error::NoPuzzle},
        {"no dot after the version", std::string(kAddress) + "#p1", Error::NoPuzzle},
        {"a newer version", std::string(kAddress) + "#p2.eJwDAAAAAAE", Error::NewerVersion},
        {"a much newer version", std::string(kAddress) + "#p99999.AAAA", Error::NewerVersion},
        {"version 0", std::string(kAddress) + "#p0.AAAA", Error::Damaged},
        {"oversized", std::string(kAddress) + "#p1." + std::string(PictureLink::kMaxLinkBytes, 'A'), Error::TooLong},
        {"not base64url", std::string(kAddress) + "#p1.ab+c/d==", Error::NotText},
        {"an impossible length", good.substr(0, good.size() - (good.size() - good.find("#p1.") - 4) % 4) + "A", Error::NotText},
        {"truncated", good.substr(0, good.size() - 8), Error::Damaged},
        {"a character changed", flipped, Error::Damaged},
        {"not zlib", std::string(kAddress) + "#p1.AAAAAAAAAAAA", Error::Damaged},
        {"a decompression bomb", std::string(kAddress) + "#p1." + Base64Url(bomb), Error::TooBig},
        {"another version inside", with([](Fields& f) { f.version = 7; }), Error::Damaged},
        {"unknown flags", with([](Fields& f) { f.flags = 0x40; }), Error::Damaged},
        {"a 20-bit grid", with([](Fields& f) { f.positionBits = 20; }), Error::Damaged},
        {"a name with a line break", with([](Fields& f) { f.name = "a\nb"; }), Error::BadName},
        {"a name that is not UTF-8", with([](Fields& f) { f.name = "caf\xE9"; }), Error::BadName},
        {"an overlong UTF-8 slash", with([](Fields& f) { f.name = "\xC0\xAF"; }), Error::BadName},
        {"a name too long", with([](Fields& f) { f.name = std::string(65, 'n'); }), Error::BadName},
        {"a best time of 460 days", with([](Fields& f) { f.flags = 8, f.best = 4'000'000'000u; }), Error::BadNumbers},
        {"an angle past a half turn", with([](Fields& f) { f.angles[1] = 18001; }), Error::BadNumbers},
        {"a depth of 65 units", with([](Fields& f) { f.depth = 65000; }), Error::BadNumbers},
        {"a NaN corner", with([nan](Fields& f) { f.lo[0] = nan; }), Error::BadNumbers},
        {"an infinite corner", with([inf](Fields& f) { f.hi[1] = inf; }), Error::BadNumbers},
        {"huge coordinates", with([](Fields& f) { f.lo[0] = -1e30f, f.hi[0] = 1e30f; }), Error::BadNumbers},
        {"bounds the wrong way round", with([](Fields& f) { std::swap(f.lo[1], f.hi[1]); }), Error::BadNumbers},
        {"a picture without width", with([](Fields& f) { f.hi[0] = f.lo[0]; }), Error::BadGeometry},
        {"millions of triangles", with([](Fields& f) { f.triangleCount = 2'000'000; }), Error::TooBig},
        {"a count too long to read", with([](Fields& f) { f.triangleCount = 300'000'000; }), Error::Damaged},
        {"more vertices than corners", with([](Fields& f) { f.vertexCount = 7; }), Error::BadGeometry},
        {"counts the data does not hold", with([](Fields& f) { f.vertexCount = 6, f.triangleCount = 5000; }), Error::Damaged},
        {"no triangles", with([](Fields& f) { f.triangleCount = 0, f.corners.clear(), f.colors.clear(); }), Error::BadGeometry},
        {"a degenerate triangle", with([](Fields& f) { f.vertices[2] = {32767, 0}; }), Error::BadGeometry},
        {"a triangle using one vertex twice", with([](Fields& f) { f.corners = {0, 0, 0, 3, 3, 0}; }), Error::BadGeometry},
        {"a corner before the first vertex", with([](Fields& f) { f.corners = {0, 0, 0, 9, 1, 0}; }), Error::BadGeometry},
        {"a vertex no triangle uses", with([](Fields& f) { f.corners = {0, 0, 0, 3, 1, 2}; }), Error::BadGeometry},
        {"colours cut short", with([](Fields& f) { f.colors.pop_back(); }), Error::Damaged},
        {"bytes left over", with([](Fields& f) { f.tail = {0}; }), Error::Damaged},
    };
    for (const Case& c : cases) {
        Error e = Error::None;
        const auto d = PictureLink::Decode(c.link, &e);
        EXPECT_FALSE(d) << c.name;
        EXPECT_EQ(e, c.expected) << c.name << ": " << PictureLink::Describe(e);
    }
}

TEST_F(PictureLinkTest, LooksLikeLinkPicksOutPuzzleFragments) {
    EXPECT_TRUE(PictureLink::LooksLikeLink("https://example.org/play/#p1.abc"));
    EXPECT_TRUE(PictureLink::LooksLikeLink("shardlands:#p3.x"));
    EXPECT_FALSE(PictureLink::LooksLikeLink("https://example.org/play/"));
    EXPECT_FALSE(PictureLink::LooksLikeLink("https://example.org/#pictures"));
    EXPECT_FALSE(PictureLink::LooksLikeLink("/home/me/p1.png"));
}

// Random damage, bounded: to the text of a link and to the packed form under the compression
// (which random text changes rarely reach). Every answer is a refusal or a puzzle that keeps the
// decoder's promises; nothing crashes, and the whole run stays short.
TEST_F(PictureLinkTest, RandomDamageIsRefusedOrGivesASoundPuzzle) {
    std::mt19937 rng(20270104);
    PictureModel source = Grid(5, 4);
    source.triangles[3].colors[1].a = 0.25f;
    const std::string good = PictureLink::Make(kAddress, source, 9.5)->link;
    const std::vector<std::uint8_t> packed = Pack(Fields{});
    auto check = [](const std::optional<PictureLink::Decoded>& d) {
        if (!d) return;
        ASSERT_FALSE(d->model.triangles.empty());
        ASSERT_LE(d->model.triangles.size(), static_cast<std::size_t>(PictureLink::kMaxTriangles));
        ASSERT_LE(d->model.name.size(), PictureLink::kMaxNameBytes);
        for (const PictureTriangle& t : d->model.triangles) {
            const glm::vec3 u = t.positions[1] - t.positions[0], v = t.positions[2] - t.positions[0];
            ASSERT_NE(u.x * v.y - u.y * v.x, 0.0f);
            for (const glm::vec3& p : t.positions)
                for (int a = 0; a < 3; ++a) ASSERT_TRUE(std::isfinite(p[a]) && std::fabs(p[a]) <= PictureLink::kMaxCoordinate);
            for (const glm::vec4& c : t.colors)
                for (int a = 0; a < 4; ++a) ASSERT_TRUE(c[a] >= 0.0f && c[a] <= 1.0f);
        }
    };
    int opened = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 6000; ++round) {
        std::string text = good;
        std::vector<std::uint8_t> bytes = packed;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < changes && !bytes.empty(); ++k) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 5) {
                case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
                case 1: bytes[at] = static_cast<std::uint8_t>(rng()); break;
                case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
                case 3: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
                default: bytes.resize(at + 1); break;
            }
            const std::size_t body = text.find("#p1.") + 4;
            const std::size_t t = body + rng() % (text.size() - body);
            text[t] = "AZaz09-_+/#."[rng() % 12];
        }
        const auto fromText = PictureLink::Decode(text);
        check(fromText);
        const auto fromBytes = PictureLink::Decode(Wrap(bytes));
        check(fromBytes);
        opened += (fromText ? 1 : 0) + (fromBytes ? 1 : 0);
        if (HasFatalFailure()) return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "12,000 damaged links decoded, " << opened << " of them still a puzzle, in " << seconds << " s\n";
}

}  // namespace
