#pragma once
// A row of the lobby's list with two ordinary stage cards side by side, filled left to right.
// Copied from the lobby's row template; it owns nothing beyond its two card references.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class UIStageCard;
class UILobby;

class UIStageBasicListItem : public engine::Component {
    SHARDLANDS_COMPONENT(UIStageBasicListItem)
public:
    engine::Ref<UIStageCard> first;
    engine::Ref<UIStageCard> second;

    bool IsInit() const;                               // both cards initialised
    UIStageCard* Init(int stageId, UILobby& lobby);    // the first free card, or null when both are taken
    void CentreALoneCard();                            // with only the first card taken, it moves to the row's middle

    void Rebind();                                     // references to its own parts again (after a copy)
    void LoadFields(const engine::SceneReader& reader) override;

private:
    std::map<std::string, std::string> m_Paths;         // field -> path below this object, from the layout
};
