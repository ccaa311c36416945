#pragma once
// Everything the game remembers about the player, as one value: profile and coins, stage progress
// and lands, cards and music, the three timed rewards, the tutorial step and the history. The app
// controller owns the one instance; UserSave turns it into the save text and back. A User is a
// plain value (copyable); it does no file work of its own.
#include <string>

#include <nlohmann/json.hpp>

#include "src/user/AttendanceEvent.h"
#include "src/user/BgmCollection.h"
#include "src/user/CardCollection.h"
#include "src/user/HintEvent.h"
#include "src/user/History.h"
#include "src/user/LobbyTimeEvent.h"
#include "src/user/MyPictures.h"
#include "src/user/PlayStage.h"
#include "src/user/SaveDataInfo.h"
#include "src/user/Tutorial.h"
#include "src/user/UserInfo.h"

class TableManager;

class User {
public:
    User() = default;                                    // every sub-record at its default, uniqueId ""

    // First-run setup: device id, generated name, starting coins, first land, default card, start time.
    void CreateFirst(const TableManager& tables, const std::string& deviceUniqueId);
    // Run right after a record is read from the save file or the cloud: values that no game could
    // have written are clamped or dropped, each with one warning line; everything else is kept.
    void CreateBySaveData(const TableManager& tables);

    const std::string& uniqueId() const { return m_UniqueId; }
    void SetUniqueId(std::string id) { m_UniqueId = std::move(id); }

    SaveDataInfo saveDataInfo;
    UserInfo userInfo;
    PlayStage playStage;
    CardCollection cardCollection;
    BgmCollection bgmCollection;
    LobbyTimeEvent lobbyTimeEvent;
    AttendanceEvent attendanceEvent;
    HintEvent hintEvent;
    Tutorial tutorial;
    History history;
    MyPictures myPictures;                               // written only when it holds a picture

    nlohmann::ordered_json ToJson() const;               // the save text's object, members in save order
    void ReadJson(const nlohmann::ordered_json& obj);    // overwrites what obj holds; throws SaveFormatError

private:
    std::string m_UniqueId;
};
