// Must not build on the screens floor: only the app, on top, puts the floors together.
#include "src/app/AppManager.h"
