#include "engine/model/PictureLink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Deflate.h"

namespace engine {
namespace {

// The packed form, version 1 (little-endian; "bits" fields are packed from the low bit up and
// end on a whole byte):
//   u8 version, u8 flags, u8 positionBits, u8 colorBits
//   u8 name length, the name (UTF-8)
//   u32 best time in 1/100 s                          (flag kBest)
//   3 x i16 angles in 1/100 degree (-180..180), u16 depth in 1/1000
//   f32 bounds: min x, y (, z), max x, y (, z)        (z with flag kDepth)
//   varint vertices, varint triangles
//   bits: each vertex's x, y (, z) on the grid
//   varint per corner: 0 = the next new vertex, n = the vertex n places before the next new one
//   bits: colours, r g b (a with flag kAlpha), per triangle or per corner (flag kCorners)
constexpr std::uint8_t kDepth = 1, kCorners = 2, kAlpha = 4, kBest = 8, kKnownFlags = 15;
// What the packed form of the largest puzzle can take: every corner its own vertex, every corner its
// own colour, with room to spare for the header.
constexpr std::size_t kMaxBinary = 512 * 1024;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    if (bytes.size() - i == 1) {
        const std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
    } else if (bytes.size() - i == 2) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
        for (int s = 18; s >= 6; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    return out;
}

std::optional<std::string> FromBase64Url(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        int d;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '-') d = 62;
        else if (c == '_') d = 63;
        else return std::nullopt;
        v = (v << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((v >> bits) & 0xFF));
        }
    }
    // The bits left over must be zero: a link has one spelling only.
    if (bits > 0 && (v & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

class Writer {
public:
    void U8(unsigned v) { m_Bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void F32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Var(std::uint32_t v) {
        while (v >= 0x80) {
            U8((v & 0x7F) | 0x80);
            v >>= 7;
        }
        U8(v);
    }
    void Bits(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            if (m_BitCount == 0) m_Bytes.push_back(0);
            if ((v >> i) & 1u) m_Bytes.back() |= static_cast<std::uint8_t>(1u << m_BitCount);
            m_BitCount = (m_BitCount + 1) & 7;
        }
    }
    void EndBits() { m_BitCount = 0; }
    void Raw(std::string_view s) { m_Bytes.insert(m_Bytes.end(), s.begin(), s.end()); }
    const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
    int m_BitCount = 0;   // bits used of the last byte, while bits are written
};

// Reads the packed form; every read past the end sets the failure mark and gives zeros, so a
// caller checks once, where it matters, instead of after every field.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_Bytes(bytes) {}
    bool failed() const { return m_Failed; }
    bool atEnd() const { return m_Pos == m_Bytes.size() && m_BitCount == 0; }
    std::size_t left() const { return m_Bytes.size() - m_Pos; }

    unsigned U8() {
        if (m_Pos >= m_Bytes.size()) {
            m_Failed = true;
            return 0;
        }
        return m_Bytes[m_Pos++];
    }
    unsigned U16() {
        const unsigned lo = U8();
        return lo | (U8() << 8);
    }
    int I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16())); }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t(U16()) << 16);
    }
    float F32() {
        const std::uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // At most three bytes (values below 2^21): more than any count or distance of a puzzle.
    std::uint32_t Var() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            const unsigned b = U8();
            v |= (b & 0x7Fu) << (7 * i);
            if (!(b & 0x80u)) return v;
        }
        m_Failed = true;
        return 0;
    }
    std::string Text(std::size_t n) {
        if (n > left()) {
            m_Failed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_Bytes.data() + m_Pos), n);
        m_Pos += n;
        return s;
    }
    std::uint32_t Bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (m_BitCount == 0) {
                if (m_Pos >= m_Bytes.size()) {
                    m_Failed = true;
                    return 0;
                }
                m_Current = m_Bytes[m_Pos++];
            }
            if ((m_Current >> m_BitCount) & 1u) v |= 1u << i;
            m_BitCount = (m_BitCount + 1) & 7;
        }
        return v;
    }
    // The padding of the last byte of a run of bits must be zero.
    void EndBits() {
        if (m_BitCount != 0 && (m_Current >> m_BitCount) != 0) m_Failed = true;
        m_BitCount = 0;
    }

