#pragma once
// What a player sees when the game cannot start: a message box (the platform backend's) that says
// what is wrong and what to do, in the player's language when the game's texts can still be read
// (from --lang, else the device's language) and in English when they cannot be read or drawn, the same text on
// the console, and a non-zero exit status. Without a display there is no box: the text goes to the
// console only.
#include <string>
#include <vector>

class StartupProblem {
public:
    enum class Kind {
        DataFolder,      // the folder for saves and settings cannot be used; detail: the folder
        SecondGame,      // another game holds the data folder; detail: the folder
        NoDisplay,       // no display to open a window on
        NoOpenGl,        // no OpenGL 3.3 context; detail: the driver's words
        Content,         // the game's content is missing or unreadable; detail: what
        Fonts,           // none of the game's fonts can be opened; detail: which
    };

    // The text the player reads: the game's own text in `language` ("En", "Kr", ...) when the
    // localisation table can be read, else the English one built in.
    static std::string Title(const std::string& language);
    static std::string Message(Kind kind, const std::string& detail, const std::string& language);
    // The player's language for these texts: --lang among `args`, else the device's; English for
    // scripts the system's message box cannot draw (it has only a Latin-1 font).
    static std::string Language(const std::vector<std::string>& args);
    static std::string Wrapped(const std::string& text, size_t width = 70);   // broken into lines at spaces
    // Shows the box (unless there is no display) and writes the text to standard error.
    static void Report(Kind kind, const std::string& detail, const std::vector<std::string>& args);
};
