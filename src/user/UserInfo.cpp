#include "src/user/UserInfo.h"

#include <algorithm>

#include "src/user/SaveJson.h"

void UserInfo::SetCoin(int64_t coins) {
    if (coins < 0) return;
    m_Coin = std::min(coins, kMaxCoin);
}

void UserInfo::AddCoin(int64_t amount) {
    // Both values are far inside int64 once capped, but a negative amount may be anything.
    if (amount >= 0) SetCoin(amount >= kMaxCoin - m_Coin ? kMaxCoin : m_Coin + amount);
    else SetCoin(amount <= -m_Coin ? 0 : m_Coin + amount);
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

void UserInfo::RepairLoaded(std::vector<std::string>& fixes) {
    if (m_Coin < 0 || m_Coin > kMaxCoin) {
        const int64_t fixed = m_Coin < 0 ? 0 : kMaxCoin;
        fixes.push_back("coins " + std::to_string(m_Coin) + " set to " + std::to_string(fixed));
        m_Coin = fixed;
    }
}