private:
    const std::vector<std::uint8_t>& m_Bytes;
    std::size_t m_Pos = 0;
    unsigned m_Current = 0;
    int m_BitCount = 0;
    bool m_Failed = false;
};

// Plain UTF-8 (shortest forms, no surrogates) without control characters.
bool PlainUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        int extra;
        if (c < 0x80) cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else return false;
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The name cut to what a link carries, at a character's boundary, control characters left out.
std::string LinkName(const std::string& name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        const std::string ch = name.substr(i, n);
        i += n;
        if (!PlainUtf8(ch)) continue;
        if (out.size() + ch.size() > PictureLink::kMaxNameBytes) break;
        out += ch;
    }
    return out;
}

int Axes(bool depth) { return depth ? 3 : 2; }

// Twice the signed area of a triangle on the grid (exact in 64 bits: the grid is at most 16 bits).
std::int64_t GridArea(const std::array<std::uint32_t, 3>& a, const std::array<std::uint32_t, 3>& b,
                      const std::array<std::uint32_t, 3>& c) {
    const std::int64_t ux = std::int64_t(b[0]) - a[0], uy = std::int64_t(b[1]) - a[1];
    const std::int64_t vx = std::int64_t(c[0]) - a[0], vy = std::int64_t(c[1]) - a[1];
    return ux * vy - uy * vx;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

const char* PictureLink::Describe(Error error) {
    switch (error) {
        case Error::None: return "no error";
        case Error::NoPuzzle: return "the address holds no puzzle";
        case Error::TooLong: return "the link is longer than a puzzle's link can be";
        case Error::NotText: return "the link's puzzle is not written the way the game writes it (cut short or changed?)";
        case Error::Damaged: return "the link's puzzle is damaged or incomplete";
        case Error::NewerVersion: return "the link was made by a newer version of the game";
        case Error::TooBig: return "the link's puzzle has more pieces than a puzzle may have";
        case Error::BadNumbers: return "the link's puzzle holds numbers out of range";
        case Error::BadGeometry: return "the link's puzzle has pieces that cannot be drawn";
        case Error::BadName: return "the link's puzzle has a name that cannot be shown";
    }
    return "unknown error";
}

float PictureLink::PositionTolerance(const PictureModel& model, Precision precision) {
    const glm::vec3 extent = model.BoundsMax() - model.BoundsMin();
    const float step = 1.0f / static_cast<float>((1u << precision.positionBits) - 1u);
    return std::max({extent.x, extent.y, extent.z}) * step * 0.5f * 1.0001f + 1e-6f;
}

float PictureLink::ColorTolerance(Precision precision) {
    return 0.5f / static_cast<float>((1u << precision.colorBits) - 1u) + 1e-6f;
}

bool PictureLink::LooksLikeLink(std::string_view text) {
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos) return false;
    const std::string_view f = text.substr(hash + 1);
    return f.size() >= 2 && f[0] == kMarker[0] && f[1] >= '0' && f[1] <= '9';
}

