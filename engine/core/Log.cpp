#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogStore {
    std::vector<std::string> errors;
    std::vector<std::string> all;
    bool quiet = false;
};
LogStore& Store() {
    static LogStore store;
    return store;
}
void Keep(std::vector<std::string>& lines, std::string_view line) {
    lines.emplace_back(line);
    if (lines.size() > Log::kKeptLines) lines.erase(lines.begin());
}
void Write(const char* prefix, std::string_view line) {
    auto& s = Store();
    Keep(s.all, line);
    if (!s.quiet) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) {
    Keep(Store().errors, line);
    Write("error: ", line);
}
const std::vector<std::string>& Log::ErrorLines() { return Store().errors; }
const std::vector<std::string>& Log::AllLines() { return Store().all; }
void Log::ClearErrors() {
    Store().errors.clear();
    Store().all.clear();
}
void Log::SetQuiet(bool quiet) { Store().quiet = quiet; }

}  // namespace engine
