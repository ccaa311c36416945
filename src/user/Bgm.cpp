#include "src/user/Bgm.h"

#include "src/data/TableManager.h"

std::shared_ptr<const TBBgm> Bgm::GetTable(const TableManager& tables) const { return tables.GetBgm(id()); }
