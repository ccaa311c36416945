#include "src/user/User.h"

#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"
#include "src/user/UtilGen.h"

void User::CreateFirst(const TableManager& tables, const std::string& deviceUniqueId) {
    m_UniqueId = deviceUniqueId;
    userInfo.SetUserName(UtilGen::Name());
    userInfo.SetCoin(tables.GetCommon(CommonId::CreateUserCoin));
    const auto lands = tables.GetLands();
    if (!lands.empty()) {
        playStage.OpenLand(lands.front()->id);
        playStage.SetCurLandId(lands.front()->id);
    }
    if (cardCollection.equippedCard() == -1) {
        if (auto card = tables.GetDefaultCard()) {
            cardCollection.BuyCard(tables, card->id, 0);
            cardCollection.SetEquippedCard(card->id);
        }
    }
    history.SetAppStartTime(engine::DeviceClock::Now());
}

void User::CreateBySaveData(const TableManager& tables) {
    std::vector<std::string> fixes;
    userInfo.RepairLoaded(fixes);
    playStage.RepairLoaded(tables, fixes);
    attendanceEvent.RepairLoaded(fixes);
    myPictures.RepairLoaded(fixes);
    for (const auto& fix : fixes) engine::Log::Warning("the save held a value no game writes: " + fix);
}

nlohmann::ordered_json User::ToJson() const {
    // ordered_json keeps insertion order, so the order of these lines is the order in the save
    // text.
    nlohmann::ordered_json j;
    j["saveDataInfo"] = saveDataInfo.ToJson();
    j["uniqueId"] = m_UniqueId;
    j["userInfo"] = userInfo.ToJson();
    j["playStage"] = playStage.ToJson();
    j["cardCollection"] = cardCollection.ToJson();
    j["bgmCollection"] = bgmCollection.ToJson();
    j["lobbyTimeEvent"] = lobbyTimeEvent.ToJson();
    j["attendanceEvent"] = attendanceEvent.ToJson();
    j["hintEvent"] = hintEvent.ToJson();
    j["tutorial"] = tutorial.ToJson();
    j["history"] = history.ToJson();
    // Left out while empty, so that a save from before the player's own pictures reads and writes as it was.
    if (!myPictures.empty()) j["myPictures"] = myPictures.ToJson();
    return j;
}

// Parts are read straight into this object, so a SaveFormatError half-way leaves the earlier ones
// changed; a caller that wants to keep the old record must load into a separate User.
void User::ReadJson(const nlohmann::ordered_json& obj) {
    if (!obj.is_object()) throw SaveFormatError(std::string("a save text must be a JSON object, got ") + obj.type_name());
    // A member that is null keeps its default record, the same as a missing one.
    if (const auto* v = SaveJson::Object(obj, "saveDataInfo")) saveDataInfo.ReadJson(*v);
    // Unlike the sections, a null here does not keep the default: the string overload of Read
    // empties the id.
    SaveJson::Read(obj, "uniqueId", m_UniqueId);
    if (const auto* v = SaveJson::Object(obj, "userInfo")) userInfo.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "playStage")) playStage.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "cardCollection")) cardCollection.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "bgmCollection")) bgmCollection.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "lobbyTimeEvent")) lobbyTimeEvent.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "attendanceEvent")) attendanceEvent.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "hintEvent")) hintEvent.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "tutorial")) tutorial.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "history")) history.ReadJson(*v);
    if (const auto* v = SaveJson::Object(obj, "myPictures")) myPictures.ReadJson(*v);
}
