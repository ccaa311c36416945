/*
 * One pass over the raw text counts open brackets before any value is built, and the throwing
 * check turns the offset it finds into the parser's own exception type, so callers handle one kind
 * of error.
 */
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

}  // namespace engine
