/*
 * Looks the track's row up by id on each call and caches nothing.
 */
#include "src/user/Bgm.h"

#include "src/data/TableManager.h"

std::shared_ptr<const TBBgm> Bgm::GetTable() const { return TableManager::Instance().GetBgm(id()); }
