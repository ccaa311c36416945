#include "engine/core/JsonText.h"

namespace engine {

size_t JsonTooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;   // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With maxDepth 2, "[[[" is refused at offset 2.
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}':
                // A stray closer must not push the depth below zero, or later nesting could pass
                // the limit.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::string_view::npos;
}

void CheckJsonDepth(std::string_view text, int maxDepth) {
    const size_t at = JsonTooDeepAt(text, maxDepth);
    if (at == std::string_view::npos) return;
    throw nlohmann::json::parse_error::create(
        101, at + 1, "nested deeper than " + std::to_string(maxDepth) + " levels of objects and lists", nullptr);
}

namespace {
// The length of the valid UTF-8 sequence at `at`, or 0 (overlong forms, surrogates and code points
// past U+10FFFF are not valid).
size_t SequenceAt(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    size_t n = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    if (at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = SequenceAt(bytes, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string NearestUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        if (const size_t n = SequenceAt(bytes, at)) {
            out.append(bytes.substr(at, n));
            at += n;
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[at++]);
        if (c < 0xA0) out += "\xEF\xBF\xBD";   // U+FFFD
        else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
