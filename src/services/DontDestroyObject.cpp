#include "src/services/DontDestroyObject.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(DontDestroyObject)

void DontDestroyObject::Awake() { engine::Engine::Current().scenes().MarkSurvivor(gameObject()); }
