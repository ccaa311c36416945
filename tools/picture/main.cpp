// shardlands-picture: turns a PNG, JPEG or SVG into a low-poly puzzle picture model, or draws a contact
// sheet of finished models. See PictureToolArgs.h for the command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/model/PictureLink.h"
#include "engine/model/PictureModel.h"
#include "engine/model/PictureModelWriter.h"
#include "tools/picture/PictureConverter.h"
#include "tools/picture/PicturePreview.h"
#include "tools/picture/PictureToolArgs.h"
#include "tools/picture/PlayerPicture.h"
#include "tools/picture/RasterImage.h"
#include "tools/picture/SubjectCut.h"

#ifndef SHARDLANDS_PLAY_URL
#define SHARDLANDS_PLAY_URL "https://velomar.github.io/shardlands/play/"
#endif

namespace {

// Loads the models in the order of args.models and stops at the first that fails, before anything
// is drawn, so a bad file never leaves a partial sheet behind.
int DrawSheet(const picture::PictureToolArgs& args) {
    std::vector<std::pair<std::string, engine::PictureModel>> models;
    for (const std::string& file : args.models) {
        std::string error;
        std::optional<engine::PictureModel> model = engine::PictureModel::LoadFile(file, &error);
        if (!model) return 1;   // the reader has logged the error
        // The name paired with a model is its file name without folder and extension:
        // "out/fox.bin" gives "fox", and so does "old/fox.png".
        models.emplace_back(std::filesystem::path(file).stem().string(), std::move(*model));
    }
    if (!picture::PicturePreview::Sheet(models, 256, args.columns).SavePng(args.sheet)) {
        std::fprintf(stderr, "shardlands-picture: cannot write %s\n", args.sheet.c_str());
        return 1;
    }
    std::printf("%s: %zu pictures\n", args.sheet.c_str(), models.size());
    return 0;
}

// Runs the steps in a fixed order: load, cut, convert, write the model, then the optional preview.
// Any failure returns 1 at once, and what earlier steps wrote stays on disk.
int ConvertPicture(const picture::PictureToolArgs& args) {
    std::string error;
    std::optional<picture::RasterImage> image = picture::RasterImage::Load(args.input, args.size, args.size, &error);
    if (!image) {
        std::fprintf(stderr, "shardlands-picture: %s\n", error.c_str());
        return 1;
    }
    // A photo's plain background is cut away, so the puzzle is its subject; drawings (SVG) and
    // pictures with transparency already are.
    if (!args.keepBackground && image->IsOpaque()) {
        // Apply edits the image in place, so this must run before the converter is built from it.
        // The result only feeds the printed line: a share of 0.42 prints as 42%.
        const picture::SubjectCutResult cut = picture::SubjectCut::Apply(*image);
        if (cut.cut) std::printf("%s: subject cut from its background (%.0f%% of the picture kept)\n", args.input.c_str(), cut.subjectShare * 100.0);
        else std::printf("%s: kept whole (%s)\n", args.input.c_str(), cut.reason.c_str());
    }
    picture::ConvertOptions options;
    options.triangles = args.triangles;
    options.seed = args.seed;
    options.angles = args.angles;
    options.depth = args.depth;
    options.name = args.name;
    // The callback holds a reference to args, which is owned by main and outlives the converter.
    // Without verbose, progress keeps its default.
    if (args.verbose) options.progress = [&args](const std::string& line) { std::printf("%s: %s\n", args.name.c_str(), line.c_str()); };

    picture::PictureConverter converter(*image, options);
    const engine::PictureModel model = converter.Convert();
    // Checked before writing, so a picture without triangles creates no output file.
    if (model.triangles.empty()) {
        std::fprintf(stderr, "shardlands-picture: %s has nothing opaque to cut into pieces\n", args.input.c_str());
        return 1;
    }
    if (!engine::PictureModelWriter::WriteFile(model, args.output, &error)) {
        std::fprintf(stderr, "shardlands-picture: %s\n", error.c_str());
        return 1;
    }
    // An empty preview path skips the rendering altogether. If saving fails, the exit code is 1
    // although the model file is already written.
    if (!args.preview.empty() && !picture::PicturePreview::Render(model, 512, args.previewEdges).SavePng(args.preview)) {
        std::fprintf(stderr, "shardlands-picture: cannot write %s\n", args.preview.c_str());
        return 1;
    }
    const picture::ConvertReport& report = converter.Report();
    // The angles come from the finished model, not from the options passed in.
    std::printf("%s: %d triangles, %d points, smallest angle %.1f degrees, %d slivers, angles %.1f,%.1f,%.1f\n",
                args.output.c_str(), report.triangles, report.points, report.smallestAngle, report.slivers,
                model.angleX, model.angleY, model.angleZ);
    return 0;
}

// The link of a player's picture on stdout, the figures on stderr. A puzzle whose link would be
// too long at the coarsest grid is made again with fewer pieces until it fits.
int PrintLink(const picture::PictureToolArgs& args) {
    int triangles = args.trianglesGiven ? args.triangles : picture::PlayerPicture::kTriangles;
    for (;;) {
        std::string error;
        const std::optional<engine::PictureModel> model = picture::PlayerPicture::Convert(args.link, args.name, nullptr, &error, triangles);
        if (!model) {
            std::fprintf(stderr, "shardlands-picture: %s: %s\n", args.link.c_str(), error.c_str());
            return 1;
        }
        if (const auto made = engine::PictureLink::Make(SHARDLANDS_PLAY_URL, *model, args.best)) {
            std::fprintf(stderr, "%s: %zu triangles, %zu bytes packed, %zu compressed, a link of %zu characters "
                                 "(corners on a %d-bit grid, colours in %d bits)\n",
                         args.link.c_str(), model->triangles.size(), made->binaryBytes, made->compressedBytes, made->link.size(),
                         made->precision.positionBits, made->precision.colorBits);
            std::printf("%s\n", made->link.c_str());
            return 0;
        }
        if (triangles <= 8) {
            std::fprintf(stderr, "shardlands-picture: %s cannot be carried in a link\n", args.link.c_str());
            return 1;
        }
        const int fewer = std::max(8, static_cast<int>(model->triangles.size()) * 4 / 5);
        std::fprintf(stderr, "%s: %zu triangles make too long a link; trying %d\n", args.link.c_str(), model->triangles.size(), fewer);
        triangles = fewer;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> rawArgs(argv + 1, argv + argc);
    if (rawArgs.size() == 1 && rawArgs[0] == "--version") {
        std::printf("shardlands-picture %s\n", SHARDLANDS_VERSION);
        return 0;
    }
    if (rawArgs.size() == 1 && (rawArgs[0] == "--help" || rawArgs[0] == "-h")) {
        std::printf("%s\nTurns a picture (SVG, PNG or JPEG) into a puzzle picture model of flat-coloured triangles, as the game's\n"
                    "own stages are made; --sheet draws models side by side on one picture. See shardlands-picture(1).\n",
                    picture::PictureToolArgs::Usage());
        return 0;
    }
    std::string error;
    const std::optional<picture::PictureToolArgs> args = picture::PictureToolArgs::Parse(rawArgs, &error);
    if (!args) {
        std::fprintf(stderr, "shardlands-picture: %s\n%s", error.c_str(), picture::PictureToolArgs::Usage());
        return 2;
    }
    if (!args->link.empty()) return PrintLink(*args);
    return args->sheet.empty() ? ConvertPicture(*args) : DrawSheet(*args);
}
