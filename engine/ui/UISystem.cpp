/*
 * Ties layout, input events and drawing to the engine's frame. Both callbacks set up in the
 * constructor capture this, so the destructor must take them out again.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

UISystem::UISystem(Engine& engine, RenderSystem* renderer, EventSystem& events)
    : m_Engine(engine), m_Renderer(renderer), m_Events(events) {
    m_Hook = m_Engine.AddHook(FramePhase::PreUpdate, [this] { Frame(); });
    if (m_Renderer)
        m_Overlay = m_Renderer->AddOverlay(
            [this](Canvas2D& canvas) {
                // Laid out again because updates and event listeners may have changed elements
                // since Frame ran.
                UILayout::Run(canvas.screenWidth(), canvas.screenHeight());
                UIRenderer::DrawAll(canvas);
            },
            100);
}

UISystem::~UISystem() {
    m_Engine.RemoveHook(m_Hook);
    // The overlay id stays 0 when there is no renderer.
    if (m_Renderer && m_Overlay) m_Renderer->RemoveOverlay(m_Overlay);
}

void UISystem::Frame() {
    Input& in = m_Engine.input();
    // Layout comes first so that the events are tested against current rects.
    UILayout::Run(in.screenWidth(), in.screenHeight());
    m_Events.Process(in);
}

}  // namespace engine
