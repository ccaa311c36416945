#include "src/user/Card.h"

#include "src/data/TableManager.h"

std::shared_ptr<const TBCard> Card::GetTable(const TableManager& tables) const { return tables.GetCard(id()); }
