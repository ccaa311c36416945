#include "src/user/Global.h"

#include "engine/core/Paths.h"

std::string Global::GetAppLocalFileName() {
    return (engine::Paths::PersistentDataPath() / (std::string("zzzz_") + (IsDebug ? "True" : "False") + ".txt")).string();
}
