#pragma once
// A puzzle picture carried in a web address: the model's triangles and colours, its name and its
// maker's best time, packed into a small versioned binary form, compressed (zlib) and written in
// base64url after the address's '#' (the fragment, which a browser never sends to a server):
//
//     https://example.org/play/#p1.eNpjYGBg...
//
// "p" marks a puzzle and "1" is the version of the form after the dot. Corners are kept on a grid
// over the picture's bounds (`positionBits` per axis: within half a grid step of where they were),
// colours in `colorBits` per channel (within half a step of 1 / (2^bits - 1)); the angles to
// 1/100 degree, the depth scatter to 1/1000 and the best time to 1/100 s.
//
// A link is outside input. Decode refuses, with a reason it names, anything that is not a link this
// version made: text that is too long or not base64url, a stream that does not unpack or unpacks
// to more than a model can hold, another version, a name that is not plain UTF-8, numbers that are
// not finite or out of range, more triangles than a puzzle may have, corners that name no vertex,
// triangles without area, bytes left over. It reads every byte at most a bounded number of times.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/PictureModel.h"

namespace engine {

class PictureLink {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxLinkBytes = 16 * 1024;   // a whole link, address included
    static constexpr int kMaxTriangles = 5000;                 // what a puzzle may have
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr double kMaxBestSeconds = 360000.0;        // 100 hours
    static constexpr float kMaxCoordinate = 1000.0f;           // |x|, |y|, |z| of any corner
    static constexpr const char* kMarker = "p";                // the fragment starts "p<version>."

    struct Precision {
        int positionBits = 16;   // 8..16
        int colorBits = 8;       // 4..8
        bool operator==(const Precision&) const = default;
    };
    // From the finest to the coarsest: what Make tries in turn until the link fits.
    static constexpr Precision kLadder[] = {{16, 8}, {14, 8}, {12, 8}, {12, 6}, {11, 5}, {10, 5}, {10, 4}};

    enum class Error {
        None,
        NoPuzzle,       // no fragment, or one that is not a puzzle's
        TooLong,        // longer than kMaxLinkBytes
        NotText,        // not base64url
        Damaged,        // does not unpack, or what it unpacks to is not a puzzle
        NewerVersion,   // made by a later version of the game
        TooBig,         // more triangles than a puzzle may have, or unpacks to more than one can hold
        BadNumbers,     // a number that is not finite or out of its range
        BadGeometry,    // a corner naming no vertex, a triangle without area
        BadName,        // not UTF-8, control characters, too long
    };

    struct Decoded {
        PictureModel model;                 // model.name is the picture's name
        std::optional<double> bestSeconds;  // the maker's best time, if the link carries one
    };
    struct Made {
        std::string link;                   // the whole link: address and fragment
        Precision precision;
        std::size_t binaryBytes = 0;        // the packed form before compression
        std::size_t compressedBytes = 0;
    };

    // The fragment (without '#') of a model at the given precision; nullopt when the model cannot
    // be carried (no triangles, too many, a name too long, numbers out of range, or a triangle
    // that would lose its area on this grid).
    static std::optional<std::string> EncodeFragment(const PictureModel& model, std::optional<double> bestSeconds,
                                                     Precision precision, std::size_t* binaryBytes = nullptr,
                                                     std::size_t* compressedBytes = nullptr);
    // The link at the finest precision of kLadder that keeps it within kMaxLinkBytes; nullopt
    // when none does (fewer triangles are then needed) or the model cannot be carried.
    static std::optional<Made> Make(std::string_view address, const PictureModel& model, std::optional<double> bestSeconds);

    // Reads a whole link, or only its fragment (with or without the '#'). Never throws.
    static std::optional<Decoded> Decode(std::string_view link, Error* error = nullptr);
    // True when the text has a fragment that names itself a puzzle ("#p" and a digit), so the
    // caller knows to try it (and to say why, when it does not open) rather than to ignore it.
    static bool LooksLikeLink(std::string_view text);
    static const char* Describe(Error error);   // one English line, for logs and the command line

    // How far a decoded corner or colour may be from the original at a precision.
    static float PositionTolerance(const PictureModel& model, Precision precision);   // largest over the axes
    static float ColorTolerance(Precision precision);
};

}  // namespace engine
