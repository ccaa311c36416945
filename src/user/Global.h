#pragma once
// The game's fixed constants: resource folders, the play-time limit and the build flags.
#include <string>

struct Global {
    static constexpr const char* PathModel2D = "Model2D/";   // stage picture models
    static constexpr const char* PathModel3D = "Model3D/";   // three-dimensional models (no flow loads them)
    static constexpr int PlayMaxTime = 3600;                 // one hour: a new stage's play time, the 1-star limit
    static constexpr bool IsDebug = false;                   // part of the save file's name
    static constexpr bool IsCheat = false;

    // The save file's path in the persistent-data folder: "zzzz_" + IsDebug's text + ".txt".
    static std::string GetAppLocalFileName();
};
