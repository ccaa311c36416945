#pragma once
// What the picture tool needs to know of a JPEG file besides its pixels: which way up the camera
// held it (the EXIF orientation) and whether the file is whole. Reads bytes only, never past
// their end, whatever the file claims.
#include <cstddef>
#include <span>

namespace picture {

// The EXIF orientation (1 upright ... 8) of a JPEG, 1 when it has none or the data is damaged.
int JpegOrientation(std::span<const unsigned char> bytes);

// A JPEG starts with the start-of-image marker and ends with the end-of-image marker (FF D9),
// perhaps followed by padding a camera or an editor added. A cut-off download lacks the end.
bool JpegLooksWhole(std::span<const unsigned char> bytes);

// The number of scans (start-of-scan segments) in a JPEG: one for a baseline picture, about ten
// for a progressive one. Each scan is a pass of decoding over the whole picture, so a file of
// thousands of tiny refinement scans costs minutes to decode; the reader refuses it first.
int JpegScanCount(std::span<const unsigned char> bytes);

}  // namespace picture
