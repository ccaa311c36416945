#include "tools/picture/PictureConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/geometric.hpp>

namespace picture {
namespace {

// Without a weighted alpha channel, opaque black and full transparency would be the same
// premultiplied value and a black drawing would have no outline. With it they lie 1.5 apart.
constexpr double kAlphaWeight = 1.5;    // the outline counts a little more than a colour edge
constexpr double kErrorShare = 0.75;    // share of the budget placed by colour error; the rest splits large triangles
constexpr double kSpacingFactor = 0.45; // closest point spacing, as a share of the mean triangle size
constexpr double kToneShift = 0.05;     // largest brightness shift of a flat triangle

// SplitMix64: small, fast and the same on every platform (unlike std distributions).
std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
// result lies in [0, 1) and never reaches 1.
double Uniform(std::uint64_t& state) { return static_cast<double>(NextRandom(state) >> 11) * 0x1.0p-53; }

// Twice the signed area of the triangle o, a, b. For a counter-clockwise triangle a point is
// inside or on the border when the value is not negative for all three sides.
double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The angle at corner p in degrees, or 0 when another corner coincides with it. The clamp matters
// because rounding can push the cosine just past 1, where acos gives NaN.
double AngleAt(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
    const glm::dvec2 u = q - p, v = r - p;
    const double lu = glm::length(u), lv = glm::length(v);
    if (lu <= 0.0 || lv <= 0.0) return 0.0;
    return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

}  // namespace

PictureConverter::PictureConverter(const RasterImage& image, ConvertOptions options)
    : m_Image(image), m_Options(std::move(options)) {
    m_RandomState = m_Options.seed * 0x2545F4914F6CDD1Dull + 7;
}

double PictureConverter::SmallestAngle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return std::min({AngleAt(a, b, c), AngleAt(b, c, a), AngleAt(c, a, b)});
}

// Uses a random state of its own, so asking for angles does not disturb the jitter and tone
// stream. Each tilt takes two draws, first the size and then the sign; changing that order changes
// the angles a seed gives.
glm::vec3 PictureConverter::RandomAngles(std::uint64_t seed) {
    std::uint64_t state = seed ^ 0xA5A5F00DCAFEull;
    const auto tilt = [&state] {
        const double magnitude = 25.0 + 45.0 * Uniform(state);
        return (Uniform(state) < 0.5 ? -1.0 : 1.0) * magnitude;
    };
    const double x = tilt(), y = tilt(), z = -180.0 + 360.0 * Uniform(state);
    const auto tenth = [](double v) { return static_cast<float>(std::round(v * 10.0) / 10.0); };
    return {tenth(x), tenth(y), tenth(z)};
}

// An offset in [-0.3, 0.3) pixels. Each call advances the stream shared with the tone shifts, so
// an added or dropped call changes everything drawn later.
double PictureConverter::Jitter() { return (Uniform(m_RandomState) - 0.5) * 0.6; }

// Sorting by x, then y, makes the key independent of which corner the triangle starts with: (5,1),
// (0,3), (0,2) becomes 0,2,0,3,5,1.
PictureConverter::Key PictureConverter::KeyOf(const Delaunay& d, const Delaunay::Triangle& t) {
    std::array<glm::dvec2, 3> corners{d.Points()[t[0]], d.Points()[t[1]], d.Points()[t[2]]};
    std::sort(corners.begin(), corners.end(), [](glm::dvec2 a, glm::dvec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y};
}

// Multiplying by alpha keeps the hidden colour of transparent pixels out of every comparison.
// Half-transparent red gives (0.5, 0, 0, 0.75), the last number being 0.5 times the alpha weight.
// Anything outside the image reads as transparent, which lets callers step over the border.
glm::dvec4 PictureConverter::Sample(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Image.Width() || y >= m_Image.Height()) return glm::dvec4(0.0);
    const glm::vec4& p = m_Image.At(x, y);
    return {p.x * p.w, p.y * p.w, p.z * p.w, p.w * kAlphaWeight};
}

// Compares each pixel with its right and lower neighbour and writes the difference to both, so
// every pair is measured once and each pixel ends up with the largest difference to its four
// neighbours.
void PictureConverter::BuildEdgeMap() {
    const int w = m_Image.Width(), h = m_Image.Height();
    m_Edges.assign(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::dvec4 p = Sample(x, y);
            float& here = m_Edges[static_cast<std::size_t>(y) * w + x];
            // A border pixel also counts its difference from the transparent outside, which is
            // simply its own length because transparent is all zeros.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) here = std::max(here, static_cast<float>(glm::length(p)));
            if (x + 1 < w) {
                const float e = static_cast<float>(glm::length(p - Sample(x + 1, y)));
                here = std::max(here, e);
                float& right = m_Edges[static_cast<std::size_t>(y) * w + x + 1];
                right = std::max(right, e);
            }
            if (y + 1 < h) {
                const float e = static_cast<float>(glm::length(p - Sample(x, y + 1)));
                here = std::max(here, e);
                float& below = m_Edges[static_cast<std::size_t>(y + 1) * w + x];
                below = std::max(below, e);
            }
        }
}

// Measures a triangle once and afterwards answers from the cache. The returned reference stays
// valid while more triangles are added, because a std::map does not move its entries; it ends when
// Convert clears the map. The result depends on m_Margin, so that must be set first.
const PictureConverter::Stats& PictureConverter::StatsOf(const Delaunay& d, const Delaunay::Triangle& t) {
    const Key key = KeyOf(d, t);
    if (auto found = m_Stats.find(key); found != m_Stats.end()) return found->second;

    const glm::dvec2 a = d.Points()[t[0]], b = d.Points()[t[1]], c = d.Points()[t[2]];
    const int w = m_Image.Width(), h = m_Image.Height();
    const int m = static_cast<int>(m_Margin);
    // The box reaches into the margin so that transparent pixels around the picture count towards
    // coverage. With width 100 and margin 18, x runs from -18 to 117 at most.
    const int x0 = std::clamp(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), -m, w + m - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))), -m, w + m - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))), -m, h + m - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))), -m, h + m - 1);

    Stats s;
    glm::dvec4 sum(0.0);
    double sumSq = 0.0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::dvec2 q(x + 0.5, y + 0.5);
            // Tests the pixel's centre and relies on counter-clockwise corners. A centre exactly
            // on a shared side counts for both triangles.
            if (Cross(b, c, q) < 0.0 || Cross(c, a, q) < 0.0 || Cross(a, b, q) < 0.0) continue;
            const glm::dvec4 v = Sample(x, y);
            sum += v;
            sumSq += glm::dot(v, v);
            s.pixels += 1.0;
        }
    if (s.pixels == 0.0) {   // smaller than a pixel: the pixel under its centre speaks for it
        const glm::dvec2 centre = (a + b + c) / 3.0;
        sum = Sample(static_cast<int>(std::floor(centre.x)), static_cast<int>(std::floor(centre.y)));
        sumSq = glm::dot(sum, sum);
        // One counted pixel avoids a division by zero below, and the error comes out as 0, so
        // refinement by error never picks such a triangle.
        s.pixels = 1.0;
    }
    s.mean = sum / s.pixels;
    // The sum of squared distances from the mean, without a second pass over the pixels. For
    // values 0 and 1 in one channel it is 1 - 2 * 0.25 = 0.5, the same as 0.25 + 0.25. Rounding
    // could leave a tiny negative number, hence the max. It is a total, not an average, so large
    // triangles weigh more.
    s.error = std::max(0.0, sumSq - s.pixels * glm::dot(s.mean, s.mean));
    s.coverage = s.mean.w / kAlphaWeight;
    s.area = std::abs(Cross(a, b, c)) * 0.5;
    s.minAngle = SmallestAngle(a, b, c);
    return m_Stats.emplace(key, s).first->second;
}

