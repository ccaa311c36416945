#include "tools/picture/PictureToolArgs.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <filesystem>
#include <sstream>

namespace picture {
namespace {

// A whole number, or a finite decimal one: "nan" and "inf" are no angle or depth.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and stops at the first character that doesn't fit, so ptr must
    // reach the end: "12x" is refused, and so is "2.5" for a whole number. A failed conversion
    // leaves value as it was.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const char* PictureToolArgs::Usage() {
    return "usage: shardlands-picture INPUT.(svg|png|jpg) -o OUTPUT.gltf [--triangles N] [--seed S] [--angles X,Y,Z]\n"
           "                          [--depth D] [--name NAME] [--size PX] [--keep-background] [--preview FILE.png]\n"
           "                          [--preview-edges] [--verbose]\n"
           "       shardlands-picture --sheet OUT.png [--columns N] MODEL.gltf...\n"
           "       shardlands-picture --link PICTURE.(svg|png|jpg) [--name NAME] [--best SECONDS] [--triangles N]\n";
}

std::optional<PictureToolArgs> PictureToolArgs::Parse(const std::vector<std::string>& args, std::string* error) {
    PictureToolArgs out;
    std::vector<std::string> positional;
    const auto fail = [error](const std::string& what) -> std::optional<PictureToolArgs> {
        if (error) *error = what;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (arg == "-o" || arg == "--output") {
            if (!value(out.output)) return fail(arg + " needs a file");
        } else if (arg == "--triangles") {
            if (!value(v) || !ParseNumber(v, out.triangles) || out.triangles < 2 || out.triangles > kMaxTriangles)
                return fail("--triangles needs a whole number from 2 to " + std::to_string(kMaxTriangles));
            out.trianglesGiven = true;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, out.seed)) return fail("--seed needs a whole number of 0 or more");
        } else if (arg == "--angles") {
            if (!value(v)) return fail("--angles needs X,Y,Z in degrees");
            std::stringstream parts(v);
            std::string part;
            std::vector<float> numbers;
            while (std::getline(parts, part, ',')) {
                float n = 0.0f;
                if (!ParseNumber(part, n)) return fail("--angles needs X,Y,Z in degrees, not \"" + v + "\"");
                numbers.push_back(n);
            }
            if (numbers.size() != 3) return fail("--angles needs X,Y,Z in degrees, not \"" + v + "\"");
            out.angles = glm::vec3(numbers[0], numbers[1], numbers[2]);
        } else if (arg == "--depth") {
            if (!value(v) || !ParseNumber(v, out.depth) || out.depth < 0.0f) return fail("--depth needs a finite number of 0 or more");
        } else if (arg == "--name") {
            if (!value(out.name) || out.name.empty()) return fail("--name needs a name");
        } else if (arg == "--size") {
            if (!value(v) || !ParseNumber(v, out.size) || out.size < 16 || out.size > 4096) return fail("--size needs a number of pixels from 16 to 4096");
        } else if (arg == "--preview") {
            if (!value(out.preview)) return fail("--preview needs a PNG file");
        } else if (arg == "--keep-background") {
            out.keepBackground = true;
        } else if (arg == "--preview-edges") {
            out.previewEdges = true;
        } else if (arg == "--verbose" || arg == "-v") {
            out.verbose = true;
        } else if (arg == "--sheet") {
            if (!value(out.sheet)) return fail("--sheet needs a PNG file");
        } else if (arg == "--link") {
            if (!value(out.link) || out.link.empty()) return fail("--link needs a picture file");
        } else if (arg == "--best") {
            double seconds = 0.0;
            if (!value(v) || !ParseNumber(v, seconds) || seconds < 0.0 || seconds > 360000.0)
                return fail("--best needs a time in seconds from 0 to 360000");
            out.best = seconds;
        } else if (arg == "--columns") {
            if (!value(v) || !ParseNumber(v, out.columns) || out.columns < 1) return fail("--columns needs a whole number of at least 1");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (!out.link.empty()) {
        if (!positional.empty() || !out.output.empty() || !out.sheet.empty())
            return fail("--link takes one picture and prints its link: no other input or output");
        if (out.name.empty()) out.name = std::filesystem::path(out.link).stem().string();
        return out;
    }
    if (!out.sheet.empty()) {
        if (positional.empty()) return fail("--sheet needs at least one model file");
        out.models = positional;
        return out;
    }
    if (out.best) return fail("--best goes with --link");
    if (positional.size() != 1) return fail(positional.empty() ? "no input picture given" : "give one input picture, not several");
    out.input = positional[0];
    if (out.output.empty()) return fail("no output file given (-o OUTPUT.gltf)");
    if (out.name.empty()) out.name = std::filesystem::path(out.output).stem().string();
    return out;
}

}  // namespace picture
