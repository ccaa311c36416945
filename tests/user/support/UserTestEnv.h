#pragma once
// The fixture of the player-record tests: a fixed time zone (Asia/Seoul, +09:00, no daylight
// saving), the device clock pinned to 2024-03-05T10:20:30.123456 local, a temporary data folder
// (save file and preferences), the standard test tables, and recorders for the analytics buy
// events and the music that was asked to play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/support/TestTables.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/time/DeviceClock.h"
#include "src/user/AnalyticsHook.h"
#include "src/user/BgmPlayer.h"

class UserTestEnv : public ::testing::Test {
protected:
    static engine::DateTime PinnedNow() {
        return *engine::DateTime::FromParts(2024, 3, 5, 10, 20, 30, 1'234'560, engine::DateTime::Kind::Local);
    }
    static engine::DateTime Local(int y, int mo, int d, int h, int mi, int s) {
        return *engine::DateTime::FromParts(y, mo, d, h, mi, s, 0, engine::DateTime::Kind::Local);
    }

    void SetUp() override {
        setenv("TZ", "Asia/Seoul", 1);
        tzset();
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        engine::DeviceClock::Reset();
        engine::DeviceClock::Pin(PinnedNow());
        std::random_device rd;
        m_DataDir = std::filesystem::temp_directory_path() / ("shardlands-user-" + std::to_string(rd()) + std::to_string(rd()));
        engine::Paths::SetDataDir(m_DataDir);
        engine::Prefs::Reload();
        m_Tables.WriteStandard();
        m_Tables.Load();
        AnalyticsHook::SetBuyHandler([this](const std::string& item) { m_Bought.push_back(item); });
        BgmPlayer::SetHandler([this](const std::string& clip, bool loop) { m_Played.push_back(clip + (loop ? " loop" : "")); });
    }
    void TearDown() override {
        AnalyticsHook::SetBuyHandler(nullptr);
        BgmPlayer::SetHandler(nullptr);
        engine::DeviceClock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_DataDir, ec);
        engine::Prefs::Reload();
    }

    const TableManager& tables() const { return m_Tables.loaded(); }   // the standard test tables, or what a test loaded since

    std::filesystem::path m_DataDir;
    testtables::TempTables m_Tables;
    std::vector<std::string> m_Bought;   // analytics buy events, in order
    std::vector<std::string> m_Played;   // music asked to play: "<clip> loop"
};
