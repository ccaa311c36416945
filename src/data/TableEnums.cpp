#include "src/data/TableEnums.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

namespace {

constexpr std::array<std::string_view, 3> kStageConditionNames = {"Normal", "Deco", "ScriptPrince"};
constexpr std::array<std::string_view, 3> kGetCondtionNames = {"Default", "Gold", "Ad"};
constexpr std::array<std::string_view, 7> kStageKindNames = {"Classic",   "Silhouette",          "TwoAtOnce",      "Drift",
                                                             "SilhouetteTwoAtOnce", "SilhouetteDrift", "TwoAtOnceDrift"};
constexpr std::array<std::string_view, TableEnums::CommonIdCount> kCommonIdNames = {
    "CreateUserCoin",     "LimitTimeStar3",       "LImitTimeStar2",      "PopupAdCoin",
    "LobbyTimeEventCoin", "LobbyTimeEventCool",   "InterstitialLimitStage", "InterstitialShowCount",
    "PushTimeHour",       "PushTimeMin",          "ReviewLimitStage",    "AttendanceEventCoinFirst",
    "AttendanceEventCoinAdd"};

// Compares whole names with case, so "deco" does not match "Deco".
template <size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

// Returns an index below N, which makes the casts in the Read functions valid.
template <size_t N>
int ReadEnum(const std::array<std::string_view, N>& names, const nlohmann::json& value, std::string_view field,
             std::string_view enumName) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto i = IndexOf(names, text)) return *i;
        throw TableFormatError("field " + std::string(field) + ": " + std::string(enumName) + " has no value named " + text);
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // An unsigned value too large for int64 turns negative here and is refused by the n >= 0
        // test. With three names 0 to 2 pass and 3 throws.
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n < static_cast<std::int64_t>(N)) return static_cast<int>(n);
        throw TableFormatError("field " + std::string(field) + ": " + std::string(enumName) + " has no value " + value.dump());
    }
    // Floats end here as well: 1.0 is refused for an enumeration, although ReadInt would take it
    // for an integer field.
    throw TableFormatError("field " + std::string(field) + ": expected a name of " + std::string(enumName) + ", got " +
                           TableJson::TypeName(value));
}

}  // namespace

std::string_view TableEnums::Name(StageCondition value) { return kStageConditionNames.at(static_cast<size_t>(value)); }
std::string_view TableEnums::Name(GetCondtion value) { return kGetCondtionNames.at(static_cast<size_t>(value)); }
StageKindRules StageKindRules::Of(StageKind kind) {
    switch (kind) {
        case StageKind::Classic: return {};
        case StageKind::Silhouette: return {true, false, false};
        case StageKind::TwoAtOnce: return {false, true, false};
        case StageKind::Drift: return {false, false, true};
        case StageKind::SilhouetteTwoAtOnce: return {true, true, false};
        case StageKind::SilhouetteDrift: return {true, false, true};
        case StageKind::TwoAtOnceDrift: return {false, true, true};
    }
    return {};
}

std::string_view TableEnums::Name(StageKind value) { return kStageKindNames.at(static_cast<size_t>(value)); }
std::string_view TableEnums::Name(CommonId value) { return kCommonIdNames.at(static_cast<size_t>(value)); }

std::optional<StageCondition> TableEnums::ParseStageCondition(std::string_view name) {
    if (auto i = IndexOf(kStageConditionNames, name)) return static_cast<StageCondition>(*i);
    return std::nullopt;
}
std::optional<GetCondtion> TableEnums::ParseGetCondtion(std::string_view name) {
    if (auto i = IndexOf(kGetCondtionNames, name)) return static_cast<GetCondtion>(*i);
    return std::nullopt;
}
std::optional<StageKind> TableEnums::ParseStageKind(std::string_view name) {
    if (auto i = IndexOf(kStageKindNames, name)) return static_cast<StageKind>(*i);
    return std::nullopt;
}
std::optional<CommonId> TableEnums::ParseCommonId(std::string_view name) {
    if (auto i = IndexOf(kCommonIdNames, name)) return static_cast<CommonId>(*i);
    return std::nullopt;
}

StageCondition TableEnums::ReadStageCondition(const nlohmann::json& value, std::string_view field) {
    return static_cast<StageCondition>(ReadEnum(kStageConditionNames, value, field, "StageCondition"));
}
GetCondtion TableEnums::ReadGetCondtion(const nlohmann::json& value, std::string_view field) {
    return static_cast<GetCondtion>(ReadEnum(kGetCondtionNames, value, field, "GetCondtion"));
}
StageKind TableEnums::ReadStageKind(const nlohmann::json& value, std::string_view field) {
    return static_cast<StageKind>(ReadEnum(kStageKindNames, value, field, "StageKind"));
}
CommonId TableEnums::ReadCommonId(const nlohmann::json& value, std::string_view field) {
    return static_cast<CommonId>(ReadEnum(kCommonIdNames, value, field, "CommonId"));
}
