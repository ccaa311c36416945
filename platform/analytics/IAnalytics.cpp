/*
 * Writes each analytics call as one JSON object on its own line, stamped with the device clock.
 * The file is opened and closed for every entry, so no state is kept between calls.
 */
#include "platform/analytics/IAnalytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/time/DeviceClock.h"

namespace platform {
namespace {
void Append(const nlohmann::json& line) {
    const std::filesystem::path file = engine::Paths::DataDir() / "analytics.jsonl";
    std::error_code ec;
    // For a missing file file_size returns the largest possible value and sets ec, so without the
    // !ec test the first entry would attempt a rename.
    if (std::filesystem::file_size(file, ec) >= JsonLinesAnalytics::kMaxBytes && !ec)
        std::filesystem::rename(file, engine::Paths::DataDir() / "analytics.1.jsonl", ec);
    std::ofstream out(file, std::ios::app);
    out << line.dump() << "\n";
}
}  // namespace

void JsonLinesAnalytics::LogEvent(const std::string& name, const Params& params) {
    Append({{"at", engine::DeviceClock::Now().ToString()}, {"event", name}, {"params", params}});
}
void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Append({{"at", engine::DeviceClock::Now().ToString()}, {"property", name}, {"value", value}});
}
void JsonLinesAnalytics::SetScreen(const std::string& name, const std::string& screenClass) {
    Append({{"at", engine::DeviceClock::Now().ToString()}, {"screen", name}, {"class", screenClass}});
}

}  // namespace platform
