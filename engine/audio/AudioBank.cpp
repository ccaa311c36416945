/*
 * Turns a JSON list into loaded clips. The text comes from the resources, goes through the JSON
 * parser and then entry by entry to AudioClip::Load. The caller sees a failure only as missing
 * clips, since the reason goes to the log; a bad listing ends the load, a bad entry costs only
 * itself.
 */
#include "engine/audio/AudioBank.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace engine {

std::vector<std::shared_ptr<AudioClip>> AudioBank::Load(std::string_view resourcePath) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    const std::string where = "Sound bank '" + std::string(resourcePath) + "'";
    auto text = Resources::Main().LoadText(resourcePath);
    if (!text) {
        Log::Error(where + ": not found in the resources");
        return clips;
    }
    nlohmann::json listing;
    try {
        listing = ParseJson(*text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(where + ": not valid JSON: " + e.what());
        return clips;
    }
    if (!listing.is_array()) {
        Log::Error(where + ": must be a list of clips");
        return clips;
    }
    for (size_t i = 0; i < listing.size(); ++i) {
        const auto& entry = listing[i];
        const std::string at = where + " entry " + std::to_string(i);
        // The order of the tests matters: operator[] on a const JSON object must not be given a
        // missing key, so contains() runs first, and get<std::string>() would throw on a
        // non-string.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string() || entry["name"].get<std::string>().empty()) {
            Log::Error(at + ": needs a \"name\" and a \"file\"");
            continue;
        }
        AudioClipKind kind = AudioClipKind::Effect;
        if (entry.contains("kind")) {
            const auto& k = entry["kind"];
            // A "kind" that is not a string equals neither word, so 5 or null is refused like a
            // misspelling.
            if (k == "music") kind = AudioClipKind::Music;
            else if (k != "effect") {
                Log::Error(at + ": \"kind\" must be \"effect\" or \"music\"");
                continue;
            }
        }
        if (auto clip = AudioClip::Load(entry["file"].get<std::string>(), entry["name"].get<std::string>(), kind))
            clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace engine
