#include "src/app/StartupProblem.h"

#include <iostream>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "src/local/CompositeFormat.h"
#include "src/local/LocalManager.h"

namespace {
struct Text {
    int key;
    const char* english;   // the same text as the table's, for when the table cannot be read
};

constexpr Text kTitle{2420, "Shardlands cannot start"};

Text TextFor(StartupProblem::Kind kind) {
    using K = StartupProblem::Kind;
    switch (kind) {
        case K::DataFolder:
            return {2425, "The game cannot save in {0}. Make sure this folder can be written to, or start the game with "
                          "--data-dir and a folder of your own."};
        case K::SecondGame: return {2421, "Another Shardlands is already using {0}. Go back to its window, or close it first."};
        case K::NoDisplay: return {2426, "No display was found. Start the game from your desktop."};
        case K::NoOpenGl:
            return {2422, "The game needs OpenGL 3.3, which this computer's graphics driver does not offer. Update the graphics "
                          "driver, or install Mesa's drivers (the libgl1-mesa-dri package)."};
        case K::Content: return {2423, "The game's content is missing or damaged ({0}). Reinstall the game."};
        case K::Fonts:
            return {2424, "The game's fonts are missing ({0}). Install the fonts-noto-core and fonts-noto-cjk packages, or "
                          "reinstall the game."};
    }
    return kTitle;
}

// The table's text of `key` in `language`, formatted; the English text when the table, the row or
// the column cannot be read or does not format.
std::string Localised(const Text& text, const std::string& language, const std::string& detail) {
    std::string chosen = text.english;
    try {
        engine::Log::SetQuiet(true);   // a missing table is the likely reason we are here: no second report
        const auto rows = LocalManager::Load("String");
        engine::Log::SetQuiet(false);
        for (const auto& row : rows) {
            if (!row.is_object() || row.value("Idx", 0) != text.key) continue;
            const auto it = row.find(language);
            if (it != row.end() && it->is_string() && !it->get<std::string>().empty()) chosen = it->get<std::string>();
            break;
        }
        return CompositeFormat::Format(chosen, {FormatArg(detail)});
    } catch (const std::exception&) {
        engine::Log::SetQuiet(false);
        try {
            return CompositeFormat::Format(text.english, {FormatArg(detail)});
        } catch (const std::exception&) {
            return text.english;
        }
    }
}
}  // namespace

// The box does not wrap: lines of about 70 characters, broken at spaces (a long path stays whole).
std::string StartupProblem::Wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

std::string StartupProblem::Title(const std::string& language) { return Localised(kTitle, language, ""); }

std::string StartupProblem::Message(Kind kind, const std::string& detail, const std::string& language) {
    return Localised(TextFor(kind), language, detail);
}

std::string StartupProblem::Language(const std::vector<std::string>& args) {
    const auto chosen = LocalManager::LanguageFromArgs(args);
    const std::string language = LocalManager::LanguageName(chosen ? *chosen : LocalManager::GetDeviceLanguage());
    // The system's message box draws with the window system's own Latin-1 font: Hangul, kana, Han,
    // Thai, Devanagari, Cyrillic and the Vietnamese and Turkish letters come out as other letters,
    // so those players read English there.
    for (const char* readable : {"En", "Id", "It", "Pt", "De", "My", "Es", "Fr"})
        if (language == readable) return language;
    return "En";
}

void StartupProblem::Report(Kind kind, const std::string& detail, const std::vector<std::string>& args) {
    const std::string language = Language(args);
    const std::string title = Title(language), message = Message(kind, detail, language);
    std::cerr << "shardlands: " << message << "\n";
    engine::Log::SetQuiet(true);   // into the log file only: the console has it already
    engine::Log::Error(message);
    engine::Log::SetQuiet(false);
    if (kind != Kind::NoDisplay) engine::Backend::Get().ShowErrorBox(title, Wrapped(message));
}
