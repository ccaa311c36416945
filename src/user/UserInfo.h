#pragma once
// The player's profile and coins. Every change of coins in the game goes through SetCoin, which
// ignores negative amounts (the old value stays). Part of User.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class UserInfo {
public:
    int64_t coin() const { return m_Coin; }
    void SetCoin(int64_t coins);                          // ignored when negative
    const std::string& userName() const { return m_UserName; }
    void SetUserName(std::string name) { m_UserName = std::move(name); }
    const std::string& image() const { return m_Image; }
    void SetImage(std::string image) { m_Image = std::move(image); }
    const std::string& country() const { return m_Country; }
    void SetCountry(const std::string& country);          // stored lower-cased (ASCII)

    nlohmann::ordered_json ToJson() const;                // {"coin","userName","image","country"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    int64_t m_Coin = 0;
    std::string m_UserName = "Guest";
    std::string m_Image;
    std::string m_Country = "world";
};
