#pragma once
// One row of the music collection: the track's localised title, a note icon (bright for the
// playing track) and the one button that fits the player's progress: play an owned track, the
// mark of the playing one, the price of a track sold for coins, or the videos watched towards a
// track sold for videos ("1/3").
//
// Copied from the screen's row template; its parts are found by name below the row (Bind). It
// reads the player record and the tables through the screen's context and never changes them.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Object;
class Text;
}
class GameContext;

class UIBgmCollectionScrollItem : public engine::Component {
    SHARDLANDS_COMPONENT(UIBgmCollectionScrollItem)
public:
    engine::Ref<engine::Object> canPlayIcon;   // "CanPlayIcon"
    engine::Ref<engine::Object> playingIcon;   // "PlayingIcon"
    engine::Ref<engine::Button> canPlayBtn;    // "PlayButton"
    engine::Ref<engine::Button> playingBtn;    // "PlayingButton"
    engine::Ref<engine::Button> buyGoldBtn;    // "BuyGoldButton"
    engine::Ref<engine::Button> buyAdBtn;      // "BuyAdButton"
    engine::Ref<engine::Text> buyGoldCost;     // "BuyGoldButton/Cost"
    engine::Ref<engine::Text> buyAdCost;       // "BuyAdButton/Cost"
    engine::Ref<engine::Text> title;           // "Title"

    void Bind();                                       // the parts above, by name below this row
    void SetContext(const GameContext* context) { m_Context = context; }
    void Init(int32_t bgmId) { m_BgmId = bgmId; }
    void UpdateUI();                                   // icon, button and title for the player's progress
    int32_t cardId() const { return m_BgmId; }         // the track's id (named as the card rows' is)

private:
    const GameContext* m_Context = nullptr;
    int32_t m_BgmId = -1;
};
