#pragma once
// Wires the UI into a running engine: every frame, after the components' updates, it lays out the
// canvases for the current screen size and runs the event system on the primary pointer; and it
// adds the overlay that lays out again and draws the canvases after the 3D cameras. Install once
// per engine (the shell or a mode does it); Uninstall removes the hooks. It owns only its hook ids.
namespace engine {

class Engine;
class RenderSystem;
class EventSystem;

class UISystem {
public:
    UISystem(Engine& engine, RenderSystem* renderer, EventSystem& events);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void Frame();             // layout and events now (what the hook runs)

private:
    Engine& m_Engine;
    RenderSystem* m_Renderer;
    EventSystem& m_Events;
    int m_Hook = 0;
    int m_Overlay = 0;
};

}  // namespace engine
