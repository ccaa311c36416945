#pragma once
// The game's log. Every line goes to standard error; the latest lines are also kept so that tests
// and the script driver's `state` command can read them. Single-threaded like the rest of the engine.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view line);      // an ordinary line
    static void Warning(std::string_view line);   // something odd that the game survives
    static void Error(std::string_view line);     // kept in ErrorLines() until ClearErrors()

    // Both keep the latest kKeptLines lines only, so a long run holds steady.
    static constexpr size_t kKeptLines = 1000;
    static const std::vector<std::string>& ErrorLines();  // error lines since the last clear
    static const std::vector<std::string>& AllLines();    // every line since the last clear
    static void ClearErrors();                            // forgets kept lines (tests call it per case)
    static void SetQuiet(bool quiet);                     // true: nothing printed (lines still kept)
};

}  // namespace engine
