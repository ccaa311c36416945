#pragma once
// The enumerations of the data tables and their names. Tables hold an enumeration either as the
// value's name ("Deco") or as its number (1); both read to the same value. Names and numbers that
// the enumeration does not have are errors (the whole table then fails to load).
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

enum class StageCondition { Normal = 0, Deco = 1, ScriptPrince = 2 };

// How a stage plays, on the same one-finger drag: Classic is the one body that lines up;
// Silhouette shows the pieces as dark shapes until the picture lines up; TwoAtOnce splits the
// picture into two bodies, each turned its own way and turned by the drags that start on it;
// Drift keeps the body turning slowly on its own. The last three combine two of those rules (the
// late lands); the player has met each rule on its own before.
enum class StageKind {
    Classic = 0,
    Silhouette = 1,
    TwoAtOnce = 2,
    Drift = 3,
    SilhouetteTwoAtOnce = 4,
    SilhouetteDrift = 5,
    TwoAtOnceDrift = 6,
};

// The rules a kind plays by.
struct StageKindRules {
    bool silhouette = false;
    bool twoAtOnce = false;
    bool drift = false;
    static StageKindRules Of(StageKind kind);
    bool combined() const { return int(silhouette) + int(twoAtOnce) + int(drift) > 1; }
};

// Spelled so in the tables and everywhere else.
enum class GetCondtion { Default = 0, Gold = 1, Ad = 2 };

enum class CommonId {
    CreateUserCoin = 0,
    LimitTimeStar3 = 1,
    LImitTimeStar2 = 2,
    PopupAdCoin = 3,
    LobbyTimeEventCoin = 4,
    LobbyTimeEventCool = 5,
    InterstitialLimitStage = 6,
    InterstitialShowCount = 7,
    PushTimeHour = 8,
    PushTimeMin = 9,
    ReviewLimitStage = 10,
    AttendanceEventCoinFirst = 11,
    AttendanceEventCoinAdd = 12,
};

class TableEnums {
public:
    static std::string_view Name(StageCondition value);   // "Normal", "Deco", "ScriptPrince"
    static std::string_view Name(GetCondtion value);      // "Default", "Gold", "Ad"
    static std::string_view Name(StageKind value);        // "Classic", "Silhouette", "TwoAtOnce", "Drift", "SilhouetteDrift", ...
    static std::string_view Name(CommonId value);         // "CreateUserCoin", ...

    static std::optional<StageCondition> ParseStageCondition(std::string_view name);
    static std::optional<GetCondtion> ParseGetCondtion(std::string_view name);
    static std::optional<StageKind> ParseStageKind(std::string_view name);
    static std::optional<CommonId> ParseCommonId(std::string_view name);

    // A JSON value (name or number) as the enumeration; throws TableFormatError naming the field.
    static StageCondition ReadStageCondition(const nlohmann::json& value, std::string_view field);
    static GetCondtion ReadGetCondtion(const nlohmann::json& value, std::string_view field);
    static StageKind ReadStageKind(const nlohmann::json& value, std::string_view field);
    static CommonId ReadCommonId(const nlohmann::json& value, std::string_view field);

    static constexpr int CommonIdCount = 13;
};
