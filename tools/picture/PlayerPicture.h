#pragma once
// How a player's own picture (PNG, JPEG or SVG) becomes a puzzle: drawn or shrunk to 512 pixels on
// its longer side, a photo's plain background cut away, cut into at most 250 pieces with a seed
// taken from its name, so the same file always gives the same puzzle. My pictures and the
// picture tool's --link both make their puzzles here, so a link made on the command line is the
// puzzle the game would make of the same file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/model/PictureModel.h"
#include "tools/picture/PictureConverter.h"
#include "tools/picture/RasterImage.h"

namespace picture {

class PlayerPicture {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;   // a picture file larger than this is refused
    static constexpr int kTriangles = 250;                       // the game's own pictures' budget
    static constexpr int kDrawSize = 512;

    // The puzzle of one file; nullopt with *error (one line, no file name) when there is none.
    // `progress` hears 0..0.9 as the work goes on; `triangles` is the budget.
    static std::optional<engine::PictureModel> Convert(const std::filesystem::path& source, const std::string& name,
                                                       const std::function<void(float)>& progress, std::string* error,
                                                       int triangles = kTriangles);
    static std::uint64_t SeedOf(const std::string& name);   // the same name, the same seed (never 0)

    // The same work in short steps, for a worker that runs a few of them a frame (a page has no
    // threads): reading the file (an SVG is drawn by the browser there, over some frames), cutting
    // the background away, then the converter's steps. The puzzle is the same as Convert()'s.
    class Conversion {
    public:
        // `canWait`: the caller runs steps across frames, so an SVG may be drawn by the browser
        // (else it is read at once, as the desktop does; a page cannot).
        Conversion(std::filesystem::path source, std::string name, int triangles = kTriangles, bool canWait = true);
        ~Conversion();
        bool Step();                          // false when done: then result() or error()
        float progress() const { return m_Progress; }   // 0..0.92
        std::optional<engine::PictureModel>& result() { return m_Result; }
        const std::string& error() const { return m_Error; }

    private:
        enum class Stage { Read, Drawing, Cut, Start, Convert, Done };
        std::filesystem::path m_Source;
        std::string m_Name;
        int m_Triangles;
        bool m_CanWait;
        Stage m_Stage = Stage::Read;
        float m_Progress = 0.0f;
        std::optional<RasterImage> m_Image;
        std::unique_ptr<SvgDrawing> m_Drawing;
        std::unique_ptr<PictureConverter> m_Converter;
        std::optional<engine::PictureModel> m_Result;
        std::string m_Error;
        float m_PhaseDone = 0.3f;

        bool Fail(std::string why);
    };
};

}  // namespace picture
