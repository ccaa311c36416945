#pragma once
// Keeps the text element on its object showing the text of one key (m_Id, set in the layout) in
// the current language: written when the element is created, and again within a frame whenever
// the language changes. It only writes its own object's text; without one it does nothing.
#include "engine/scene/Component.h"
#include "src/local/LocalManager.h"

class UILocalText : public engine::Component {
    SHARDLANDS_COMPONENT(UILocalText)
public:
    int id() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    void WriteText();                       // the key's text into the object's text element

    void LoadFields(const engine::SceneReader& reader) override;   // "id"

protected:
    void Awake() override;
    void Update() override;

private:
    int m_Id = 1;
    LocalManager::Language m_Language = LocalManager::Language::En;
    int m_StringsVersion = -1;  // the table version its text came from
};
