#pragma once
// Test tables: small tables written as encrypted resources in a temporary folder that becomes the
// only resource root, then loaded into a TableManager of the test's own the way the game loads
// them. Also the game's own packed tables (UseShippedTables). Header-only, shared by the data and user tests.
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "src/data/TableManager.h"
#include "src/user/UtilCryption.h"

namespace testtables {

// Lands 1..3 in use; land 1: 101 Normal, 102 Deco, 103 Normal; land 2: 201 ScriptPrince, 202 Deco;
// land 3: 301 Normal. Every stage pays 10/20/40 coins up to 100.
inline const char* StageJson() {
    return R"([
  {"id":101,"landId":1,"resource":"apple","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":102,"landId":1,"resource":"tree","stageCondition":"Deco","scriptString":4102,"star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":103,"landId":1,"resource":"frog","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100,"firstOpenCoin":50},
  {"id":201,"landId":2,"resource":"crab","stageCondition":"ScriptPrince","scriptString":4201,"star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":202,"landId":2,"resource":"shell","stageCondition":"Deco","scriptString":4202,"star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":301,"landId":3,"resource":"cat","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100}
])";
}
inline const char* LandJson() {
    return R"([
  {"id":1,"resource":"Land_A","landName":3001,"landDesc":3101,"isUse":true,"ownerStageId":102},
  {"id":2,"resource":"Land_B","landName":3002,"landDesc":3102,"isUse":true,"ownerStageId":201},
  {"id":3,"resource":"Land_C","landName":3003,"landDesc":3103,"isUse":true,"ownerStageId":0}
])";
}
inline const char* CardJson() {
    return R"([
  {"id":1,"frontResource":"front_01","backResource":"back_01","getCondition":"Default"},
  {"id":2,"frontResource":"front_02","backResource":"back_02","getCondition":"Gold","getConditionParam":500},
  {"id":3,"frontResource":"front_03","backResource":"back_03","getCondition":"Ad","getConditionParam":3}
])";
}
inline const char* BgmJson() {
    return R"([
  {"id":1,"resource":"bgm_a","getCondition":"Default","bgmString":3201},
  {"id":2,"resource":"bgm_b","getCondition":"Gold","getConditionParam":400,"bgmString":3202},
  {"id":3,"resource":"bgm_c","getCondition":"Ad","getConditionParam":3,"bgmString":3203}
])";
}
inline const char* CommonJson() {
    return R"([
  {"id":"CreateUserCoin","value":200},
  {"id":"LimitTimeStar3","value":30},
  {"id":"LImitTimeStar2","value":60},
  {"id":"PopupAdCoin","value":100},
  {"id":"LobbyTimeEventCoin","value":50},
  {"id":"LobbyTimeEventCool","value":10800},
  {"id":"ReviewLimitStage","value":2},
  {"id":"AttendanceEventCoinFirst","value":100},
  {"id":"AttendanceEventCoinAdd","value":50}
])";
}

// A temporary resource root. Write() puts a table there encrypted, WriteRaw() as given; Load()
// makes it the only root and reloads loaded() from it (in place: what holds it sees the new
// tables). The folder is removed at the end.
class TempTables {
public:
    TempTables() {
        std::random_device rd;
        m_Root = std::filesystem::temp_directory_path() / ("shardlands-tables-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_Root / "Table");
    }
    ~TempTables() {
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
        engine::Resources::Main().Reset();
    }
    TempTables(const TempTables&) = delete;
    TempTables& operator=(const TempTables&) = delete;

    void Write(const std::string& name, const std::string& json) { WriteRaw(name, UtilCryption::Encrypt(json)); }
    void WriteRaw(const std::string& name, const std::string& text) {
        std::ofstream(m_Root / "Table" / (name + ".txt"), std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& name) { std::filesystem::remove(m_Root / "Table" / (name + ".txt")); }
    void WriteStandard() {
        Write("Stage", StageJson());
        Write("Land", LandJson());
        Write("Card", CardJson());
        Write("Bgm", BgmJson());
        Write("Common", CommonJson());
    }
    void Load() {
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(m_Root);
        m_Loaded = TableManager();
        m_Loaded.Init();
    }
    const TableManager& loaded() const { return m_Loaded; }   // empty until Load
    const std::filesystem::path& root() const { return m_Root; }

private:
    std::filesystem::path m_Root;
    TableManager m_Loaded;
};

// The game's packed tables from the build folder, which stays the only resource root.
inline TableManager UseShippedTables() {
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
    TableManager tables;
    tables.Init();
    return tables;
}

}  // namespace testtables
