// libFuzzer's run of the link decoder: any text at all is refused or gives a puzzle that keeps the
// decoder's promises (pieces within the limit, each with an area, corners finite and in range,
// colours within 0..1). Seeded with real links; built with clang's -fsanitize=fuzzer,address,undefined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/model/PictureLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::PictureLink;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = PictureLink::Decode(text);
    if (!decoded) return 0;
    const auto& m = decoded->model;
    if (m.triangles.empty() || m.triangles.size() > static_cast<std::size_t>(PictureLink::kMaxTriangles) ||
        m.name.size() > PictureLink::kMaxNameBytes)
        std::abort();
    for (const auto& t : m.triangles) {
        const glm::vec3 u = t.positions[1] - t.positions[0], v = t.positions[2] - t.positions[0];
        if (u.x * v.y - u.y * v.x == 0.0f) std::abort();
        for (const auto& p : t.positions)
            for (int a = 0; a < 3; ++a)
                if (!std::isfinite(p[a]) || std::fabs(p[a]) > PictureLink::kMaxCoordinate) std::abort();
        for (const auto& c : t.colors)
            for (int a = 0; a < 4; ++a)
                if (!(c[a] >= 0.0f && c[a] <= 1.0f)) std::abort();
    }
    // What opens must travel again.
    if (!PictureLink::EncodeFragment(m, decoded->bestSeconds, PictureLink::kLadder[0])) std::abort();
    return 0;
}
