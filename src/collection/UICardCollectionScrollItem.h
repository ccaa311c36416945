#pragma once
// One row of the card collection: the card's back (and, beside it, its face) and the one button
// that fits the player's progress: equip an owned card, the mark of the equipped one, the price of
// a card sold for coins, or the videos watched towards a card sold for videos ("1/3").
//
// Copied from the screen's row template; its parts are found by name below the row (Bind), so a
// copy points at its own parts. It reads the player record and the tables through the screen's
// context and never changes them: its buttons call the screen.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}
class GameContext;

class UICardCollectionScrollItem : public engine::Component {
    SHARDLANDS_COMPONENT(UICardCollectionScrollItem)
public:
    engine::Ref<engine::Image> cardImage;      // "Back": the card's back picture
    engine::Ref<engine::Button> canEqupBtn;    // "EquipButton"
    engine::Ref<engine::Button> equippedBtn;   // "EquippedButton"
    engine::Ref<engine::Button> buyGoldBtn;    // "BuyGoldButton"
    engine::Ref<engine::Text> buyGoldCost;     // "BuyGoldButton/Cost"
    engine::Ref<engine::Button> buyAdBtn;      // "BuyAdButton"
    engine::Ref<engine::Text> buyAdCost;       // "BuyAdButton/Cost"
    engine::Ref<engine::Image> cardFrontImage; // "Front": the face the stage cards take when it is equipped

    void Bind();                                       // the parts above, by name below this row
    void SetContext(const GameContext* context) { m_Context = context; }
    void Init(int32_t cardId);                         // the id and the pictures
    void UpdateUI();                                   // the button for the player's progress
    int32_t cardId() const { return m_CardId; }

private:
    const GameContext* m_Context = nullptr;
    int32_t m_CardId = -1;
};