std::optional<std::string> PictureLink::EncodeFragment(const PictureModel& model, std::optional<double> bestSeconds,
                                                       Precision precision, std::size_t* binaryBytes,
                                                       std::size_t* compressedBytes) {
    if (precision.positionBits < 8 || precision.positionBits > 16 || precision.colorBits < 4 || precision.colorBits > 8)
        return std::nullopt;
    if (model.triangles.empty() || model.triangles.size() > static_cast<std::size_t>(kMaxTriangles)) return std::nullopt;
    const std::array<float, 4> numbers{model.angleX, model.angleY, model.angleZ, model.frontToBackSpace};
    if (!std::all_of(numbers.begin(), numbers.end(), Finite) || model.frontToBackSpace < 0.0f || model.frontToBackSpace > 60.0f)
        return std::nullopt;
    const glm::vec3 lo = model.BoundsMin(), hi = model.BoundsMax();
    for (int a = 0; a < 3; ++a)
        if (!Finite(lo[a]) || !Finite(hi[a]) || std::fabs(lo[a]) > kMaxCoordinate || std::fabs(hi[a]) > kMaxCoordinate)
            return std::nullopt;
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return std::nullopt;
    const bool depth = hi.z > lo.z || lo.z != 0.0f;
    bool corners = false, alpha = false;
    for (const PictureTriangle& t : model.triangles) {
        for (const glm::vec4& c : t.colors) {
            for (int k = 0; k < 4; ++k)
                if (!Finite(c[k])) return std::nullopt;
            if (c.a != 1.0f) alpha = true;
        }
        if (t.colors[1] != t.colors[0] || t.colors[2] != t.colors[0]) corners = true;
    }
    const std::uint32_t gridMax = (1u << precision.positionBits) - 1u;
    const std::uint32_t colorMax = (1u << precision.colorBits) - 1u;
    const int axes = Axes(depth);

    // Vertices on the grid, numbered in the order the triangles first use them.
    using GridPoint = std::array<std::uint32_t, 3>;
    std::map<GridPoint, std::uint32_t> index;
    std::vector<GridPoint> vertices;
    std::vector<std::array<std::uint32_t, 3>> corner(model.triangles.size());
    for (std::size_t i = 0; i < model.triangles.size(); ++i) {
        std::array<GridPoint, 3> g{};
        for (int k = 0; k < 3; ++k) {
            for (int a = 0; a < axes; ++a) {
                const float extent = hi[a] - lo[a];
                const float v = extent > 0.0f ? (model.triangles[i].positions[k][a] - lo[a]) / extent : 0.0f;
                g[k][a] = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(gridMax)));
            }
            const auto [it, added] = index.emplace(g[k], static_cast<std::uint32_t>(vertices.size()));
            if (added) vertices.push_back(g[k]);
            corner[i][k] = it->second;
        }
        // A triangle that loses its area on this grid would arrive as nothing: a finer grid is needed.
        if (GridArea(g[0], g[1], g[2]) == 0) return std::nullopt;
    }

    Writer w;
    const std::uint8_t flags = (depth ? kDepth : 0) | (corners ? kCorners : 0) | (alpha ? kAlpha : 0) | (bestSeconds ? kBest : 0);
    w.U8(kVersion);
    w.U8(flags);
    w.U8(static_cast<unsigned>(precision.positionBits));
    w.U8(static_cast<unsigned>(precision.colorBits));
    const std::string name = LinkName(model.name);
    w.U8(static_cast<unsigned>(name.size()));
    w.Raw(name);
    if (bestSeconds) {
        const double s = std::isfinite(*bestSeconds) ? std::clamp(*bestSeconds, 0.0, kMaxBestSeconds) : kMaxBestSeconds;
        w.U32(static_cast<std::uint32_t>(std::llround(s * 100.0)));
    }
    for (float angle : {model.angleX, model.angleY, model.angleZ}) {
        // The same turn within a half turn either way, so it fits 1/100 degree in 16 bits.
        float wrapped = std::fmod(angle, 360.0f);
        if (wrapped >= 180.0f) wrapped -= 360.0f;
        if (wrapped < -180.0f) wrapped += 360.0f;
        w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(wrapped * 100.0f))));
    }
    w.U16(static_cast<unsigned>(std::lround(model.frontToBackSpace * 1000.0f)));
    for (int a = 0; a < axes; ++a) w.F32(lo[a]);
    for (int a = 0; a < axes; ++a) w.F32(hi[a]);
    w.Var(static_cast<std::uint32_t>(vertices.size()));
    w.Var(static_cast<std::uint32_t>(model.triangles.size()));
    for (const GridPoint& v : vertices)
        for (int a = 0; a < axes; ++a) w.Bits(v[a], precision.positionBits);
    w.EndBits();
    std::uint32_t next = 0;
    for (const auto& c : corner)
        for (std::uint32_t v : c) {
            if (v == next) {
                w.Var(0);
                ++next;
            } else {
                w.Var(next - v);
            }
        }
    const int channels = alpha ? 4 : 3;
    for (const PictureTriangle& t : model.triangles)
        for (int k = 0; k < (corners ? 3 : 1); ++k)
            for (int ch = 0; ch < channels; ++ch)
                w.Bits(static_cast<std::uint32_t>(std::lround(std::clamp(t.colors[k][ch], 0.0f, 1.0f) * static_cast<float>(colorMax))),
                       precision.colorBits);
    w.EndBits();

    const std::vector<std::uint8_t>& bytes = w.bytes();
    const std::vector<std::uint8_t> packed = Deflate(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 9);
    if (packed.empty()) return std::nullopt;
    if (binaryBytes) *binaryBytes = bytes.size();
    if (compressedBytes) *compressedBytes = packed.size();
    return std::string(kMarker) + std::to_string(kVersion) + "." + Base64Url(packed);
}

