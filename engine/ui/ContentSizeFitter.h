#pragma once
// Sizes its own element to its content along either axis: Unconstrained leaves the size alone,
// PreferredSize sets it to the content's preferred size (a layout group's children, a text, a
// picture). A list's content object carries one so that the scroll view knows how far it goes.
// Run by the layout pass before the element's children are placed.
#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
    SHARDLANDS_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();  // resizes its element now
    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
