#pragma once
// One stage card of the lobby's list: the stage number, a small copy of the stage's finished
// picture, face down until the stage is solved and face up after, its star grade and the coins it
// can still pay out; a closed stage with a price shows the price instead, and a decoration stage
// that cannot be played yet (the one before it is unsolved) shows a padlock. The faces use the pictures of the card the player has equipped. A card is
// initialised once (its model is loaded then) and refreshed by UpdateUI every time the lobby
// shows. It lives inside a row copied by the lobby, reads the player record through the lobby's
// game context and never changes it.
#include <map>
#include <string>

#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}
class GameContext;
class Stage;
class User;

class UIStageCard : public engine::Component {
    SHARDLANDS_COMPONENT(UIStageCard)
public:
    static constexpr const char* UIPath = "UIOnly/";   // folder of the pictures' display copies
    static constexpr float kModelHeight = 190.0f;      // height of the picture copy, in canvas pixels

    engine::Ref<engine::Image> frontImage;
    engine::Ref<engine::Image> backImage;
    engine::Ref<engine::Object> front;
    engine::Ref<engine::Object> back;
    engine::Ref<engine::Object> modelRoot;
    engine::Ref<engine::Object> star1, star2, star3;
    engine::Ref<engine::Text> num;
    engine::Ref<engine::Object> rewardRoot;
    engine::Ref<engine::Text> remainCoin;
    engine::Ref<engine::Object> lockRoot;              // the padlock over a stage that cannot be played yet

    void Init(int id, const GameContext& context, std::function<void(int)> clickCallback);   // id, callback and number; the model once
    bool IsInit() const { return m_IsInit; }
    int id() const { return m_Id; }
    void UpdateUI();                                             // sides, stars, remaining reward or price, lock, faces
    // What the card's pill says: coins still to win (navy, a coin), the price that opens it (its
    // own warm colour and a padlock: the tap spends coins), or a new free stage (green, no icon).
    enum class Pill { Reward, Price, New };
    Pill pill() const { return m_Pill; }
    static bool IsLocked(const GameContext& context, int stageId);   // an unopened decoration stage after an unsolved one
    void Open(const Stage& progress);                            // face up
    void OnClick();                                              // the click callback with the id

    void Rebind();                                     // references to its own parts again (after a copy)
    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override;

private:
    std::map<std::string, std::string> m_Paths;         // field -> path below this object, from the layout
    const GameContext* m_Context = nullptr;           // the lobby's
    Pill m_Pill = Pill::Reward;
    void SetPill(Pill pill);
    int m_Id = 0;
    bool m_IsInit = false;
    std::function<void(int)> m_ClickCallback;

    engine::Routine CoLoadModel();
    User& Player() const;
};
