#pragma once
// Shows a picture's pieces as dark shapes: every material of the model is tinted towards a deep
// ink, and some of the colours come back as the bodies near their lined-up angles (none beyond
// kFarDegrees, kNearShare of them at zero), so the outline tells the player how close they are.
// Reveal brings the colours back in full when the picture is solved. The tint multiplies the
// vertex colours and leaves the tint's alpha alone, so the screen's fade still works.
//
// Added to the model root by the play screen, which the root owns. It touches only the tint of
// the materials the pieces draw with (the model's shared one and the fade material).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
}

class PuzzleSilhouette : public engine::Component {
    SHARDLANDS_COMPONENT(PuzzleSilhouette)
public:
    static constexpr glm::vec3 kInk{0.09f, 0.08f, 0.16f};  // the shapes' colour (a deep plum, not flat black)
    static constexpr float kFarDegrees = 25.0f;
    static constexpr float kNearShare = 0.3f;
    static constexpr float kRevealSeconds = 0.35f;

    // How much colour shows (0 ink .. 1 full colour) when the worst angle is `degrees` off.
    static float ColourAt(float degrees);
    float colour() const { return m_Colour; }
    bool revealed() const { return m_Revealed; }
    void Refresh();                    // the tint from the bodies' angles now (LateUpdate runs it)
    void Reveal();                     // full colour over kRevealSeconds, and it stays

protected:
    void LateUpdate() override { Refresh(); }
    void OnDestroy() override;

private:
    float m_Colour = 0.0f;
    bool m_Revealed = false;
    engine::Tween m_RevealTween;

    void Apply();
    std::vector<std::shared_ptr<engine::Material>> Materials() const;
};
