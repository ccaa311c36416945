// Font faces through SDL2_ttf (HarfBuzz shaping): one face per font file and face index, set to
// the pixel size each call asks for, its metrics, measuring and rasterising a run of text. The
// manifest and the fallback chain are engine/render/Font.cpp.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

// Starts SDL_ttf on first need. A failure is not remembered, so the next request for an uncached
// size tries again.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* Ttf(void* face) { return static_cast<TTF_Font*>(face); }

// The open faces, by file and face index: a face's tables are read once however many sizes and
// font names use it. Changing the size of a face drops its glyph cache, so the size only changes
// when a call asks for another one.
struct OpenFace {
    TTF_Font* face = nullptr;
    int size = 0;
    int users = 0;
};
using FaceKey = std::pair<std::string, int>;

// Never destroyed: fonts kept in other static caches may close their faces after it would be.
std::map<FaceKey, OpenFace>& OpenFaces() {
    static auto* faces = new std::map<FaceKey, OpenFace>();
    return *faces;
}

}  // namespace

Font::~Font() {
    auto* open = static_cast<OpenFace*>(m_Face);
    if (!open || --open->users > 0) return;
    if (TTF_WasInit()) TTF_CloseFont(open->face);
    OpenFaces().erase({m_File, m_FaceIndex});
}

void* Font::Face(int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    if (!m_Face) {
        if (m_Failed || !EnsureTtf()) return nullptr;
        OpenFace& open = OpenFaces()[{m_File, m_FaceIndex}];
        if (!open.face) {
            // SDL_ttf works at 72 dpi by default, so a point size is a pixel size (the em height).
            open.face = TTF_OpenFontIndex(m_File.c_str(), pixelSize, m_FaceIndex);
            if (!open.face) {
                Log::Error("Fonts: cannot open " + m_File + " face " + std::to_string(m_FaceIndex) + ": " + TTF_GetError());
                OpenFaces().erase({m_File, m_FaceIndex});
                m_Failed = true;
                return nullptr;
            }
            open.size = pixelSize;
            TTF_SetFontHinting(open.face, TTF_HINTING_LIGHT);
        }
        ++open.users;
        m_Face = &open;  // map entries stay where they are while the map grows
    }
    auto* open = static_cast<OpenFace*>(m_Face);
    if (open->size != pixelSize) {
        if (TTF_SetFontSize(open->face, pixelSize) != 0) {
            Log::Error("Fonts: " + m_File + " cannot be set to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
            return nullptr;
        }
        open->size = pixelSize;
    }
    // Font names on one face may shape for different scripts; "Zzzz" (unknown) lets HarfBuzz guess.
    TTF_SetFontScriptName(open->face, m_Script.empty() ? "Zzzz" : m_Script.c_str());
    return open->face;
}

bool Font::HasGlyphOwn(char32_t c) const {
    // Any size answers; the one the face has keeps its glyph cache.
    TTF_Font* face = Ttf(Face(m_Face ? static_cast<OpenFace*>(m_Face)->size : 16));
    return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) != 0;
}

int Font::Ascent(int pixelSize) const {
    TTF_Font* face = Ttf(Face(pixelSize));
    // With no face, the ascent and line height fall back to the pixel size and the descent to 0,
    // so layout still gets usable lines.
    return face ? TTF_FontAscent(face) : pixelSize;
}

int Font::Descent(int pixelSize) const {
    TTF_Font* face = Ttf(Face(pixelSize));
    // SDL_ttf gives the descent as a negative offset from the baseline: -5 becomes 5.
    return face ? -TTF_FontDescent(face) : 0;
}

int Font::LineHeight(int pixelSize) const {
    TTF_Font* face = Ttf(Face(pixelSize));
    return face ? TTF_FontLineSkip(face) : pixelSize;
}

int Font::Width(int pixelSize, const std::string& utf8) const {
    TTF_Font* face = Ttf(Face(pixelSize));
    if (!face) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

Font::Coverage Font::Rasterise(int pixelSize, const std::string& utf8) const {
    Coverage out;
    TTF_Font* face = Ttf(Face(pixelSize));
    if (!face) return out;
    // White text makes the colour irrelevant: the alpha channel alone holds the glyph coverage.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return out;
    // Fixes the pixel layout so that alpha is the top byte of each 32-bit value, which the shift
    // by 24 relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return out;
    SDL_LockSurface(argb);
    out.width = argb->w;
    out.height = argb->h;
    out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < argb->h; ++y) {
        // Pitch is in bytes and rows may be padded: with a width of 5 and a pitch of 32, row 2
        // starts at pixel 16, not 10. The output is packed without padding.
        const auto* row = static_cast<const std::uint32_t*>(argb->pixels) + static_cast<size_t>(y) * (argb->pitch / 4);
        for (int x = 0; x < argb->w; ++x)
            out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace engine
