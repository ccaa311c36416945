/*
 * Writes the text of m_Id and remembers the language and table version it came from; Update
 * compares both and rewrites when either differs.
 */
#include "src/local/UILocalText.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"

void UILocalText::WriteText() {
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    // Nothing is remembered on this path: m_StringsVersion stays at -1, which differs from the
    // manager's count, so Update tries again.
    if (!text) return;
    LocalManager* local = LocalManager::Instance();
    m_Language = local->curLanguage();
    m_StringsVersion = local->stringsVersion();
    text->SetText(local->GetText(m_Id));
}

void UILocalText::Awake() {
    m_Language = LocalManager::Instance()->curLanguage();
    WriteText();
}

void UILocalText::Update() {
    // A text woken before the strings were loaded (a layout built early) writes itself again.
    LocalManager* local = LocalManager::Instance();
    if (m_Language != local->curLanguage() || m_StringsVersion != local->stringsVersion()) WriteText();
}

void UILocalText::LoadFields(const engine::SceneReader& reader) { m_Id = reader.Int("id", m_Id); }

SHARDLANDS_REGISTER_COMPONENT(UILocalText)
