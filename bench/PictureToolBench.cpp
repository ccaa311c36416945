// How long the picture tool takes to turn one shipped SVG (the fox, 280 pieces) into a model,
// with and without drawing the SVG.
#include <benchmark/benchmark.h>

#include "tools/picture/PictureConverter.h"
#include "tools/picture/RasterImage.h"

namespace {

const char* kFox = SHARDLANDS_SOURCE_DIR "/content/pictures/svg/fox.svg";

void BM_ConvertFoxSvg(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        const auto image = picture::RasterImage::Load(kFox, 512, 512, &error);
        if (!image) { state.SkipWithError(error.c_str()); return; }
        picture::ConvertOptions options;
        options.triangles = static_cast<int>(state.range(0));
        benchmark::DoNotOptimize(picture::PictureConverter(*image, options).Convert());
    }
}
BENCHMARK(BM_ConvertFoxSvg)->Arg(150)->Arg(280)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_DrawFoxSvg(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(picture::RasterImage::Load(kFox, 512, 512, &error));
    }
}
BENCHMARK(BM_DrawFoxSvg)->Unit(benchmark::kMillisecond);

}  // namespace
