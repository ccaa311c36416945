#pragma once
// Reads a listing of named clips, a JSON text resource such as "Sound/bank":
//   [ {"name": "se_click", "file": "Sound/se_click", "kind": "effect" | "music"}, ... ]
// and loads each clip by its resource path (decoding waits for the first play). Entries that are
// malformed or whose file is missing are logged as errors and left out; a missing or broken
// listing gives no clips. A stateless loader; the caller keeps the clips.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBank {
public:
    static std::vector<std::shared_ptr<AudioClip>> Load(std::string_view resourcePath);  // in listing order
};

}  // namespace engine
