#include "tools/picture/JpegDecode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace picture {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the call that started the work, with the decoder's message kept.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings (a damaged block shown grey) are not fatal

// The decoder on the bytes. Everything the jump could skip lives in the caller's frame, made
// before the jump's target is set, so nothing with a destructor is left half made.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool made = false;

    Decoder() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = OnError;
        errors.manager.emit_message = OnMessage;
        errors.message[0] = '\0';
    }
    ~Decoder() {
        if (made) jpeg_destroy_decompress(&info);
    }
};

// Starts the decoder on the bytes and reads the headers. Returns false when libjpeg gave up.
bool ReadHeaders(Decoder& d, std::span<const unsigned char> bytes) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.made = true;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// Decodes into out (sized here, before any row is read). Returns false when libjpeg gave up.
bool ReadPixels(Decoder& d, std::vector<unsigned char>& rows, DecodedJpeg& out, int minLonger) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_decompress_struct& info = d.info;
    out.fullWidth = static_cast<int>(info.image_width);
    out.fullHeight = static_cast<int>(info.image_height);
    const long long longer = out.fullWidth > out.fullHeight ? out.fullWidth : out.fullHeight;
    // Output sides are the full sides times num/8, rounded up.
    unsigned num = 8;
    if (minLonger > 0)
        while (num > 1 && (longer * (num - 1) + 7) / 8 >= minLonger) --num;
    info.scale_num = num;
    info.scale_denom = 8;
    // Four-channel photos (CMYK, YCCK from Adobe programs) come out as CMYK and are turned into
    // RGB here; everything else comes out as RGBA straight from the decoder.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(out.width) * 4;
    rows.resize(stride * static_cast<size_t>(out.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    if (cmyk) {
        // Adobe's files store the inks inverted, so each channel times the black is the colour.
        for (size_t i = 0; i < rows.size(); i += 4) {
            const unsigned k = rows[i + 3];
            for (size_t c = 0; c < 3; ++c) rows[i + c] = static_cast<unsigned char>((rows[i + c] * k + 127) / 255);
            rows[i + 3] = 255;
        }
    }
    return true;
}

}  // namespace

std::optional<DecodedJpeg> DecodeJpeg(std::span<const unsigned char> bytes, int minLonger, std::string* error) {
    Decoder d;
    DecodedJpeg out;
    std::vector<unsigned char> rows;
    if (!ReadHeaders(d, bytes) || !ReadPixels(d, rows, out, minLonger)) {
        if (error) *error = d.errors.message;
        return std::nullopt;
    }
    out.rgba = std::move(rows);
    return out;
}

}  // namespace picture
