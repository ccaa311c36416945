#pragma once
// `shardlands --demo ui`: the UI toolkit on show. A vertex-coloured picture turns behind a
// blurred camera; over it, the layout Layouts/DemoUI: texts in Korean, English, Japanese and
// Thai, a scroll list of cards each with a small 3D copy of a picture clipped by the list, a
// button that bursts particles and plays a sound, a toggle that stops the turning, and entrance
// animations. The demo object owns the renderer, the UI hooks and the meshes it made; it is a
// showcase, not part of the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Application;
class AudioClip;
class AudioSource;
class Mesh;
class ParticleSystem;
class RenderSystem;
class ScrollRect;
class UISystem;

class UIDemo : public Component {
    SHARDLANDS_COMPONENT(UIDemo)
public:
    UIDemo();
    UIDemo(const UIDemo& other);
    ~UIDemo() override;

    static bool StartMode(Application& app, const std::vector<std::string>& args);
    // The picture as one mesh of flat-coloured triangles, centred, `height` units tall; nullptr when missing.
    static std::shared_ptr<Mesh> PictureMesh(const std::string& resourcePath, float height);
    static const std::vector<std::string>& CardPictures();   // the pictures on the cards, in order

    Object* ui() const { return m_Ui.get(); }
    int clicks() const { return m_Clicks; }
    bool spinning() const { return m_Spin; }
    bool Build();                    // the scene, the layout and the cards; false when the layout fails

protected:
    void Update() override;

private:
    std::unique_ptr<RenderSystem> m_Render;
    std::unique_ptr<UISystem> m_UiSystem;
    int m_RenderHook = 0;
    bool m_OwnsGpu = false;
    Ref<Object> m_Ui;
    Ref<Object> m_Backdrop;
    std::vector<Ref<Object>> m_CardModels;
    Ref<ParticleSystem> m_Burst;
    Ref<ScrollRect> m_List;
    Ref<AudioSource> m_Audio;
    std::shared_ptr<AudioClip> m_Click;
    bool m_Spin = true;
    int m_Clicks = 0;

    void BuildCards(Object& content, Object& cardTemplate);
    void OnBurstClick();
};

}  // namespace engine
