#pragma once
// zlib-format compression (RFC 1950: deflate with a header and an Adler-32 check) for small
// buffers, such as a puzzle carried in a web address. The coder is stb's, compiled into this file
// from Debian's header alone, so every build (the browser's too) has the same one without a
// library of its own.
//
// Inflate never writes more than the limit it is given: a stream that would unpack to more (a
// "decompression bomb") is refused as soon as it passes the limit, and a stream whose check does
// not match what it unpacked to is refused too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class InflateError { None, Damaged, TooBig };

// The bytes compressed (best effort of stb's compressor at the given quality, 5..9).
std::vector<std::uint8_t> Deflate(std::string_view bytes, int quality = 8);
// The bytes a zlib stream unpacks to, at most `limit` of them; nullopt with *error otherwise.
std::optional<std::vector<std::uint8_t>> Inflate(std::string_view stream, std::size_t limit, InflateError* error = nullptr);
std::uint32_t Adler32(std::string_view bytes);

}  // namespace engine
