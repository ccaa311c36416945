#pragma once
// Above the backend a clip's audio is opaque (DecodedAudio, AudioStream); in this backend they are
// SDL_mixer's chunk and music, passed through as the same pointers.
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace engine {

inline Mix_Chunk* AsChunk(DecodedAudio* decoded) { return reinterpret_cast<Mix_Chunk*>(decoded); }
inline DecodedAudio* AsDecoded(Mix_Chunk* chunk) { return reinterpret_cast<DecodedAudio*>(chunk); }
inline Mix_Music* AsMusic(AudioStream* stream) { return reinterpret_cast<Mix_Music*>(stream); }
inline AudioStream* AsStream(Mix_Music* music) { return reinterpret_cast<AudioStream*>(music); }

}  // namespace engine
