// The script driver's view of "My pictures": `state` gets "myPictures" (open or not, the pictures
// the list shows in order with their stars and best time as the record holds them, whether a
// picture is being made, whether the empty-folder note shows, and the files in the folder and in
// its models folder, by name, and the links handed to the share sheet). `wait-pictures [SECONDS]`
// waits, in real time, until the screen has made every picture it found (at most SECONDS, 120 by
// default; longer stops the run): pictures are made on a thread of their own, not in game time.
// `drop FILE` does what dropping the file on the game's window does.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "platform/Platform.h"
#include "platform/share/IShareSheet.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/mypictures/PictureLibrary.h"
#include "src/mypictures/UIMyPictures.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {
// The links a scripted run handed to the (fake) share sheet, in order.
nlohmann::json SharedLinks() {
    nlohmann::json links = nlohmann::json::array();
    if (const auto* fake = dynamic_cast<const platform::FakeShareSheet*>(&platform::Platform::Share()))
        for (const std::string& link : fake->links) links.push_back(link);
    return links;
}

nlohmann::json MyPicturesState() {
    if (!UIViewManager::Running()) return nullptr;
    auto* screen = UIViewManager::Running()->GetRegistered<UIMyPictures>();
    if (!screen) return nullptr;
    nlohmann::json shown = nlohmann::json::array();
    for (const std::string& id : screen->shownIds()) shown.push_back(id);
    nlohmann::json records = nlohmann::json::object();
    if (screen->HasContext() && screen->Context().app)
        for (const auto& [id, r] : screen->Context().App().user().myPictures.records())
            records[id] = {{"star", r.star}, {"playTime", r.playTime}};
    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path folder = screen->Library().folder();
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(folder / PictureLibrary::kModelFolder, ec))
        files.push_back(std::string(PictureLibrary::kModelFolder) + "/" + e.path().filename().string());
    std::sort(files.begin(), files.end());
    return {{"active", screen->gameObject().activeSelf()},
            {"files", files},
            {"shown", shown},
            {"records", records},
            {"busy", screen->Library().busy()},
            {"links", SharedLinks()},
            {"empty", screen->emptyRoot && screen->emptyRoot->activeSelf()}};
}

engine::CommandResult WaitPictures(const engine::ScriptDriver::Args& args) {
    double limit = 120.0;
    if (args.size() > 1) return {"wait-pictures takes at most a number of seconds", {}};
    if (args.size() == 1) {
        char* end = nullptr;
        limit = std::strtod(args[0].c_str(), &end);
        if (args[0].empty() || *end != '\0' || !(limit > 0.0) || limit > 3600.0)
            return {"wait-pictures takes a number of seconds above 0, at most 3600", {}};
    }
    if (!UIViewManager::Running() || !UIViewManager::Running()->GetRegistered<UIMyPictures>())
        return {"there is no My pictures screen", {}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    return {"", [deadline] {
                UIViewManager* views = UIViewManager::Running();
                auto* screen = views ? views->GetRegistered<UIMyPictures>() : nullptr;
                if (!screen || !screen->Library().busy()) return true;
                if (std::chrono::steady_clock::now() < deadline) return false;
                engine::Log::Error("wait-pictures: the pictures were still being made");
                engine::Engine::Current().script().FailPending("wait-pictures: the pictures were still being made");
                return true;
            }};
}

engine::CommandResult Drop(const engine::ScriptDriver::Args& args) {
    if (args.size() != 1 || args[0].empty()) return {"drop takes the path of one file", {}};
    if (!engine::Application::HasCurrent()) return {"drop needs the game's window", {}};
    engine::Application::Current().DropFile(args[0]);
    return {"", {}};
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("myPictures", MyPicturesState);
    script.AddCommand("wait-pictures", WaitPictures);
    script.AddCommand("drop", Drop);
});
}  // namespace
