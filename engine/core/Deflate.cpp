#include "engine/core/Deflate.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// stb's coders as static functions of this file only (no clash with the image library's copy).
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> Deflate(std::string_view bytes, int quality) {
    int length = 0;
    unsigned char* data = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                             static_cast<int>(bytes.size()), &length, quality);
    if (!data) return {};
    std::vector<std::uint8_t> out(data, data + length);
    STBIW_FREE(data);
    return out;
}

std::optional<std::vector<std::uint8_t>> Inflate(std::string_view stream, std::size_t limit, InflateError* error) {
    auto fail = [error](InflateError e) -> std::optional<std::vector<std::uint8_t>> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = InflateError::None;
    // Header (2 bytes), at least one block, the check (4 bytes).
    if (stream.size() < 7 || limit > static_cast<std::size_t>(INT32_MAX) - 1 || stream.size() > static_cast<std::size_t>(INT32_MAX))
        return fail(InflateError::Damaged);
    // One byte more than the limit: a stream that fills it is bigger than allowed, not just full.
    std::vector<std::uint8_t> out(limit + 1);
    stbi__g_failure_reason = nullptr;
    const int n = stbi_zlib_decode_buffer(reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()), stream.data(),
                                          static_cast<int>(stream.size()));
    if (n < 0) {
        // The decoder says no both for a broken stream and for one that ran out of room; its
        // reason tells them apart.
        return fail(stbi__g_failure_reason && std::strcmp(stbi__g_failure_reason, "output buffer limit") == 0 ? InflateError::TooBig
                                                                                                             : InflateError::Damaged);
    }
    if (static_cast<std::size_t>(n) > limit) return fail(InflateError::TooBig);
    out.resize(static_cast<std::size_t>(n));
    const auto* end = reinterpret_cast<const unsigned char*>(stream.data() + stream.size());
    const std::uint32_t check = (std::uint32_t(end[-4]) << 24) | (std::uint32_t(end[-3]) << 16) | (std::uint32_t(end[-2]) << 8) | end[-1];
    if (check != Adler32(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))) return fail(InflateError::Damaged);
    return out;
}

}  // namespace engine
