// Builds wherever the engine is linked.
#include "engine/core/Log.h"
