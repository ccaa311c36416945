#pragma once
// A view's input receiver: while it is enabled (on an active object) the graphics below it take
// pointer hits; switched off, they neither take nor block them, as a view does during its fades.
// Graphics with no receiver above them (up to their canvas) are hit as if one were on. It holds
// no state but its enabled flag; the event system reads it.
#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
    SHARDLANDS_COMPONENT(GraphicRaycaster)
};

}  // namespace engine
