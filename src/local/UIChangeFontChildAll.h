#pragma once
// On the root of a screen or widget: when created, swaps the game's two base fonts for the
// current language's fonts (Japanese and Thai only) in every text element below it, inactive
// ones included, once for the life of the object. A screen created before the language's fonts
// are chosen waits: the localisation manager calls Apply once it has chosen them. It never
// touches texts outside its subtree.
#include "engine/scene/Component.h"

class UIChangeFontChildAll : public engine::Component {
    SHARDLANDS_COMPONENT(UIChangeFontChildAll)
public:
    bool checkFont() const { return m_CheckFont; }
    void Apply();                                     // the swap, once; nothing until the fonts are chosen

protected:
    void Awake() override;

private:
    bool m_CheckFont = false;
};
