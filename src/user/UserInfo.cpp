#include "src/user/UserInfo.h"

#include "src/user/SaveJson.h"

void UserInfo::SetCoin(int64_t coins) {
    if (coins < 0) return;
    m_Coin = coins;
}

void UserInfo::SetCountry(const std::string& country) {
    std::string lower = country;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    m_Country = std::move(lower);
}

nlohmann::ordered_json UserInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["coin"] = m_Coin;
    j["userName"] = m_UserName;
    j["image"] = m_Image;
    j["country"] = m_Country;
    return j;
}

void UserInfo::ReadJson(const nlohmann::ordered_json& obj) {
    // Read through the fields, not the setters: a saved text is taken as it stands.
    SaveJson::Read(obj, "coin", m_Coin);
    SaveJson::Read(obj, "userName", m_UserName);
    SaveJson::Read(obj, "image", m_Image);
    SaveJson::Read(obj, "country", m_Country);
}
