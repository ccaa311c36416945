#include "src/services/UtilAnalytics.h"

#include "engine/core/Prefs.h"
#include "platform/Platform.h"
#include "platform/analytics/IAnalytics.h"
#include "src/user/AnalyticsHook.h"

namespace {
// A local static is built on first use, so the query can be set or read during static
// initialisation too.
std::function<bool()>& TutorialQuery() {
    static std::function<bool()> q;
    return q;
}
platform::IAnalytics& Service() { return platform::Platform::Analytics(); }

// The player record's purchase steps report through its hook; they land here.
const bool kBuyHooked = [] {
    AnalyticsHook::SetBuyHandler(&UtilAnalytics::Buy);
    return true;
}();

// The key is both the stored flag and the event name, so renaming an event makes it fire once more
// on existing installs.
void OncePerInstall(const char* key) {
    if (engine::Prefs::GetInt(key, 0) != 0) return;
    engine::Prefs::SetInt(key, 1);
    Service().LogEvent(key, {});
}
}  // namespace

void UtilAnalytics::SetTutorialQuery(std::function<bool()> query) { TutorialQuery() = std::move(query); }

// Zeros go between sign and digits, and longer numbers are not cut: with three digits, 7 gives
// "007", -7 gives "-007" and 1234 stays "1234".
std::string UtilAnalytics::Pad(int64_t value, int digits) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return value < 0 ? "-" + s : s;
}

std::string UtilAnalytics::StageEventName(int stageNumber, bool tutorial, const char* suffix) {
    return std::string(tutorial ? "tutorial_stage_" : "stage_") + Pad(stageNumber, 3) + suffix;
}

// Rounds down to the nearest step: 7500 gives 7000 and 15000 gives 10000. Amounts below 500,
// negative ones included, give 0, and anything above the last step gives 500000. The loop keeps
// the last match, so the table must stay in ascending order.
int64_t UtilAnalytics::GoldBucket(int64_t coins) {
    static constexpr int64_t kBuckets[] = {0,    500,  1000,  2000,  3000,  4000,   5000,  6000,  7000,
                                           8000, 9000, 10000, 20000, 30000, 40000, 50000, 100000, 500000};
    int64_t best = 0;
    for (int64_t b : kBuckets)
        if (b <= coins) best = b;
    return best;
}

void UtilAnalytics::IntroAnimEnd() { OncePerInstall("intro_anim_end"); }
void UtilAnalytics::IntroTouchStart() { OncePerInstall("intro_touch_start"); }
void UtilAnalytics::TutorialBegin() { Service().LogEvent(platform::IAnalytics::kTutorialBegin, {}); }

void UtilAnalytics::StageStart(int stageNumber) {
    // Calling an empty std::function throws, so an unset query counts as no tutorial. Stage 7 then
    // starts as "stage_007_start", or "tutorial_stage_007_start" during the tutorial.
    const bool tutorial = TutorialQuery() && TutorialQuery()();
    Service().LogEvent(StageEventName(stageNumber, tutorial, "_start"), {});
}

void UtilAnalytics::StageComplete(int stageNumber) {
    const bool tutorial = TutorialQuery() && TutorialQuery()();
    Service().LogEvent(StageEventName(stageNumber, tutorial, "_complete"), {});
}

void UtilAnalytics::RewardVideo(const std::string& tag) { Service().LogEvent("reward_video", {{"tag", tag}}); }

void UtilAnalytics::Buy(const std::string& itemId) {
    try {
        Service().LogEvent("buy", {{platform::IAnalytics::kItemId, itemId}});
    } catch (...) {
        // Analytics never breaks a purchase.
    }
}

void UtilAnalytics::UserPropertyStage(int stageNumber) { Service().SetUserProperty("user_playstage", Pad(stageNumber, 3)); }
void UtilAnalytics::UserPropertyCountry(const std::string& country) { Service().SetUserProperty("user_country", country); }
// Six digits fit the largest step, so the values sort as text: 12345 coins are reported as
// "010000".
void UtilAnalytics::UserPropertyGold(int64_t coins) { Service().SetUserProperty("user_gold", Pad(GoldBucket(coins), 6)); }
void UtilAnalytics::ScreenName(const std::string& name, const std::string& screenClass) { Service().SetScreen(name, screenClass); }
