#pragma once
// The game's analytics events and user properties, sent to the platform's analytics service.
// Stage events carry the stage's number, padded to three digits, with the prefix
// "tutorial_stage_" while the first-play tutorial is in progress and "stage_" after it.
#include <cstdint>
#include <functional>
#include <string>

class UtilAnalytics {
public:
    static void IntroAnimEnd();                        // once per installation ("intro_anim_end")
    static void IntroTouchStart();                     // once per installation ("intro_touch_start")
    static void TutorialBegin();
    static void StageStart(int stageNumber);
    static void StageComplete(int stageNumber);
    static void RewardVideo(const std::string& tag);
    static void Buy(const std::string& itemId);        // failures are swallowed: never breaks a purchase
    static void UserPropertyStage(int stageNumber);
    static void UserPropertyCountry(const std::string& country);
    static void UserPropertyGold(int64_t coins);
    static void ScreenName(const std::string& name, const std::string& screenClass);

    // Whether the tutorial is in progress; the application controller installs the player's.
    static void SetTutorialQuery(std::function<bool()> query);

    static std::string StageEventName(int stageNumber, bool tutorial, const char* suffix);
    static int64_t GoldBucket(int64_t coins);
    static std::string Pad(int64_t value, int digits);  // "{0:000}"-style zero padding
};
