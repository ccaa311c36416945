// Must not build on the model floor: the services are above the tables and the player record.
#include "src/services/Advertising.h"