// Looks at kept triangles alone: thin ones in the transparent surroundings are not counted as
// slivers, since they never reach the model.
void PictureConverter::Count(const Delaunay& d, int& kept, int& slivers) {
    kept = slivers = 0;
    for (const Delaunay::Triangle& t : d.Triangles()) {
        const Stats& s = StatsOf(d, t);
        if (!s.Kept()) continue;
        ++kept;
        if (s.minAngle < m_Options.minAngle) ++slivers;
    }
}

bool PictureConverter::FarFromPoints(const Delaunay& d, glm::dvec2 p) const {
    const double limit = m_MinSpacing * m_MinSpacing;
    for (const glm::dvec2& q : d.Points())
        if (glm::dot(p - q, p - q) < limit) return false;
    return true;
}

// Only proposes places; Refine does the inserting. The list may be empty, when no pixel inside is
// far enough from the corners or none scores above zero.
std::vector<glm::dvec2> PictureConverter::EdgePoints(const Delaunay& d, const Delaunay::Triangle& t) {
    const glm::dvec2 a = d.Points()[t[0]], b = d.Points()[t[1]], c = d.Points()[t[2]];
    const glm::dvec4 mean = StatsOf(d, t).mean;
    const int w = m_Image.Width(), h = m_Image.Height();
    // Clamped to the picture itself, not the margin, because m_Edges has entries for real pixels
    // only.
    const int x0 = std::clamp(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), 0, w - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))), 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))), 0, h - 1);

    // Edge pixels score most, pixels far from the mean colour next; both prefer room around them.
    struct Candidate { double score; int x, y; };
    std::vector<Candidate> candidates;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::dvec2 q(x + 0.5, y + 0.5);
            if (Cross(b, c, q) < 0.0 || Cross(c, a, q) < 0.0 || Cross(a, b, q) < 0.0) continue;
            const double nearest = std::sqrt(std::min({glm::dot(q - a, q - a), glm::dot(q - b, q - b), glm::dot(q - c, q - c)}));
            if (nearest < m_MinSpacing) continue;
            // With a spacing of 9, a pixel 13.5 from the nearest corner keeps half its score and
            // one 27 or more away keeps all of it.
            const double spread = std::clamp(nearest / (3.0 * m_MinSpacing), 0.15, 1.0);
            const double score = (m_Edges[static_cast<std::size_t>(y) * w + x] + 0.5 * glm::length(Sample(x, y) - mean)) * spread;
            if (score > 0.0) candidates.push_back({score, x, y});
        }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) { return l.score > r.score; });

    // The best few that keep their distance from every point and from each other.
    std::vector<glm::dvec2> out;
    const double limit = m_MinSpacing * m_MinSpacing;
    for (const Candidate& candidate : candidates) {
        if (out.size() >= 8) break;
        // OnEdge and the jitter move the point off the pixel's centre, so the spacing is checked
        // again on the final position. The jitter is drawn before the checks, so rejected
        // candidates use up random numbers too.
        const glm::dvec2 p = OnEdge(candidate.x, candidate.y) + glm::dvec2(Jitter(), Jitter());
        if (!FarFromPoints(d, p)) continue;
        if (std::any_of(out.begin(), out.end(), [&](glm::dvec2 q) { return glm::dot(p - q, p - q) < limit; })) continue;
        out.push_back(p);
    }
    return out;
}

