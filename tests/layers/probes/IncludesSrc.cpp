// Must not build with the engine's or the platform's include paths: the game is above them.
#include "src/app/AppManager.h"
