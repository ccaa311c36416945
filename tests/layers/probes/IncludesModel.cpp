// Builds on every floor of the game: the tables and the player record are the lowest.
#include "src/data/TableManager.h"
#include "src/user/User.h"
