#pragma once
// How the music collection asks for a track to play: the app plugs the sound manager in with
// SetHandler; with no handler nothing plays. Main thread only.
#include <functional>
#include <string>

class BgmPlayer {
public:
    using Handler = std::function<void(const std::string& clip, bool loop)>;

    static void SetHandler(Handler handler);                  // replaces the handler; empty means silence
    static void Play(const std::string& clip, bool loop);     // hands the clip name to the handler, if any
};
