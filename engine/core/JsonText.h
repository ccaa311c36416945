#pragma once
// Reading JSON that comes from a file or from outside the game. Everything the game reads (the
// save, preferences, tables, strings, layouts and scenes, pictures, the cloud copy, lists fetched
// from the web) is shallow: a few levels of objects and lists. A text nested far deeper than any
// of them is refused while it is read, with a parse error naming the byte where it goes too deep,
// because copying or writing out such a value would need as many nested calls as it has levels
// and would overflow the stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of objects and lists accepted (the deepest shipped layout uses about 20).
inline constexpr int kJsonMaxDepth = 64;

// The byte offset of the bracket that opens level maxDepth + 1, or std::string_view::npos when
// the text never nests that deep. Brackets inside strings do not count.
size_t JsonTooDeepAt(std::string_view text, int maxDepth = kJsonMaxDepth);

// Throws nlohmann::json::parse_error when the text nests deeper than maxDepth.
void CheckJsonDepth(std::string_view text, int maxDepth = kJsonMaxDepth);

// Json::parse with the depth check first: throws Json::parse_error on a malformed or too deep text.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth) {
    CheckJsonDepth(text, maxDepth);
    return Json::parse(text);
}

// The same without exceptions: a discarded value (is_discarded()) for a malformed or too deep text.
template <class Json = nlohmann::json>
Json ParseJsonOrDiscarded(std::string_view text, int maxDepth = kJsonMaxDepth) {
    if (JsonTooDeepAt(text, maxDepth) != std::string_view::npos) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

// Text that comes from outside as bytes (file names from old cameras and zip files, an uploader's
// description) made into valid UTF-8, the nearest text to what was meant: valid sequences stay as
// they are; every other byte is read as the Latin-1 letter it stands for there ("K\xf6ln" becomes
// "Köln"), and the C1 control bytes become U+FFFD.
std::string NearestUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

}  // namespace engine
