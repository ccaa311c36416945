#pragma once
// When the player first started the game, and whether the store-review request was shown.
// Part of User; the lobby sets the review flag and saves.
#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

class History {
public:
    History();                                           // first start: now

    const engine::DateTime& appStartTime() const { return m_AppStartTime; }
    void SetAppStartTime(const engine::DateTime& time) { m_AppStartTime = time; }
    bool isShowReview() const { return m_IsShowReview; }
    void SetIsShowReview(bool shown) { m_IsShowReview = shown; }

    engine::TimeSpan GetTotalPlayedTime() const;         // now - appStartTime (all time since, not only time in the game)

    nlohmann::ordered_json ToJson() const;               // {"appStartTime","isShowReview"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    engine::DateTime m_AppStartTime;
    bool m_IsShowReview = false;
};
