#include "tools/picture/JpegInfo.h"

#include <cstdint>
#include <cstring>

namespace picture {
namespace {

// Reads TIFF numbers in the byte order the EXIF block names, refusing anything outside it.
class TiffReader {
public:
    TiffReader(std::span<const unsigned char> data, bool bigEndian) : m_Data(data), m_Big(bigEndian) {}
    bool U16(std::size_t at, std::uint32_t& out) const {
        if (at + 2 > m_Data.size() || at + 2 < at) return false;
        out = m_Big ? (m_Data[at] << 8 | m_Data[at + 1]) : (m_Data[at + 1] << 8 | m_Data[at]);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t& out) const {
        std::uint32_t hi = 0, lo = 0;
        if (!U16(at, m_Big ? hi : lo) || !U16(at + 2, m_Big ? lo : hi)) return false;
        out = hi << 16 | lo;
        return true;
    }

private:
    std::span<const unsigned char> m_Data;
    bool m_Big;
};

int OrientationInExif(std::span<const unsigned char> tiff) {
    if (tiff.size() < 8) return 1;
    bool big = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') big = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I')) return 1;
    const TiffReader r(tiff, big);
    std::uint32_t magic = 0, ifd = 0, count = 0;
    if (!r.U16(2, magic) || magic != 42 || !r.U32(4, ifd) || !r.U16(ifd, count)) return 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = static_cast<std::size_t>(ifd) + 2 + 12 * static_cast<std::size_t>(i);
        std::uint32_t tag = 0, type = 0, value = 0;
        if (!r.U16(entry, tag) || !r.U16(entry + 2, type)) return 1;
        if (tag != 0x0112) continue;
        if (type != 3 || !r.U16(entry + 8, value)) return 1;   // a SHORT, kept in the entry itself
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

}  // namespace

int JpegOrientation(std::span<const unsigned char> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
    std::size_t at = 2;
    // Walk the marker segments up to the start of the picture data; EXIF sits in an APP1 segment.
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return 1;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) { ++at; continue; }                 // fill byte
        if (marker == 0xDA || marker == 0xD9) return 1;          // picture data or the end: no EXIF before it
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return 1;
        const std::span<const unsigned char> body = bytes.subspan(at + 4, length - 2);
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0)
            return OrientationInExif(body.subspan(6));
        at += 2 + length;
    }
    return 1;
}

bool JpegLooksWhole(std::span<const unsigned char> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    // The end marker within the last bytes (some writers pad after it).
    const std::size_t tail = bytes.size() > 4096 ? bytes.size() - 4096 : 2;
    for (std::size_t i = bytes.size() - 1; i > tail; --i)
        if (bytes[i - 1] == 0xFF && bytes[i] == 0xD9) return true;
    return false;
}

int JpegScanCount(std::span<const unsigned char> bytes) {
    int scans = 0;
    std::size_t at = 2;   // past the start-of-image marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at;   // entropy-coded data of the scan before, or padding
            continue;
        }
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {   // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {   // stuffed byte, restart, TEM
            at += 2;
            continue;
        }
        if (marker == 0xD9) break;   // end of image
        if (at + 3 >= bytes.size()) break;
        const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (marker == 0xDA) ++scans;
        at += 2 + length;   // the segment; a scan's coded data follows it and is skipped byte by byte
    }
    return scans;
}

}  // namespace picture