glm::dvec2 PictureConverter::OnEdge(int x, int y) const {
    // An edge runs between two pixels: move from the pixel's centre halfway to the neighbour that
    // differs most, so that the pixels on both sides of an edge give points on the same line.
    const glm::dvec4 here = Sample(x, y);
    glm::dvec2 best(0.0);
    double most = 0.0;
    for (glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
        const int nx = x + step.x, ny = y + step.y;
        const glm::dvec4 there = nx >= 0 && ny >= 0 && nx < m_Image.Width() && ny < m_Image.Height() ? Sample(nx, ny) : glm::dvec4(0.0);
        const double difference = glm::length(here - there);
        // The strict comparison lets the first direction win a tie, and a pixel equal to all its
        // neighbours stays at its centre. For an edge between columns 10 and 11, pixel 10 gives
        // 10.5 + 0.5 and pixel 11 gives 11.5 - 0.5, both x = 11.
        if (difference > most) { most = difference; best = glm::dvec2(step) * 0.5; }
    }
    return glm::dvec2(x + 0.5, y + 0.5) + best;
}

// Returns true only when the point stays in; otherwise d is as it was. The whole triangulation is
// copied because one insertion can replace many triangles.
bool PictureConverter::TryInsert(Delaunay& d, glm::dvec2 p) {
    int keptBefore = 0, sliversBefore = 0;
    Count(d, keptBefore, sliversBefore);
    const Delaunay before = d;
    if (d.Insert(p) < 0) return false;
    int kept = 0, slivers = 0;
    Count(d, kept, slivers);
    // A point that makes new slivers or breaks the budget is taken back; that triangle stays as it is.
    if (slivers > sliversBefore || kept > m_Options.triangles) {
        d = before;
        return false;
    }
    return true;
}

