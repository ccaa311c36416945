#pragma once
// Turns a picture (RasterImage) into a low-poly puzzle model: points go where the flat colour of
// the triangles is most wrong (on colour edges and the outline first, then across large areas),
// a Delaunay triangulation joins them, transparent triangles are dropped, thin slivers are taken
// out, and each triangle gets the mean colour under it with a slight tone shift of its own.
//
// One converter serves one conversion; it borrows the image, which must outlive it. The result
// depends only on the image and the options (no clocks, no global random state), so the same input
// and seed always give the same model. It never writes files.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/model/PictureModel.h"
#include "tools/picture/Delaunay.h"
#include "tools/picture/RasterImage.h"

namespace picture {

struct ConvertOptions {
    int triangles = 250;                 // the most triangles the model may have (the budget)
    std::uint64_t seed = 1;              // tone shifts, point jitter and (when not given) the angles
    std::optional<glm::vec3> angles;     // angleX, angleY, angleZ in degrees; drawn from the seed if empty
    float depth = 0.5f;                  // frontToBackSpace
    std::string name;                    // the model's name
    float minAngle = 12.0f;              // triangles with a smaller angle are slivers, removed where possible
    std::function<void(const std::string&)> progress;   // one line per phase, when set
};

struct ConvertReport {
    int triangles = 0;         // triangles in the model
    int points = 0;            // points of the triangulation
    int slivers = 0;           // kept triangles still under the minimum angle
    double smallestAngle = 0;  // the smallest angle of any kept triangle, degrees
};

class PictureConverter {
public:
    PictureConverter(const RasterImage& image, ConvertOptions options);
    PictureConverter(RasterImage&&, ConvertOptions) = delete;   // the image must outlive the converter

    engine::PictureModel Convert();                  // the whole conversion: Begin, Step until false, Finish
    // The same conversion in short steps (a page has no threads: it runs a few steps a frame).
    // The model is the same as Convert()'s, however the steps are spread.
    void Begin();
    bool Step();                                     // one point placed or one sliver taken out; false when done
    engine::PictureModel Finish();
    const ConvertReport& Report() const { return m_Report; }   // figures of the last Convert()

    // Random angles the way the tool picks them: |angleX| and |angleY| in [25, 70], angleZ in [-180, 180).
    static glm::vec3 RandomAngles(std::uint64_t seed);
    static double SmallestAngle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c);   // degrees

private:
    struct Stats {
        double pixels = 0;       // pixels under the triangle
        double coverage = 0;     // mean alpha
        double error = 0;        // squared distance of its pixels from their mean (premultiplied colour)
        double area = 0;         // in pixels
        double minAngle = 0;     // degrees
        glm::dvec4 mean{0.0};    // premultiplied mean colour
        bool Kept() const { return coverage >= 0.5; }
    };
    using Key = std::array<double, 6>;   // the corners' coordinates, sorted: stays valid when points are renumbered

    static Key KeyOf(const Delaunay& d, const Delaunay::Triangle& t);
    const Stats& StatsOf(const Delaunay& d, const Delaunay::Triangle& t);
    glm::dvec4 Sample(int x, int y) const;           // premultiplied, alpha weighted for errors
    void BuildEdgeMap();
    void Count(const Delaunay& d, int& kept, int& slivers);
    bool FarFromPoints(const Delaunay& d, glm::dvec2 p) const;   // at least the spacing from every point
    std::vector<glm::dvec2> EdgePoints(const Delaunay& d, const Delaunay::Triangle& t);   // best places for a point, best first
    glm::dvec2 OnEdge(int x, int y) const;       // where the edge next to a pixel runs
    bool TryInsert(Delaunay& d, glm::dvec2 p);   // inserts unless it adds slivers or breaks the budget
    bool RefineStep(Delaunay& d, bool byError, int stopAt);   // one point placed; false when there is no more to do
    bool SliverStep(Delaunay& d);                              // one sliver taken out; false when no more can be
    void Phase(const std::string& name);                       // a progress line for the phase just over
    double Jitter();

    const RasterImage& m_Image;
    ConvertOptions m_Options;
    ConvertReport m_Report;
    std::vector<float> m_Edges;        // edge strength per pixel
    std::map<Key, Stats> m_Stats;      // per triangle (by its corners), computed once
    std::set<Key> m_Exhausted;         // triangles that refinement gave up on
    double m_MinSpacing = 8.0;         // no two points closer than this (pixels)
    std::uint64_t m_RandomState = 0;
    std::size_t m_FixedPoints = 0;     // the corners, never removed
    double m_Margin = 0.0;             // transparent room around the picture (pixels)

    // Where a stepped conversion is: placing points by colour error, splitting large triangles,
    // then three rounds of sliver removal each followed by splitting again.
    enum class Stage { ByError, ByArea, Slivers, AfterSlivers, Done };
    Stage m_Stage = Stage::Done;
    std::optional<Delaunay> m_Triangulation;
    engine::PictureModel m_Model;       // the model's settings, from Begin
    int m_Steps = 0;                    // steps of the stage under way
    int m_SliverRound = 0;              // of the three
};

}  // namespace picture
