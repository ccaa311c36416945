#pragma once
// The first-play tutorial's overlay on the play screen: two swipe guides (horizontal, vertical)
// that repeat until the player first drags, a pointer to the hint, the skip button, a message and
// the next button that replaces the result's bottom buttons after a tutorial stage.
//
// A widget on the play screen's layout. Its buttons and the guides' animation ends are bound by
// the play screen's handler table (OnTutorialHintClick, OnTutorialSkipClick, OnNextClick,
// OnLeftSwipeComplete, OnDownSwipeComplete); it never moves the tutorial on or saves anything.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Object;
class Text;
}

class UITutorialGame : public engine::Component {
    SHARDLANDS_COMPONENT(UITutorialGame)
public:
    UITutorialGame() = default;
    UITutorialGame(const UITutorialGame& other);

    engine::Ref<engine::Object> leftSwipe;    // horizontal swipe guide (with an animation)
    engine::Ref<engine::Object> downSwipe;    // vertical swipe guide (with an animation)
    engine::Ref<engine::Object> hintButton;   // pointer to the hint
    engine::Ref<engine::Object> skipButton;   // leaves the tutorial
    engine::Ref<engine::Object> nextButton;   // shown after a tutorial stage is solved
    engine::Ref<engine::Text> message;        // the tutorial message

    void HideAll();                           // both guides, the pointer, skip, message and next hidden
    void ShowLeftSwipe();                     // the left-swipe guide repeats from now on
    void OnLeftSwipeComplete();               // the guide's animation ended: again, or hidden once cleared
    void ShowDownSwipe();
    void OnDownSwipeComplete();
    void HideSwipe();                         // the shown guide ends after its current run
    void ShowSkipButton();                    // with its animation
    void ShowMessage(const std::string& text);  // shown, fading in over 1 s
    void HideMessage();
    void ShowHint();                          // the pointer with its animation, unless already shown
    void HideHint();
    void ShowBottomButtons();                 // the next button with its animation

    bool isShowLeftSwipe() const { return m_IsShowLeftSwipe; }
    bool isShowDownSwipe() const { return m_IsShowDownSwipe; }

    void LoadFields(const engine::SceneReader& reader) override;

private:
    bool m_IsShowLeftSwipe = false;
    bool m_IsShowDownSwipe = false;
    engine::Tween m_MessageFade;
};
