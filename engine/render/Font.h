#pragma once
// A typeface the game asks for by resource path ("Fonts/NotoSansCJKkr-Regular"), with the chain of
// fallback fonts that supply characters it lacks. The font manifest "Fonts/fonts" maps each name
// to a system font file, a face index, a shaping script and the fallback names; a name missing
// from the manifest is looked up as a font file through the resource index. Faces are opened by
// the platform backend (SDL_ttf with HarfBuzz shaping: engine/backend/sdl/SdlFont.cpp): one face
// per font file and face index, shared by every size and every font name on it (a CJK face holds
// megabytes of tables), and kept while a font uses it. Fonts are shared
// (Font::Load caches by name); they need no GPU. Single-threaded like the rest of the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    static std::shared_ptr<Font> Load(std::string_view resourcePath);  // nullptr and an error line when unknown
    static void ClearCache();                                         // forget loaded fonts (tests)
    // The font files the game cannot open: for each font of the manifest (Fonts/fonts) that has
    // none of its files readable on this machine, the first file it names. Empty when all can be
    // opened; "Fonts/fonts" when the manifest itself cannot be read. Checked at start-up, since
    // without them every text would be blank.
    static std::vector<std::string> MissingFiles();

    Font(std::string name, std::string file, int faceIndex, std::string script);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return m_Name; }
    const std::string& file() const { return m_File; }
    int faceIndex() const { return m_FaceIndex; }
    const std::string& script() const { return m_Script; }            // "" = guessed per run
    // One link of the fallback chain. A font owns its fallbacks, except one that names a font
    // being built further up the chain (two fonts that fall back on each other): that link only
    // points back, so that the two never keep each other alive.
    struct Fallback {
        std::shared_ptr<Font> owned;
        std::weak_ptr<Font> back;
        std::shared_ptr<Font> Get() const { return owned ? owned : back.lock(); }
    };
    std::vector<std::shared_ptr<Font>> fallbacks() const;             // the chain in order (fonts gone since left out)
    void SetFallbacks(std::vector<Fallback> fallbacks) { m_Fallbacks = std::move(fallbacks); }

    bool HasGlyphOwn(char32_t c) const;                               // this face only
    bool HasGlyph(char32_t c) const;                                  // this face or any fallback
    const Font* FontFor(char32_t c) const;                            // the first in the chain that has it; this one when none

    void* Face(int pixelSize) const;                                  // the backend's face set to that size, opened on first use; nullptr when the file fails
    int Ascent(int pixelSize) const;                                  // pixels above the baseline
    int Descent(int pixelSize) const;                                 // pixels below the baseline (positive)
    int LineHeight(int pixelSize) const;                              // recommended distance between baselines

    // A run of text in this face alone (no fallbacks), as UTF-8.
    struct Coverage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;                              // 0..255, top row first; the top is Ascent() above the baseline
    };
    int Width(int pixelSize, const std::string& utf8) const;          // its advance in pixels; 0 when the face fails
    Coverage Rasterise(int pixelSize, const std::string& utf8) const; // its glyphs; empty when the face fails

private:
    std::string m_Name;
    std::string m_File;
    int m_FaceIndex;
    std::string m_Script;
    std::vector<Fallback> m_Fallbacks;
    mutable void* m_Face = nullptr;                                   // the shared face of the file, once opened
    mutable bool m_Failed = false;
};

}  // namespace engine