bool PictureConverter::RefineStep(Delaunay& d, bool byError, int stopAt) {
    int kept = 0, slivers = 0;
    Count(d, kept, slivers);
    if (kept >= stopAt) return false;

    // The worst triangle: most colour error (any triangle, the outline runs through
    // transparent ones too), or the largest kept one.
    const std::vector<Delaunay::Triangle> triangles = d.Triangles();
    const Delaunay::Triangle* best = nullptr;
    double bestScore = 0.0;
    for (const Delaunay::Triangle& t : triangles) {
        const Stats& s = StatsOf(d, t);
        if (!byError && !s.Kept()) continue;
        const double score = byError ? s.error : s.area;
        if (score > bestScore && !m_Exhausted.count(KeyOf(d, t))) { bestScore = score; best = &t; }
    }
    if (!best || (byError && bestScore < 0.5)) return false;

    std::vector<glm::dvec2> points;
    if (byError) {
        points = EdgePoints(d, *best);
    } else {
        const glm::dvec2 centre = (d.Points()[(*best)[0]] + d.Points()[(*best)[1]] + d.Points()[(*best)[2]]) / 3.0;
        const glm::dvec2 p(centre.x + Jitter(), centre.y + Jitter());
        if (FarFromPoints(d, p)) points.push_back(p);
    }
    const Key bestKey = KeyOf(d, *best);
    if (!std::any_of(points.begin(), points.end(), [&](glm::dvec2 p) { return TryInsert(d, p); }))
        m_Exhausted.insert(bestKey);
    return true;
}

bool PictureConverter::SliverStep(Delaunay& d) {
    const std::size_t fixedPoints = m_FixedPoints;   // the corners stay
    int kept = 0, slivers = 0;
    Count(d, kept, slivers);
    if (slivers == 0) return false;

    std::vector<std::pair<double, Delaunay::Triangle>> thin;
    for (const Delaunay::Triangle& t : d.Triangles()) {
        const Stats& s = StatsOf(d, t);
        if (s.Kept() && s.minAngle < m_Options.minAngle) thin.push_back({s.minAngle, t});
    }
    std::stable_sort(thin.begin(), thin.end(), [](const auto& l, const auto& r) { return l.first < r.first; });

    for (std::size_t i = 0; i < std::min<std::size_t>(thin.size(), 6); ++i) {
        const Delaunay::Triangle& t = thin[i].second;
        const std::array<glm::dvec2, 3> p{d.Points()[t[0]], d.Points()[t[1]], d.Points()[t[2]]};
        // Which corner to drop: the blunt one of a flat triangle, else the ends of the shortest side.
        std::vector<int> choices;
        int blunt = 0;
        double bluntAngle = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double angle = AngleAt(p[k], p[(k + 1) % 3], p[(k + 2) % 3]);
            if (angle > bluntAngle) { bluntAngle = angle; blunt = k; }
        }
        if (bluntAngle > 100.0) choices.push_back(t[blunt]);
        int shortest = 0;
        for (int k = 1; k < 3; ++k)
            if (glm::length(p[(k + 1) % 3] - p[k]) < glm::length(p[(shortest + 1) % 3] - p[shortest])) shortest = k;
        choices.push_back(t[shortest]);
        choices.push_back(t[(shortest + 1) % 3]);

        for (int drop : choices) {
            if (drop < static_cast<int>(fixedPoints)) continue;
            Delaunay trial(glm::dvec2(-m_Margin), glm::dvec2(m_Image.Width() + m_Margin, m_Image.Height() + m_Margin));
            for (std::size_t k = 0; k < d.PointCount(); ++k)
                if (static_cast<int>(k) != drop) trial.Insert(d.Points()[k]);
            int trialKept = 0, trialSlivers = 0;
            Count(trial, trialKept, trialSlivers);
            if (trialSlivers < slivers) {
                d = std::move(trial);
                return true;
            }
        }
    }
    return false;
}

