#pragma once
// The player's profile and coins. Every change of coins in the game goes through SetCoin, which
// ignores negative amounts (the old value stays). Part of User.
#include <cstdint>
#include <string>

#include <vector>

#include <nlohmann/json.hpp>

class UserInfo {
public:
    int64_t coin() const { return m_Coin; }
    // No game could ever pay out more coins than this; a save holding more is capped, and adding
    // coins stops here instead of overflowing.
    static constexpr int64_t kMaxCoin = 999'999'999'999'999;
    void SetCoin(int64_t coins);                          // ignored when negative; capped at kMaxCoin
    void AddCoin(int64_t amount);                         // SetCoin(coin + amount), saturating at 0 and kMaxCoin
    const std::string& userName() const { return m_UserName; }
    void SetUserName(std::string name) { m_UserName = std::move(name); }
    const std::string& image() const { return m_Image; }
    void SetImage(std::string image) { m_Image = std::move(image); }
    const std::string& country() const { return m_Country; }
    void SetCountry(const std::string& country);          // stored lower-cased (ASCII)

    nlohmann::ordered_json ToJson() const;                // {"coin","userName","image","country"}
    void ReadJson(const nlohmann::ordered_json& obj);
    void RepairLoaded(std::vector<std::string>& fixes);   // coins a game could never hold: into 0..kMaxCoin

private:
    int64_t m_Coin = 0;
    std::string m_UserName = "Guest";
    std::string m_Image;
    std::string m_Country = "world";
};
