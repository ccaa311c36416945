#include "platform/games/SlotStore.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace platform {
namespace {
constexpr const char* kMagic = "#shardlands-slot ";
}

std::string EncodeSlotFile(const std::string& data, const SavedGameMetadata& meta) {
    // The ordered variant keeps the description ahead of the played time, as inserted. Bytes that
    // are not valid UTF-8 are replaced when dumping, where the default handler would throw.
    nlohmann::ordered_json header;
    header["description"] = meta.description;
    header["playedTimeMs"] = meta.playedTimeMs;
    // dump() escapes line breaks inside the description, so the header stays one line.
    return kMagic + header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" + data;
}

SlotContents DecodeSlotFile(const std::string& bytes) {
    const std::string magic = kMagic;
    const size_t end = bytes.find('\n');
    if (bytes.rfind(magic, 0) == 0 && end != std::string::npos) {
        // The description is another device's text: bytes that are not UTF-8 are read as the
        // nearest text rather than costing the whole slot.
        const std::string line = engine::NearestUtf8(std::string_view(bytes).substr(magic.size(), end - magic.size()));
        const auto header = nlohmann::json::parse(line, nullptr, false);
        if (header.is_object() && header.contains("description") && header["description"].is_string() &&
            header.contains("playedTimeMs") && header["playedTimeMs"].is_number_integer() &&
            !(header["playedTimeMs"].is_number_unsigned() &&
              header["playedTimeMs"].get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
            SlotContents contents;
            contents.meta.description = header["description"].get<std::string>();
            contents.meta.playedTimeMs = header["playedTimeMs"].get<std::int64_t>();
            contents.data = bytes.substr(end + 1);
            return contents;
        }
    }
    return SlotContents{SavedGameMetadata{}, bytes};
}

bool IsValidSlotName(const std::string& slot) {
    // Refusing a leading dot rules out "." and "..", and the loop below refuses slashes, so a name
    // cannot lead out of its folder.
    if (slot.empty() || slot.size() > 200 || slot.front() == '.') return false;
    for (unsigned char c : slot) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

}  // namespace platform
