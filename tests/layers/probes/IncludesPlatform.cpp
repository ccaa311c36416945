// Must not build with the engine's include paths: the phone's services are above it.
#include "platform/Platform.h"
