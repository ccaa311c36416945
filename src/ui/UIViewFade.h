#pragma once
// The fade every full screen plays when it shows and hides: its canvas group's alpha tweened in
// or out while its input receiver is off, the receiver switched on again from a chosen point of
// the fade-in, and the screen's object hidden when a fade-out ends. The tween is the caller's
// (its `m_ChangeTweener`): a new fade kills the one running, and the tween belongs to the view,
// so it goes silent once the view is destroyed. Stateless; it never touches the view's fields.
#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Component;
class GraphicRaycaster;
}

class UIViewFade {
public:
    struct In {
        float seconds = 1.5f;
        float inputAt = 1.0f;                        // the receiver answers once the alpha reaches this
        engine::Ease ease = engine::kDefaultEase;
        std::function<void(float)> onStep;           // every step, after the alpha is set
        std::function<void()> onInput;               // at every step from inputAt on, after the receiver
    };
    struct Out {
        float seconds = 0.5f;
        std::optional<float> from;                   // the alpha to start from (default: 1, set at once)
        engine::Ease ease = engine::kDefaultEase;
        bool hideAtEnd = true;                       // hides the owner's object when the fade ends
        std::function<void(float)> onStep;           // every step, after the alpha is set
    };

    // Switches `input` off, kills `tween`, sets the alpha to 0 and fades it to 1.
    static void FadeIn(engine::Tween& tween, engine::Component& owner, engine::Ref<engine::CanvasGroup> group,
                       engine::Ref<engine::GraphicRaycaster> input, In options);
    // Switches `input` off, kills `tween` and fades the alpha from `from` to 0.
    static void FadeOut(engine::Tween& tween, engine::Component& owner, engine::Ref<engine::CanvasGroup> group,
                        engine::Ref<engine::GraphicRaycaster> input, Out options);
};
