#include "tools/picture/PlayerPicture.h"

#include <system_error>

#include "tools/picture/PictureConverter.h"
#include "tools/picture/RasterImage.h"
#include "tools/picture/SubjectCut.h"

namespace picture {

std::uint64_t PlayerPicture::SeedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h == 0 ? 1 : h;
}

std::optional<engine::PictureModel> PlayerPicture::Convert(const std::filesystem::path& source, const std::string& name,
                                                           const std::function<void(float)>& progress, std::string* error,
                                                           int triangles) {
    auto step = [&progress](float v) {
        if (progress) progress(v);
    };
    auto fail = [error](std::string why) -> std::optional<engine::PictureModel> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    step(0.05f);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(source, ec);
    if (ec) return fail("the file cannot be read");
    if (bytes > kMaxFileBytes) return fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    std::string why;
    std::optional<RasterImage> image = RasterImage::Load(source, kDrawSize, kDrawSize, &why);
    if (!image) return fail(why);
    step(0.2f);
    // A photo's plain background is cut away, as the picture tool does by default.
    if (image->IsOpaque()) SubjectCut::Apply(*image);
    step(0.3f);
    ConvertOptions options;
    options.triangles = triangles;
    options.seed = SeedOf(name);
    options.name = name;
    // Each phase of the conversion moves the bar a part of the way that is left.
    float done = 0.3f;
    options.progress = [&done, &step](const std::string&) {
        done += (0.9f - done) * 0.35f;
        step(done);
    };
    PictureConverter converter(*image, options);
    engine::PictureModel result = converter.Convert();
    if (result.triangles.empty()) return fail("the picture has nothing opaque to cut into pieces");
    step(0.92f);
    return result;
}

}  // namespace picture