std::optional<PictureLink::Made> PictureLink::Make(std::string_view address, const PictureModel& model,
                                                   std::optional<double> bestSeconds) {
    const std::string base(address.substr(0, address.find('#')));
    for (const Precision& p : kLadder) {
        Made made;
        const auto fragment = EncodeFragment(model, bestSeconds, p, &made.binaryBytes, &made.compressedBytes);
        if (!fragment) return std::nullopt;   // a coarser grid only loses more
        made.link = base + "#" + *fragment;
        made.precision = p;
        if (made.link.size() <= kMaxLinkBytes) return made;
    }
    return std::nullopt;
}

std::optional<PictureLink::Decoded> PictureLink::Decode(std::string_view link, Error* error) {
    auto fail = [error](Error e) -> std::optional<Decoded> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = Error::None;
    if (link.size() > kMaxLinkBytes) return fail(Error::TooLong);
    std::string_view fragment = link;
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) fragment = link.substr(hash + 1);
    // "p" and the version, then a dot.
    if (fragment.empty() || fragment[0] != kMarker[0]) return fail(Error::NoPuzzle);
    std::size_t dot = 1;
    unsigned version = 0;
    while (dot < fragment.size() && dot < 6 && fragment[dot] >= '0' && fragment[dot] <= '9')
        version = version * 10 + static_cast<unsigned>(fragment[dot++] - '0');
    if (dot == 1 || dot >= fragment.size() || fragment[dot] != '.') return fail(Error::NoPuzzle);
    if (version > static_cast<unsigned>(kVersion)) return fail(Error::NewerVersion);
    if (version != static_cast<unsigned>(kVersion)) return fail(Error::Damaged);

    const std::optional<std::string> stream = FromBase64Url(fragment.substr(dot + 1));
    if (!stream) return fail(Error::NotText);
    InflateError inflateError = InflateError::None;
    const auto bytes = Inflate(*stream, kMaxBinary, &inflateError);
    if (!bytes) return fail(inflateError == InflateError::TooBig ? Error::TooBig : Error::Damaged);

    Reader r(*bytes);
    if (r.U8() != static_cast<unsigned>(kVersion)) return fail(Error::Damaged);
    const unsigned flags = r.U8();
    const int positionBits = static_cast<int>(r.U8());
    const int colorBits = static_cast<int>(r.U8());
    if (r.failed() || (flags & ~kKnownFlags) != 0 || positionBits < 8 || positionBits > 16 || colorBits < 4 || colorBits > 8)
        return fail(Error::Damaged);
    const bool depth = flags & kDepth, corners = flags & kCorners, alpha = flags & kAlpha;
    Decoded out;
    const std::size_t nameLength = r.U8();
    out.model.name = r.Text(nameLength);
    if (r.failed()) return fail(Error::Damaged);
    if (nameLength > kMaxNameBytes || !PlainUtf8(out.model.name)) return fail(Error::BadName);
    if (flags & kBest) {
        const double best = r.U32() / 100.0;
        if (best > kMaxBestSeconds) return fail(Error::BadNumbers);
        out.bestSeconds = best;
    }
    std::array<int, 3> angles{};
    for (int& a : angles) a = r.I16();
    const unsigned depthScatter = r.U16();
    for (int a : angles)
        if (a < -18000 || a > 18000) return fail(Error::BadNumbers);
    if (depthScatter > 60000) return fail(Error::BadNumbers);
    out.model.angleX = static_cast<float>(angles[0]) / 100.0f;
    out.model.angleY = static_cast<float>(angles[1]) / 100.0f;
    out.model.angleZ = static_cast<float>(angles[2]) / 100.0f;
    out.model.frontToBackSpace = static_cast<float>(depthScatter) / 1000.0f;
    const int axes = Axes(depth);
    glm::vec3 lo(0.0f), hi(0.0f);
    for (int a = 0; a < axes; ++a) lo[a] = r.F32();
    for (int a = 0; a < axes; ++a) hi[a] = r.F32();
    if (r.failed()) return fail(Error::Damaged);
    for (int a = 0; a < axes; ++a)
        if (!Finite(lo[a]) || !Finite(hi[a]) || std::fabs(lo[a]) > kMaxCoordinate || std::fabs(hi[a]) > kMaxCoordinate || hi[a] < lo[a])
            return fail(Error::BadNumbers);
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return fail(Error::BadGeometry);

    const std::uint32_t vertexCount = r.Var();
    const std::uint32_t triangleCount = r.Var();
    if (r.failed()) return fail(Error::Damaged);
    if (triangleCount > static_cast<std::uint32_t>(kMaxTriangles)) return fail(Error::TooBig);
    if (triangleCount == 0 || vertexCount < 3 || vertexCount > 3 * triangleCount) return fail(Error::BadGeometry);
    // What the counts promise must be there before anything is made of them.
    const std::size_t vertexBits = std::size_t(vertexCount) * static_cast<std::size_t>(axes * positionBits);
    if ((vertexBits + 7) / 8 + std::size_t(triangleCount) * 3 > r.left()) return fail(Error::Damaged);

    using GridPoint = std::array<std::uint32_t, 3>;
    std::vector<GridPoint> grid(vertexCount, GridPoint{0, 0, 0});
    for (GridPoint& v : grid)
        for (int a = 0; a < axes; ++a) v[a] = r.Bits(positionBits);
    r.EndBits();
    if (r.failed()) return fail(Error::Damaged);
    const float gridMax = static_cast<float>((1u << positionBits) - 1u);
    auto place = [&](const GridPoint& g) {
        glm::vec3 p(0.0f);
        for (int a = 0; a < axes; ++a) p[a] = lo[a] + (hi[a] - lo[a]) * (static_cast<float>(g[a]) / gridMax);
        return p;
    };

    out.model.triangles.resize(triangleCount);
    std::uint32_t next = 0;
    for (PictureTriangle& t : out.model.triangles) {
        std::array<std::uint32_t, 3> idx{};
        for (std::uint32_t& i : idx) {
            const std::uint32_t code = r.Var();
            if (r.failed()) return fail(Error::Damaged);
            if (code == 0) {
                if (next >= vertexCount) return fail(Error::BadGeometry);
                i = next++;
            } else {
                if (code > next) return fail(Error::BadGeometry);
                i = next - code;
            }
        }
        if (GridArea(grid[idx[0]], grid[idx[1]], grid[idx[2]]) == 0) return fail(Error::BadGeometry);
        for (int k = 0; k < 3; ++k) t.positions[k] = place(grid[idx[k]]);
    }
    if (next != vertexCount) return fail(Error::BadGeometry);

    const float colorMax = static_cast<float>((1u << colorBits) - 1u);
    for (PictureTriangle& t : out.model.triangles) {
        for (int k = 0; k < (corners ? 3 : 1); ++k) {
            glm::vec4 c(1.0f);
            for (int ch = 0; ch < (alpha ? 4 : 3); ++ch) c[ch] = static_cast<float>(r.Bits(colorBits)) / colorMax;
            t.colors[k] = c;
        }
        if (!corners) t.colors[1] = t.colors[2] = t.colors[0];
    }
    r.EndBits();
    if (r.failed() || !r.atEnd()) return fail(Error::Damaged);
    return out;
}

}  // namespace engine