void PictureConverter::Phase(const std::string& name) {
    if (!m_Options.progress || !m_Triangulation) return;
    int kept = 0, slivers = 0;
    Count(*m_Triangulation, kept, slivers);
    m_Options.progress(name + ": " + std::to_string(m_Triangulation->PointCount()) + " points, " + std::to_string(kept) +
                       " triangles, " + std::to_string(slivers) + " slivers");
}

engine::PictureModel PictureConverter::Convert() {
    Begin();
    while (Step()) {}
    return Finish();
}

void PictureConverter::Begin() {
    const auto say = [this](const std::string& line) { if (m_Options.progress) m_Options.progress(line); };
    m_Stats.clear();
    m_Exhausted.clear();
    m_Report = {};
    m_RandomState = m_Options.seed * 0x2545F4914F6CDD1Dull + 7;
    m_Triangulation.reset();
    m_Stage = Stage::Done;
    m_Steps = 0;
    m_SliverRound = 0;

    m_Model = {};
    m_Model.name = m_Options.name;
    const glm::vec3 angles = m_Options.angles ? *m_Options.angles : RandomAngles(m_Options.seed);
    m_Model.angleX = angles.x;
    m_Model.angleY = angles.y;
    m_Model.angleZ = angles.z;
    m_Model.frontToBackSpace = m_Options.depth;

    const int w = m_Image.Width(), h = m_Image.Height();
    double opaque = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) opaque += m_Image.At(x, y).w >= 0.5f ? 1.0 : 0.0;
    say("picture " + std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(static_cast<long>(opaque)) + " opaque pixels");
    if (opaque == 0.0 || m_Options.triangles < 1) return;
    m_MinSpacing = kSpacingFactor * std::sqrt(opaque / m_Options.triangles);

    BuildEdgeMap();
    // The corners sit a little outside the picture, so that a drawing that runs to the border has
    // an outline there like anywhere else (outside the picture counts as transparent).
    const double m = m_Margin = std::ceil(2.0 * m_MinSpacing);
    Delaunay& d = m_Triangulation.emplace(glm::dvec2(-m), glm::dvec2(w + m, h + m));
    for (glm::dvec2 corner : {glm::dvec2(-m, -m), glm::dvec2(w + m, -m), glm::dvec2(w + m, h + m), glm::dvec2(-m, h + m)}) d.Insert(corner);
    m_FixedPoints = d.PointCount();
    m_Stage = Stage::ByError;
}

