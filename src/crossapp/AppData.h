#pragma once
// The maker's list of apps as the file-sharing service holds it (JSON, read by member name):
//   {"ver": 6, "mainData": {"package", "title", "desc", "icon", "iconLocalFileName"},
//    "normalDatas": [{"package", "title", "icon", "iconLocalFileName", "newUpdate"}, ...]}
// The text comes from the network, so nothing in it is trusted: a list without a whole featured
// app or with a version that is not a whole number is no list; a further app with a member of the
// wrong type is left out (logged); only the first kMaxApps further apps are read.
#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Texture;
}

namespace CrossApp {

// A text of the list in other languages: optional members "titles" / "descs" beside "title" /
// "desc", objects from a language code ("En", "Ru", "Jp", ...) to the text. The plain member stays
// the text for every language the list does not name.
using Texts = std::map<std::string, std::string>;
const std::string& InLanguage(const std::string& text, const Texts& texts, const std::string& language);

struct NormalData {
    std::string package, title, icon, iconLocalFileName;
    Texts titles;
    bool newUpdate = false;
    // Set while the game runs, never read from the file.
    bool m_installed = false;
    std::shared_ptr<engine::Texture> m_texture;
    bool installed() const { return m_installed; }
    const std::shared_ptr<engine::Texture>& texture() const { return m_texture; }
};

struct MainData {
    std::string package, title, desc, icon, iconLocalFileName;
    Texts titles, descs;
    bool m_installed = false;   // nothing sets it: the featured app is always offered
    std::shared_ptr<engine::Texture> m_texture;
    bool installed() const { return m_installed; }
};

struct AppData {
    static constexpr size_t kMaxApps = 64;
    int ver = 0;
    MainData mainData;
    std::vector<NormalData> normalDatas;
};

// A file id of the file-sharing service: exactly 33 letters, digits and hyphens. Only such an id
// becomes part of a file name or an address.
bool IsValidFileId(const std::string& fileId);

std::optional<AppData> ParseAppData(const std::string& text, std::string* error = nullptr);
std::optional<AppData> ParseAppData(const nlohmann::json& json, std::string* error = nullptr);
nlohmann::json ToJson(const AppData& data);

}  // namespace CrossApp
