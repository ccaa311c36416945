#include "src/game/UIGameScript.h"

#include "engine/model/PictureModel.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/game/UIGame.h"
#include "src/game/UIHintBoard.h"
#include "src/game/UIHintButton.h"
#include "src/game/UIStar3.h"
#include "src/game/UITutorialGame.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleSolver.h"
#include "src/game/UtilArcBall.h"
#include "src/ui/UIViewManager.h"

namespace {
// The value itself is not used: initialising the constant is what hands Register to the script
// registry.
const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine(UIGameScript::Register);

// The switch has no default, so a compiler can warn when a new state lacks a name here.
const char* StateName(UIGame::State s) {
    switch (s) {
        case UIGame::State::Start: return "Start";
        case UIGame::State::Play: return "Play";
        case UIGame::State::Complete: return "Complete";
    }
    return "?";
}

// A null reference counts as not visible, and so does an active object under an inactive parent.
bool Visible(const engine::Object* o) { return o && o->activeInHierarchy(); }
bool Visible(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t.get()->text() : std::string(); }

// "+35" -> 35; anything else -> 0.
int OfferOf(const std::string& text) {
    // An empty text and a lone "+" both stop here, so the conversion below has at least one
    // character to read.
    if (text.size() < 2 || text[0] != '+') return 0;
    try {
        return std::stoi(text.substr(1));
    } catch (...) {
        // stoi throws when no number follows the plus or when it does not fit an int; both count
        // as no offer.
        return 0;
    }
}
// Checks the argument and the screen first and answers with a text if either is unfit. Otherwise
// the text is empty and the returned function does the work in steps: false means call again, true
// means done.
engine::CommandResult SolveStage(const engine::ScriptDriver::Args& args) {
    PuzzleSolver::Settings settings;
    if (args.size() > 1) return {"solve-stage takes at most a number of seconds", {}};
    if (args.size() == 1) {
        char* end = nullptr;
        settings.timeLimit = std::strtod(args[0].c_str(), &end);
        // strtod stops at the first character it cannot use, so "30s" leaves end on the "s" and is
        // refused. The negated comparison also refuses NaN, which "<= 0" would let through.
        if (args[0].empty() || *end != '\0' || !(settings.timeLimit > 0.0)) return {"solve-stage takes a number of seconds above 0", {}};
    }
    UIGame* game = UIGameScript::Find();
    if (!game || !game->model() || !game->arcBall()) return {"there is no stage being played", {}};
    // The step function runs after this call has returned, so it keeps a Ref and asks it again
    // each time instead of holding a bare pointer to the screen.
    engine::Ref<UIGame> screen(game);
    // Shared ownership keeps the solver alive between steps and lets copies of the function
    // continue the same solution.
    auto solver = std::make_shared<PuzzleSolver>(game->model(), settings);
    return {"", [screen, solver] {
                engine::Input& input = engine::Engine::Current().input();
                UIGame* g = screen.get();
                // Tested before the solver's tick, so no further drag is fed in once the screen
                // has accepted the picture.
                if (g && g->state() == UIGame::State::Complete) {
                    // The solution may be accepted in mid-drag; without this release the pointer
                    // would stay down after the command ends.
                    if (input.GetPointer()) input.PointerUp(input.pointerPosition());
                    return true;
                }
                // Only the screen's Complete state ends the command successfully. Any solver
                // status other than Failed just means another step.
                if (solver->Tick(input) != PuzzleSolver::Status::Failed) return false;
                engine::Log::Error("solve-stage: " + solver->failure());
                // With no application to quit, the command ends itself after logging; otherwise it
                // asks for the quit and stays unfinished.
                if (!engine::Application::HasCurrent()) return true;
                engine::Application::Current().Quit(2);
                return false;
            }};
}
}  // namespace

UIGame* UIGameScript::Find() {
    if (!UIViewManager::Running()) return nullptr;
    return UIViewManager::Running()->GetRegistered<UIGame>();
}

