#pragma once
// The resource index: every asset is found by a path without extension ("Table/Stage",
// "Model2D/fox", "Fonts/NotoSansCJKkr-Regular"). A path resolves to a file under one of the
// roots (searched in the order they were added, first match wins, any of the given extensions),
// or to a file registered for it with Map() (fonts mapped to system files, for example). A file
// that comes later (LaterFiles: the browser build's music) is found before it is there.
//
// Resources::Main() is the index the game uses; tests Reset() it and add their own roots.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
public:
    static Resources& Main();

    void AddRoot(const std::filesystem::path& root);                          // searched after earlier roots
    void Map(std::string_view resourcePath, const std::filesystem::path& file);  // explicit mapping, wins over roots
    void Reset();                                                              // no roots, no mappings
    const std::vector<std::filesystem::path>& Roots() const { return m_Roots; }

    // The file behind a resource path, trying each extension in turn ("" means the path as it is).
    std::optional<std::filesystem::path> Find(std::string_view resourcePath,
                                              std::initializer_list<std::string_view> extensions = {"", ".txt", ".json", ".bytes"}) const;
    bool Exists(std::string_view resourcePath) const { return Find(resourcePath).has_value(); }

    // A text resource (".txt", ".json", ".bytes" or no extension); nullopt when missing or unreadable.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;

private:
    std::vector<std::filesystem::path> m_Roots;
    std::unordered_map<std::string, std::filesystem::path> m_Mapped;
};

// Where a program's content comes from, decided once at start from the folder it runs from.
// A program in its build folder (`buildBinDir`) reads the development roots (the build's packed
// resources, then the source tree's assets). Anywhere else it is an installed copy and reads
// only `<programDir>/<installedRelative>` (share/shardlands/resources beside bin/), so an
// installed game never picks up files from a build tree that happens to be on the machine.
struct ContentRoots {
    bool installed = false;
    std::vector<std::filesystem::path> roots;
};
ContentRoots ChooseContentRoots(const std::filesystem::path& programDir, const std::filesystem::path& buildBinDir,
                                const std::filesystem::path& installedRelative,
                                const std::vector<std::filesystem::path>& developmentRoots);

// Reads a whole regular file of at most kMaxTextFileBytes (ReadRegularFile: a FIFO or a device is
// never waited on); nullopt, with a warning saying why when it exists, when it cannot be read.
inline constexpr std::size_t kMaxTextFileBytes = 256u << 20;
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace engine
