#include "src/local/UILocalText.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"

void UILocalText::WriteText() {
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    LocalManager* local = LocalManager::Instance();
    m_Language = local->curLanguage();
    text->SetText(local->GetText(m_Id));
}

void UILocalText::Awake() {
    m_Language = LocalManager::Instance()->curLanguage();
    WriteText();
}

void UILocalText::Update() {
    if (m_Language != LocalManager::Instance()->curLanguage()) WriteText();
}

void UILocalText::LoadFields(const engine::SceneReader& reader) { m_Id = reader.Int("id", m_Id); }

SHARDLANDS_REGISTER_COMPONENT(UILocalText)
