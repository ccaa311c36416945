#pragma once
// The one place where the UI framework plays its sound effects by clip name ("se_getcoin",
// "popup_negative"), so that the widgets do not each reach for the sound manager. Stateless.
#include <string>

class UISound {
public:
    static void PlayOneShot(const std::string& clipName, float volume = 1.0f);
};
