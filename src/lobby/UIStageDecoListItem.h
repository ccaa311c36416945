#pragma once
// A row of the lobby's list for one decoration (or story) stage: its card, an information panel
// with the opening price while the stage has never been opened, and a see-through preview of the
// stage's picture until it is solved. Copied from the lobby's row template; it reads the player
// record through the lobby's game context and never changes it.
#include <map>
#include <string>

#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Material;
class Text;
}
class GameContext;
class UIStageCard;
class UILobby;

class UIStageDecoListItem : public engine::Component {
    SHARDLANDS_COMPONENT(UIStageDecoListItem)
public:
    static constexpr float kPreviewHeight = 330.0f;   // the see-through preview, canvas pixels

    engine::Ref<UIStageCard> card;
    engine::Ref<engine::Object> info;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Object> modelAlphaRoot;
    std::shared_ptr<engine::Material> modelAlphaMat;    // named "Model2DAlpha": the lobby's fades know it

    void Init(int stageId, UILobby& lobby);
    void UpdateUI();

    void Rebind();                                     // references to its own parts again (after a copy)
    void LoadFields(const engine::SceneReader& reader) override;

private:
    std::map<std::string, std::string> m_Paths;         // field -> path below this object, from the layout
    const GameContext* m_Context = nullptr;             // the lobby's
    engine::Routine CoLoadPreview(int stageId);
};
