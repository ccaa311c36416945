// Must not build on the services floor: the screens are above the services.
#include "src/ui/UIViewManager.h"
