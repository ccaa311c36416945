#include "engine/render/Texture.h"

#include "engine/render/GlApi.h"
#include <stb_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/render/Gpu.h"

namespace engine {

namespace {

// Output row y is copied from input row height - 1 - y, at four bytes per pixel.
std::vector<std::uint8_t> FlipRows(const std::uint8_t* src, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(out.data() + row * y, src + row * (height - 1 - y), row);
    return out;
}

}  // namespace

Texture::~Texture() {
    // Deletes only a name this object owns, and only in the context that made it; elsewhere the
    // number could belong to another texture.
    if (m_Owned && m_Gl && Gpu::available() && m_Generation == Gpu::contextGeneration()) glDeleteTextures(1, &m_Gl);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, bool topRowFirst) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_Width = width;
    t->m_Height = height;
    t->m_Pixels = topRowFirst ? FlipRows(rgba.data(), width, height) : std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        Log::Error("Texture: cannot read " + file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_Width = w;
    t->m_Height = h;
    t->m_File = file;
    return t;
}

bool Texture::DecodeFile() const {
    if (m_File.empty()) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(m_File.string().c_str(), &w, &h, &channels, 4);
    if (!data || w != m_Width || h != m_Height) {
        Log::Error("Texture: cannot read " + m_File.string() + ": " +
                   (!data ? (stbi_failure_reason() ? stbi_failure_reason() : "?") : "the picture changed size since it was loaded"));
        if (data) stbi_image_free(data);
        m_File.clear();  // drawn empty from now on, and not tried again every frame
        return false;
    }
    m_Pixels = FlipRows(data, w, h);
    stbi_image_free(data);
    return true;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (m_Dirty && m_Pixels.empty()) DecodeFile();
    return m_Pixels;
}

std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
    auto file = Resources::Main().Find(resourcePath, {".png", ".jpg", ".jpeg"});
    if (!file) {
        Log::Error("Texture: no picture at resource path " + std::string(resourcePath));
        return nullptr;
    }
    return FromFile(*file);
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = FromPixels(1, 1, {255, 255, 255, 255});
        // Keeping the pixels lets this shared texture be uploaded again after the GL context is
        // replaced.
        t->SetKeepPixels(true);
        return t;
    }();
    return white;
}

std::shared_ptr<Texture> Texture::WrapGl(unsigned glName, int width, int height, bool takeOwnership) {
    std::shared_ptr<Texture> t(new Texture());
    t->m_Owned = takeOwnership;
    t->m_Width = width;
    t->m_Height = height;
    t->m_Gl = glName;
    t->m_Generation = Gpu::contextGeneration();
    // With the flag off and no pixels, Bind only binds the wrapped name. If the context changes,
    // the name is dropped and Bind binds 0, as there is nothing to rebuild it from.
    t->m_Dirty = false;
    return t;
}

void Texture::Rewrap(unsigned glName, int width, int height) {
    m_Gl = glName;
    m_Width = width;
    m_Height = height;
    m_Generation = Gpu::contextGeneration();
    m_Dirty = false;
    m_Pixels.clear();
    m_File.clear();
}

void Texture::SetFilter(Filter filter) {
    if (m_Filter == filter) return;
    m_Filter = filter;
    // An existing texture is updated at once through whichever unit is active, which leaves it
    // bound there. Otherwise the stored filter is applied by Bind at upload.
    if (m_Gl && Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glBindTexture(GL_TEXTURE_2D, m_Gl);
        const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
}

void Texture::Replace(int width, int height, std::vector<std::uint8_t> rgbaBottomRowFirst) {
    if (rgbaBottomRowFirst.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: replacement pixels do not match their size");
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(rgbaBottomRowFirst);
    m_File.clear();
    m_Dirty = true;
}

unsigned Texture::Bind(int unit) {
    if (!Gpu::available()) return 0;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (m_Gl && m_Generation != Gpu::contextGeneration()) {
        m_Gl = 0;  // made in a context that is gone
        m_Dirty = true;
    }
    if (m_Dirty && m_Pixels.empty()) DecodeFile();
    if (m_Dirty && !m_Pixels.empty()) {
        if (!m_Gl) glGenTextures(1, &m_Gl);
        m_Generation = Gpu::contextGeneration();
        glBindTexture(GL_TEXTURE_2D, m_Gl);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        const GLint f = m_Filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_Dirty = false;
        if (!m_KeepPixels) std::vector<std::uint8_t>().swap(m_Pixels);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_Gl);
    }
    glActiveTexture(GL_TEXTURE0);
    return m_Gl;
}

}  // namespace engine
