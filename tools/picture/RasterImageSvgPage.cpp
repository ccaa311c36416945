// In a page there is no librsvg: the browser draws SVG pictures. The file's bytes become an image
// element (as an image, an SVG runs no scripts and loads nothing from elsewhere), which is drawn
// onto a canvas of the size asked for; its pixels come back to the game when the browser has
// drawn it, a few frames later. Reading an SVG at once (RasterImage::LoadSvg) cannot be done here.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tools/picture/RasterImage.h"

namespace {

// Starts the drawing; a ticket to ask after it with.
EM_JS(int, PageSvgStart, (const unsigned char* data, int length, int size), {
    var jobs = Module.shardlandsSvgJobs = Module.shardlandsSvgJobs || {};
    var id = Module.shardlandsSvgNext = (Module.shardlandsSvgNext || 0) + 1;
    var job = jobs[id] = { state: 0 };
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(data, data + length)], { type: "image/svg+xml" }));
    var image = new Image();
    image.onload = function () {
        try {
            var w = image.naturalWidth, h = image.naturalHeight;
            if (!(w > 0 && h > 0)) { w = size; h = size; }
            var cw = w >= h ? size : Math.max(1, Math.round(size * w / h));
            var ch = w >= h ? Math.max(1, Math.round(size * h / w)) : size;
            var canvas = document.createElement("canvas");
            canvas.width = cw;
            canvas.height = ch;
            var g = canvas.getContext("2d");
            g.drawImage(image, 0, 0, cw, ch);
            job.pixels = g.getImageData(0, 0, cw, ch).data;
            job.width = cw;
            job.height = ch;
            job.state = 1;
        } catch (e) {
            job.state = -1;
            job.error = String(e && e.message || e);
        }
        URL.revokeObjectURL(url);
    };
    image.onerror = function () {
        job.state = -1;
        job.error = "the browser cannot draw it";
        URL.revokeObjectURL(url);
    };
    image.src = url;
    return id;
});

// 0 while drawing, 1 drawn (with its size), -1 failed.
EM_JS(int, PageSvgPoll, (int id, int* width, int* height), {
    var job = (Module.shardlandsSvgJobs || {})[id];
    if (!job) return -1;
    if (job.state === 1) {
        HEAP32[width >> 2] = job.width;
        HEAP32[height >> 2] = job.height;
    }
    return job.state;
});

// The drawn pixels (8-bit RGBA, straight) into `out`, or the error's text (a string the caller
// frees); the ticket is done with either way.
EM_JS(char*, PageSvgTake, (int id, unsigned char* out), {
    var jobs = Module.shardlandsSvgJobs || {};
    var job = jobs[id];
    delete jobs[id];
    if (job && job.state === 1 && out) {
        HEAPU8.set(job.pixels, out);
        return 0;
    }
    var text = job && job.error ? job.error : "the drawing was lost";
    var size = lengthBytesUTF8(text) + 1;
    var message = _malloc(size);
    stringToUTF8(text, message, size);
    return message;
});

// The browser's drawing, asked after once a frame by the conversion's steps.
class DrawnByThePage final : public picture::SvgDrawing {
public:
    DrawnByThePage(const std::filesystem::path& file, int size) : m_File(file) {
        std::optional<std::string> text = picture::RasterImage::ReadSvgText(file, &m_Error);
        if (!text) return;
        m_Ticket = PageSvgStart(reinterpret_cast<const unsigned char*>(text->data()), static_cast<int>(text->size()),
                                std::max(size, 1));
    }
    ~DrawnByThePage() override {
        if (m_Ticket > 0) std::free(PageSvgTake(m_Ticket, nullptr));
    }
    bool Finished() override { return m_Ticket <= 0 || PageSvgPoll(m_Ticket, &m_Width, &m_Height) != 0; }
    std::optional<picture::RasterImage> Take(std::string* error) override {
        if (m_Ticket <= 0) {
            if (error) *error = m_Error;
            return std::nullopt;
        }
        const int state = PageSvgPoll(m_Ticket, &m_Width, &m_Height);
        std::vector<unsigned char> rgba(state == 1 ? static_cast<size_t>(m_Width) * m_Height * 4 : 0);
        char* why = PageSvgTake(m_Ticket, state == 1 ? rgba.data() : nullptr);
        m_Ticket = 0;
        if (why) {
            if (error) *error = m_File.string() + ": cannot draw the SVG (" + why + ")";
            std::free(why);
            return std::nullopt;
        }
        if (m_Width < picture::RasterImage::kMinSide || m_Height < picture::RasterImage::kMinSide) {
            if (error) *error = m_File.string() + ": the picture is too small to cut into pieces";
            return std::nullopt;
        }
        picture::RasterImage image(m_Width, m_Height);
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(y) * m_Width + x) * 4];
                image.At(x, y) = glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
            }
        return image;
    }

private:
    std::filesystem::path m_File;
    std::string m_Error;
    int m_Ticket = 0;
    int m_Width = 0, m_Height = 0;
};

}  // namespace

namespace picture {

std::optional<RasterImage> RasterImage::LoadSvg(const std::filesystem::path& file, int, std::string* error) {
    if (error) *error = file.string() + ": an SVG picture is drawn by the browser between frames, not at once";
    return std::nullopt;
}

std::unique_ptr<SvgDrawing> SvgDrawing::Start(const std::filesystem::path& file, int size) {
    return std::make_unique<DrawnByThePage>(file, size);
}

}  // namespace picture
