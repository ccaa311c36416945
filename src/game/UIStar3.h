#pragma once
// The three stars of the play screen's grade: star images of which the first three are used. The
// play screen sets three at every stage start and the current grade on every frame of play.
//
// A widget on the play screen's layout; the layout owns the star objects, this only shows and
// hides them. It never reads the clock or the grade rules itself.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Object;
}

class UIStar3 : public engine::Component {
    SHARDLANDS_COMPONENT(UIStar3)
public:
    std::vector<engine::Ref<engine::Object>> icons;   // the star images, first three used

    void SetStar(int count);                          // shows icons 0..count-1 for 1..3; any other count shows none
    int shownCount() const;                           // how many of the icons are shown now

    void LoadFields(const engine::SceneReader& reader) override;  // "icons": child names, in order

protected:
    void Awake() override;                            // resolves the icon names

private:
    std::vector<std::string> m_IconNames;
};
