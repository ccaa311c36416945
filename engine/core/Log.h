#pragma once
// The game's log. Warnings and errors go to standard error; ordinary lines (diagnostics a player
// has no use for) go there only when verbose. Every line goes to the log file once one is set (the
// desktop shell keeps one in the data folder), and the latest lines are kept so that tests and the script
// driver's `state` command can read them; error lines are also kept apart. Single-threaded like
// the rest of the engine.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view line);      // an ordinary line: the log file, the console only when verbose
    static void Warning(std::string_view line);   // something odd that the game survives
    static void Error(std::string_view line);     // kept in ErrorLines() until ClearErrors()

    // Both keep the latest kKeptLines lines only, so a long run holds steady.
    static constexpr size_t kKeptLines = 1000;
    static const std::vector<std::string>& ErrorLines();  // error lines since the last clear
    static const std::vector<std::string>& AllLines();    // every line since the last clear
    static void ClearErrors();                            // forgets kept lines (tests call it per case)
    static void SetQuiet(bool quiet);                     // true: nothing printed (lines still kept and filed)
    static void SetVerbose(bool verbose);                 // true: ordinary lines are printed too (false at start)
    // Starts a new log file at path (replacing an old one); empty path: no file. False when the
    // file cannot be opened (the log goes on without it).
    static bool SetFile(const std::filesystem::path& path);
};

}  // namespace engine
