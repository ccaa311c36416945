#pragma once
// Key-value preferences (ints, floats, strings), kept as one JSON file in the data folder and
// written through on every change, atomically. A missing or broken file reads as empty.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Reload();   // forget the cached copy and read the file again (after Paths::SetDataDir)
};

}  // namespace engine
