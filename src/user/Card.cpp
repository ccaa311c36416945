/*
 * Finds the card's row by id, afresh on each call.
 */
#include "src/user/Card.h"

#include "src/data/TableManager.h"

std::shared_ptr<const TBCard> Card::GetTable() const { return TableManager::Instance().GetCard(id()); }
