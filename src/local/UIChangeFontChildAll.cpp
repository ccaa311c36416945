/*
 * Hands its object's subtree to LocalManager's font swap; m_CheckFont is set only after a swap, so
 * a call that came too early can be repeated.
 */
#include "src/local/UIChangeFontChildAll.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/local/LocalManager.h"

void UIChangeFontChildAll::Awake() { Apply(); }

void UIChangeFontChildAll::Apply() {
    if (m_CheckFont || !LocalManager::HasInstance() || !LocalManager::Instance()->fontsChosen()) return;
    LocalManager::Instance()->ChangeFontIfLoaded(&gameObject());
    m_CheckFont = true;
}

SHARDLANDS_REGISTER_COMPONENT(UIChangeFontChildAll)
