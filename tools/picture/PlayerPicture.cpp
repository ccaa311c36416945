#include "tools/picture/PlayerPicture.h"

#include <algorithm>
#include <cctype>
#include <system_error>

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
    Conversion conversion(source, name, triangles, false);
    float told = 0.0f;
    do {
        if (progress && conversion.progress() != told) progress(told = conversion.progress());
    } while (conversion.Step());
    if (progress && conversion.progress() != told) progress(conversion.progress());
    if (!conversion.result() && error) *error = conversion.error();
    return std::move(conversion.result());
}

PlayerPicture::Conversion::Conversion(std::filesystem::path source, std::string name, int triangles, bool canWait)
    : m_Source(std::move(source)), m_Name(std::move(name)), m_Triangles(triangles), m_CanWait(canWait) {}

PlayerPicture::Conversion::~Conversion() = default;

bool PlayerPicture::Conversion::Fail(std::string why) {
    m_Error = std::move(why);
    m_Image.reset();
    m_Drawing.reset();
    m_Converter.reset();
    m_Stage = Stage::Done;
    return false;
}

bool PlayerPicture::Conversion::Step() {
    switch (m_Stage) {
        case Stage::Read: {
            m_Progress = 0.05f;
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(m_Source, ec);
            if (ec) return Fail("the file cannot be read");
            if (bytes > kMaxFileBytes) return Fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
            std::string ext = m_Source.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (ext == ".svg" && m_CanWait) {
                m_Drawing = SvgDrawing::Start(m_Source, kDrawSize);
                m_Stage = Stage::Drawing;
                return true;
            }
            std::string why;
            m_Image = RasterImage::Load(m_Source, kDrawSize, kDrawSize, &why);
            if (!m_Image) return Fail(why);
            m_Stage = Stage::Cut;
            m_Progress = 0.2f;
            return true;
        }
        case Stage::Drawing: {
            if (!m_Drawing->Finished()) return true;
            std::string why;
            m_Image = m_Drawing->Take(&why);
            m_Drawing.reset();
            if (!m_Image) return Fail(why);
            m_Stage = Stage::Cut;
            m_Progress = 0.2f;
            return true;
        }
        case Stage::Cut:
            // A photo's plain background is cut away, as the picture tool does by default.
            if (m_Image->IsOpaque()) SubjectCut::Apply(*m_Image);
            m_Progress = 0.3f;
            m_Stage = Stage::Start;
            return true;
        case Stage::Start: {
            ConvertOptions options;
            options.triangles = m_Triangles;
            options.seed = SeedOf(m_Name);
            options.name = m_Name;
            // Each phase of the conversion moves the bar a part of the way that is left.
            options.progress = [this](const std::string&) {
                m_PhaseDone += (0.9f - m_PhaseDone) * 0.35f;
                m_Progress = m_PhaseDone;
            };
            m_Converter = std::make_unique<PictureConverter>(*m_Image, options);
            m_Converter->Begin();
            m_Stage = Stage::Convert;
            return true;
        }
        case Stage::Convert: {
            if (m_Converter->Step()) return true;
            engine::PictureModel model = m_Converter->Finish();
            m_Converter.reset();
            m_Image.reset();
            if (model.triangles.empty()) return Fail("the picture has nothing opaque to cut into pieces");
            m_Result = std::move(model);
            m_Progress = 0.92f;
            m_Stage = Stage::Done;
            return false;
        }
        case Stage::Done: return false;
    }
    return false;
}

}  // namespace picture
