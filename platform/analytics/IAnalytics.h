#pragma once
// An analytics service: named events with parameters, user properties and the screen name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class IAnalytics {
public:
    using Params = std::map<std::string, std::string>;
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& name, const Params& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetScreen(const std::string& name, const std::string& screenClass) = 0;

    static constexpr const char* kTutorialBegin = "tutorial_begin";  // the service's standard event
    static constexpr const char* kItemId = "item_id";                // the service's standard parameter
};

// Desktop: one JSON object per line in <data>/analytics.jsonl, for the studio to read. A day of
// play writes a few kilobytes; once the file passes kMaxBytes it becomes analytics.1.jsonl (the one
// before that is dropped) and a new file starts, so the data folder never fills up with it.
class JsonLinesAnalytics : public IAnalytics {
public:
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;
    void LogEvent(const std::string& name, const Params& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetScreen(const std::string& name, const std::string& screenClass) override;
};

// Tests: keeps everything in order.
class RecordingAnalytics : public IAnalytics {
public:
    struct Entry {
        std::string kind, name;
        Params params;
    };
    std::vector<Entry> entries;
    void LogEvent(const std::string& name, const Params& params) override { entries.push_back({"event", name, params}); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        entries.push_back({"property", name, {{"value", value}}});
    }
    void SetScreen(const std::string& name, const std::string& screenClass) override {
        entries.push_back({"screen", name, {{"class", screenClass}}});
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : entries)
            if (e.kind == "event") out.push_back(e.name);
        return out;
    }
};

}  // namespace platform
