#pragma once
// The player's progress towards owning one music track (see CollectibleProgress). Owned by BgmCollection.
#include <memory>

#include "src/data/TBBgm.h"
#include "src/user/CollectibleProgress.h"

class TableManager;

class Bgm : public CollectibleProgress {
public:
    static constexpr const char* Path = "Sound/";   // folder constant; music clips are found by name in the sound bank

    using CollectibleProgress::CollectibleProgress;

    bool IsOwn(const TableManager& tables) const { return OwnedBy(GetTable(tables)); }
    std::shared_ptr<const TBBgm> GetTable(const TableManager& tables) const;         // the table row with this id, or null (never owned then)
};
