#include "engine/res/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include "engine/res/LaterFiles.h"

namespace engine {

Resources& Resources::Main() {
    static Resources instance;
    return instance;
}

void Resources::AddRoot(const std::filesystem::path& root) { m_Roots.push_back(root); }

void Resources::Map(std::string_view resourcePath, const std::filesystem::path& file) {
    m_Mapped[std::string(resourcePath)] = file;
}

void Resources::Reset() {
    m_Roots.clear();
    m_Mapped.clear();
}

std::optional<std::filesystem::path> Resources::Find(std::string_view resourcePath,
                                                     std::initializer_list<std::string_view> extensions) const {
    if (auto it = m_Mapped.find(std::string(resourcePath)); it != m_Mapped.end()) return it->second;
    // Resource paths are relative and never climb out of a root.
    std::filesystem::path rel(resourcePath);
    if (resourcePath.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& root : m_Roots) {
        for (auto ext : extensions) {
            std::filesystem::path candidate = root / rel;
            if (!ext.empty()) candidate += std::string(ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
            // not here yet, but on its way once asked for (LaterFiles::Request before reading it)
            if (LaterFiles::Main().IsListed(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    auto file = Find(resourcePath);
    if (!file) return std::nullopt;
    return ReadFileText(*file);
}

ContentRoots ChooseContentRoots(const std::filesystem::path& programDir, const std::filesystem::path& buildBinDir,
                                const std::filesystem::path& installedRelative,
                                const std::vector<std::filesystem::path>& developmentRoots) {
    std::error_code ec;
    // equivalent() sees through symlinks and spellings ("bin/", "a/../bin"); it fails (false)
    // when either folder is missing, as the build folder is on a player's machine.
    const bool inBuild = programDir.empty() || std::filesystem::equivalent(programDir, buildBinDir, ec);
    if (inBuild) return {false, developmentRoots};
    return {true, {(programDir / installedRelative).lexically_normal()}};
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::string bytes, error;
    if (ReadRegularFile(file, kMaxTextFileBytes, bytes, error) != FileReadResult::Ok) {
        if (!error.empty()) Log::Warning(error);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
