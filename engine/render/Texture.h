#pragma once
// An RGBA8 picture for drawing: made from pixels, a PNG/JPG file or a resource path. The texture
// keeps its size (and, until it is uploaded, its pixels) so it works the same without a GPU; the
// GL object is created on first use by a draw while a context is current. A texture from a file
// reads only the file's header when it is made; its pixels are decoded when they are first needed
// (the first draw, or pixels()), so pictures of screens not yet shown cost neither start-up time
// nor memory, and a lost GL context gets them back from the file. Shared through
// std::shared_ptr by whoever draws it (images, materials, text); it never reaches into the scene.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Filter { Linear, Nearest };

    // Rows run bottom to top (GL order) unless topRowFirst is set; pixels are RGBA, 4 bytes each.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               bool topRowFirst = true);
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);  // nullptr and an error line when unreadable
    static std::shared_ptr<Texture> Load(std::string_view resourcePath);          // "Card/back_01" -> .png or .jpg
    static std::shared_ptr<Texture> White();                                      // one white pixel, shared

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    Filter filter() const { return m_Filter; }
    void SetFilter(Filter filter);
    const std::vector<std::uint8_t>& pixels() const;                     // bottom row first; empty once uploaded unless kept
    bool decoded() const { return !m_Pixels.empty() || m_File.empty(); } // a file texture's pixels have been read
    void SetKeepPixels(bool keep) { m_KeepPixels = keep; }               // keep a CPU copy after upload (tests, read-back)
    void Replace(int width, int height, std::vector<std::uint8_t> rgbaBottomRowFirst);  // new contents, uploaded on next use

    unsigned Bind(int unit);              // uploads if needed; returns the GL name (0 without a GPU)
    unsigned glName() const { return m_Gl; }

    // A texture wrapping a GL texture made elsewhere (render targets); it deletes the GL texture
    // when destroyed only if it takes ownership.
    static std::shared_ptr<Texture> WrapGl(unsigned glName, int width, int height, bool takeOwnership = true);
    void Rewrap(unsigned glName, int width, int height);  // points a wrapping texture at another GL texture

private:
    Texture() = default;
    int m_Width = 0;
    int m_Height = 0;
    mutable std::vector<std::uint8_t> m_Pixels;
    mutable std::filesystem::path m_File;  // where the pixels come from until replaced; "" = from memory
    bool DecodeFile() const;               // reads m_File into m_Pixels; false (logged, file forgotten) when it fails
    bool m_Dirty = true;
    bool m_KeepPixels = false;
    Filter m_Filter = Filter::Linear;
    unsigned m_Gl = 0;
    int m_Generation = -1;  // context the GL name belongs to
    bool m_Owned = true;
};

}  // namespace engine
