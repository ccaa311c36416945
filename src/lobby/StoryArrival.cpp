#include "src/lobby/StoryArrival.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(StoryArrival)

void StoryArrival::LoadFields(const engine::SceneReader& reader) { stage = reader.String("stage", stage); }