nlohmann::json UIGameScript::State(const UIGame& game) {
    nlohmann::json j;
    j["shown"] = game.gameObject().activeInHierarchy();
    // Before the first stage the screen has no state yet: null, not a text.
    j["state"] = game.hasState() ? nlohmann::json(StateName(game.state())) : nlohmann::json(nullptr);
    j["stageId"] = game.stageId();
    j["pictureId"] = game.pictureId();
    // Hundredths are enough to compare, and keep the sum of frame times readable.
    j["playTime"] = std::round(static_cast<double>(game.playTime()) * 100.0) / 100.0;
    j["playSeconds"] = UIGame::WholeSeconds(game.playTime());
    j["timeText"] = TextOf(game.elapsedTime);
    j["stars"] = game.star3 ? game.star3.get()->shownCount() : 0;
    j["offerCoin"] = OfferOf(TextOf(game.curRewardCoin));
    {
        const engine::Text* offer = game.curRewardCoin.get();
        const engine::Object* box = offer ? offer->gameObject().parent() : nullptr;
        j["offerShown"] = box && box->activeInHierarchy();
    }
    j["kind"] = std::string(TableEnums::Name(game.kind()));
    j["kindHint"] = game.isKindHintShown();
    if (engine::Object* model = game.model()) {
        // Each body the player lines up, as its pitch and yaw off the picture's front (degrees).
        nlohmann::json bodies = nlohmann::json::array();
        for (engine::Object* body : PuzzleBodies::Of(*model)) {
            const glm::vec3 e = body->transform().localEulerAngles();
            bodies.push_back({{"x", std::round(PuzzleAngles::Signed(e.x) * 10.0f) / 10.0f},
                              {"y", std::round(PuzzleAngles::Signed(e.y) * 10.0f) / 10.0f}});
        }
        j["bodies"] = bodies;
    }
    j["getCoin"] = game.getCoin();
    j["resumeHold"] = game.isResumeGame();
    if (const UtilArcBall* a = game.arcBall())
        j["arcBall"] = {{"enabled", a->enabled()}, {"horizontal", a->isHorizontal}, {"vertical", a->isVertical}, {"dragging", a->isDragging}};
    else
        j["arcBall"] = nullptr;

    nlohmann::json hint;
    const UIHintButton* button = game.hintButton.get();
    hint["button"] = Visible(button);
    hint["free"] = button && Visible(button->freeText.get());
    hint["video"] = button && Visible(button->adIcon.get());
    hint["board"] = Visible(game.hintBoard.get());
    hint["taken"] = game.isHintClicked();
    j["hint"] = hint;

    nlohmann::json tutorial = nlohmann::json::array();
    if (const UITutorialGame* t = game.tutorialGame.get()) {
        const std::pair<const char*, const engine::Object*> parts[] = {
            {"leftSwipe", t->leftSwipe.get()}, {"downSwipe", t->downSwipe.get()}, {"hintButton", t->hintButton.get()},
            {"skipButton", t->skipButton.get()}, {"nextButton", t->nextButton.get()},
            {"message", t->message ? &t->message.get()->gameObject() : nullptr}};
        for (const auto& [name, o] : parts)
            if (Visible(o)) tutorial.push_back(name);
    }
    j["tutorial"] = tutorial;
    j["tutorialMessage"] = game.tutorialGame ? TextOf(game.tutorialGame.get()->message) : std::string();

    nlohmann::json result = nlohmann::json::array();
    const std::pair<const char*, const engine::Object*> parts[] = {
        {"resultRoot", game.resultRoot.get()},
        {"resultSuccessDesc", game.resultSuccessDesc ? &game.resultSuccessDesc.get()->gameObject() : nullptr},
        {"resultReward", game.resultReward.get()},
        {"resultAdButton", game.resultAdButton.get()},
        {"resultAdQuitButton", game.resultAdQuitButton.get()},
        {"resultBottomButtons", game.resultBottomButtons.get()},
        {"remainCoinRoot", game.remainCoinRoot.get()}};
    for (const auto& [name, o] : parts)
        if (Visible(o)) result.push_back(name);
    j["result"] = result;
    j["rewardCoin"] = TextOf(game.rewardCoin);
    j["remainCoin"] = Visible(game.remainCoinRoot.get()) ? TextOf(game.remainCoin) : "";
    j["praise"] = Visible(game.resultSuccessDesc.get()) ? TextOf(game.resultSuccessDesc) : "";
    j["sounds"] = game.soundsPlayed();
    if (game.isLink()) {
        const LinkPuzzleData& link = game.linkPuzzle();
        j["link"] = {{"name", link.model->name},
                     {"pieces", link.model->triangles.size()},
                     {"bestSeconds", link.bestSeconds ? nlohmann::json(*link.bestSeconds) : nlohmann::json(nullptr)},
                     {"timeToBeat", Visible(game.timeToBeat.get()) ? TextOf(game.timeToBeat) : ""},
                     {"offered", game.linkOffered()}};
    } else {
        j["link"] = nullptr;
    }
    return j;
}

void UIGameScript::Register(engine::ScriptRegistry& script) {
    script.AddCommand("solve-stage", SolveStage);
    script.AddStateReporter("game", []() -> nlohmann::json {
        // Looked up for each report, so no pointer to the screen is kept between reports.
        UIGame* game = Find();
        if (!game) return nullptr;
        return State(*game);
    });
}
