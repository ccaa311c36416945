#pragma once
// The player's progress towards owning one card (see CollectibleProgress). Owned by CardCollection.
#include <memory>

#include "src/data/TBCard.h"
#include "src/user/CollectibleProgress.h"

class TableManager;

class Card : public CollectibleProgress {
public:
    static constexpr const char* Path = "Card/";   // folder of the card pictures

    using CollectibleProgress::CollectibleProgress;

    bool IsOwn(const TableManager& tables) const { return OwnedBy(GetTable(tables)); }
    std::shared_ptr<const TBCard> GetTable(const TableManager& tables) const;         // the table row with this id, or null (never owned then)
};