bool PictureConverter::Step() {
    if (!m_Triangulation) return false;
    Delaunay& d = *m_Triangulation;
    const int maxSteps = 40 * std::max(m_Options.triangles, 1);   // of one refinement
    const auto next = [this](Stage stage) {
        m_Stage = stage;
        m_Steps = 0;
    };
    switch (m_Stage) {
        case Stage::ByError:
            if (m_Steps++ < maxSteps && RefineStep(d, true, static_cast<int>(m_Options.triangles * kErrorShare))) return true;
            Phase("edges and outline");
            next(Stage::ByArea);
            return true;
        case Stage::ByArea:
            if (m_Steps++ < maxSteps && RefineStep(d, false, m_Options.triangles)) return true;
            Phase("large areas split");
            next(Stage::Slivers);
            return true;
        case Stage::Slivers:
            if (m_Steps++ < m_Options.triangles && SliverStep(d)) return true;
            m_Exhausted.clear();
            next(Stage::AfterSlivers);
            return true;
        case Stage::AfterSlivers:
            if (m_Steps++ < maxSteps && RefineStep(d, false, m_Options.triangles)) return true;
            if (++m_SliverRound < 3) {
                next(Stage::Slivers);
                return true;
            }
            Phase("slivers removed");
            next(Stage::Done);
            return false;
        case Stage::Done: return false;
    }
    return false;
}

engine::PictureModel PictureConverter::Finish() {
    engine::PictureModel model = m_Model;
    if (!m_Triangulation) return model;
    Delaunay& d = *m_Triangulation;
    const int w = m_Image.Width(), h = m_Image.Height();
    const double m = m_Margin;

    // The kept triangles, top row first, with their mean colour and a slight tone shift each.
    struct Piece { Delaunay::Triangle t; glm::dvec2 centre; const Stats* stats; };
    std::vector<Piece> pieces;
    glm::dvec2 low(w + m, h + m), high(-m);
    for (const Delaunay::Triangle& t : d.Triangles()) {
        const Stats& s = StatsOf(d, t);
        if (!s.Kept()) continue;
        const glm::dvec2 a = d.Points()[t[0]], b = d.Points()[t[1]], c = d.Points()[t[2]];
        pieces.push_back({t, (a + b + c) / 3.0, &s});
        for (glm::dvec2 p : {a, b, c}) { low = glm::min(low, p); high = glm::max(high, p); }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& l, const Piece& r) {
        return l.centre.y < r.centre.y || (l.centre.y == r.centre.y && l.centre.x < r.centre.x);
    });
    if (pieces.empty()) return model;

    // Picture space (pixels, y down) to the game's (+Y up), centred, longer side 4 units.
    const glm::dvec2 centre = (low + high) * 0.5;
    const double scale = 4.0 / std::max(high.x - low.x, high.y - low.y);
    const auto toWorld = [&](glm::dvec2 p) {
        return glm::vec3(static_cast<float>((p.x - centre.x) * scale), static_cast<float>((centre.y - p.y) * scale), 0.0f);
    };
    m_Report.smallestAngle = 180.0;
    for (const Piece& piece : pieces) {
        const Stats& s = *piece.stats;
        glm::dvec3 colour = glm::dvec3(s.mean) / std::max(s.coverage, 1e-6);
        const double flatness = 1.0 - std::clamp(std::sqrt(s.error / s.pixels) / 0.15, 0.0, 1.0);
        const double shift = (Uniform(m_RandomState) * 2.0 - 1.0) * kToneShift * flatness;
        colour = glm::clamp(colour * (1.0 + shift) + shift * 0.06, 0.0, 1.0);
        const glm::vec4 rgba(static_cast<float>(colour.x), static_cast<float>(colour.y), static_cast<float>(colour.z), 1.0f);

        // Flipping y turns the winding over: swap two corners to stay counter-clockwise.
        engine::PictureTriangle triangle;
        triangle.positions = {toWorld(d.Points()[piece.t[0]]), toWorld(d.Points()[piece.t[2]]), toWorld(d.Points()[piece.t[1]])};
        triangle.colors = {rgba, rgba, rgba};
        model.triangles.push_back(triangle);
        m_Report.smallestAngle = std::min(m_Report.smallestAngle, s.minAngle);
        if (s.minAngle < m_Options.minAngle) ++m_Report.slivers;
    }
    m_Report.triangles = static_cast<int>(model.triangles.size());
    m_Report.points = static_cast<int>(d.PointCount());
    return model;
}

}  // namespace picture
