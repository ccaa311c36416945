// shardlands-picture: turns a PNG, JPEG or SVG into a low-poly puzzle picture model, or draws a contact
// sheet of finished models. See PictureToolArgs.h for the command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/model/PictureModelWriter.h"
#include "tools/picture/PictureConverter.h"
#include "tools/picture/PicturePreview.h"
#include "tools/picture/PictureToolArgs.h"
#include "tools/picture/RasterImage.h"
#include "tools/picture/SubjectCut.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> rawArgs(argv + 1, argv + argc);
    std::string error;
    const std::optional<picture::PictureToolArgs> args = picture::PictureToolArgs::Parse(rawArgs, &error);
    // A bad command line exits with 2, while failed work exits with 1, so a calling script can
    // tell them apart.
    if (!args) {
        std::fprintf(stderr, "shardlands-picture: %s\n%s", error.c_str(), picture::PictureToolArgs::Usage());
        return 2;
    }
    // A sheet path alone selects the mode; when it is set, DrawSheet runs and args.input is not
    // converted.
    return args->sheet.empty() ? ConvertPicture(*args) : DrawSheet(*args);
}
