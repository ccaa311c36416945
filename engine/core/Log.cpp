/*
 * All lines pass through one function that keeps them, files them and only then decides about the
 * console, so quiet and verbose affect printing alone. Error lines are first kept a second time in
 * a list of their own. One shared store, built on first use, holds both lists, the switches and
 * the open file.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace engine {
namespace {
struct LogStore {
    std::vector<std::string> errors;
    std::vector<std::string> all;
    bool quiet = false;
    bool verbose = false;
    std::ofstream file;
};
LogStore& Store() {
    static LogStore store;
    return store;
}
void Keep(std::vector<std::string>& lines, std::string_view line) {
    lines.emplace_back(line);
    if (lines.size() > Log::kKeptLines) lines.erase(lines.begin());
}
void Write(Log::Level level, const char* prefix, std::string_view line) {
    auto& s = Store();
    Keep(s.all, line);
    if (s.file.is_open()) {
        s.file << prefix << line << '\n';
        // Flushed per line, so a crash does not lose the lines leading up to it.
        s.file.flush();
    }
    if (s.quiet || (level == Log::Level::Info && !s.verbose)) return;
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, "", line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, "warning: ", line); }
void Log::Error(std::string_view line) {
    Keep(Store().errors, line);
    Write(Level::Error, "error: ", line);
}
const std::vector<std::string>& Log::ErrorLines() { return Store().errors; }
const std::vector<std::string>& Log::AllLines() { return Store().all; }
void Log::ClearErrors() {
    Store().errors.clear();
    Store().all.clear();
}
void Log::SetQuiet(bool quiet) { Store().quiet = quiet; }
void Log::SetVerbose(bool verbose) { Store().verbose = verbose; }

bool Log::SetFile(const std::filesystem::path& path) {
    auto& s = Store();
    // Opening a stream that is already open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

}  // namespace engine
