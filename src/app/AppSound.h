#pragma once
// The flow's one door to sound effects: plays a clip by name through the sound manager and keeps
// the names played since start (the flow tests read them). Holds no audio of its own.
#include <string>
#include <vector>

class AppSound {
public:
    static void PlayOneShot(const std::string& clipName, float volume);
    static const std::vector<std::string>& played() { return s_Played; }
    static void ClearPlayed() { s_Played.clear(); }

private:
    static inline std::vector<std::string> s_Played;
};
