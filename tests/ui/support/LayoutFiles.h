#pragma once
// The game's view layout files, for the tests that check every one of them. Header-only, so that
// every test folder can use it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace layoutfiles {

// Every view layout of the game, the overlays and popups included, by resource path
// ("Layouts/UILobby", "Layouts/Popups/UIBasicPopup"), sorted.
inline std::vector<std::string> AllLayouts() {
    std::vector<std::string> out;
    const auto dir = std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Layouts";
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::string rel = std::filesystem::relative(e.path(), dir).replace_extension().generic_string();
        out.push_back("Layouts/" + rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace layoutfiles
