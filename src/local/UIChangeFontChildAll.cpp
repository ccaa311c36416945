#include "src/local/UIChangeFontChildAll.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/local/LocalManager.h"

void UIChangeFontChildAll::Awake() {
    if (m_CheckFont) return;
    LocalManager::Instance()->ChangeFontIfLoaded(&gameObject());
    m_CheckFont = true;
}

SHARDLANDS_REGISTER_COMPONENT(UIChangeFontChildAll)
