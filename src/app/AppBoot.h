#pragma once
// Builds the game's main scene before the first frame: the camera with its two land poses, the
// decoration spawn effect, the UI (the view manager and every view layout), the start screen, the
// attendance blocker, the sound manager and, last, the app controller, whose creation runs the
// start-up order. Also maps the pictures' display copies ("UIOnly/<name>") to the stage pictures.
// Everything it makes survives scene changes; it owns only the UI system's hooks (on its object).
#include <string>

namespace engine {
class Application;
}
class TableManager;

class AppBoot {
public:
    enum class Start { Normal, EditPuzzle };
    static bool Build(engine::Application& app, Start start);
    static void MapDisplayModels(const TableManager& tables);       // "UIOnly/<resource>" -> the stage's picture file
};
