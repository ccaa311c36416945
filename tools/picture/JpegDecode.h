#pragma once
// Decoding a JPEG straight to the size a puzzle needs: libjpeg-turbo's scaled IDCT turns each 8 x 8
// block into 1 to 8 pixels a side, so a 24-megapixel photo wanted at 512 pixels is decoded at an
// eighth of its size (0.4 megapixels) instead of whole. Reads the bytes only, never past their end.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace picture {

struct DecodedJpeg {
    int width = 0, height = 0;             // of the pixels decoded
    int fullWidth = 0, fullHeight = 0;     // of the picture as the file stores it
    std::vector<unsigned char> rgba;       // 8-bit RGBA, rows from the top, opaque
};

// The picture at the smallest scale (1/8, 2/8, ... 8/8) whose longer side still has at least
// minLonger pixels (0 or a picture smaller than that: the whole size). nullopt with *error (the
// decoder's own words) when the data cannot be decoded.
std::optional<DecodedJpeg> DecodeJpeg(std::span<const unsigned char> bytes, int minLonger, std::string* error);

}  // namespace picture
