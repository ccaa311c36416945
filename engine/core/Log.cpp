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
void Write(const char* prefix, std::string_view line) {
    auto& s = Store();
    s.all.emplace_back(line);
    if (!s.quiet) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) {
    Store().errors.emplace_back(line);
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
