/*
 * Keeps the list of reminders as a JSON array on disk, with no copy in memory. Schedule reads the
 * list, appends and writes it all back, so a change to the field names must be made in both Write
 * and Scheduled.
 */
#include "platform/notify/INotifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/res/Resources.h"

namespace platform {
namespace {
std::filesystem::path File() { return engine::Paths::DataDir() / "notifications.json"; }

void Write(const std::vector<LocalNotification>& list) {
    nlohmann::json j = nlohmann::json::array();
    for (auto& n : list)
        j.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon},
                     {"largeIcon", n.largeIcon}, {"delaySeconds", n.delaySeconds}});
    engine::WriteFileAtomic(File(), j.dump(1));
}
}  // namespace

// A missing file or a root that is not an array gives an empty list; entries that are not objects
// are skipped, and absent fields take defaults.
std::vector<LocalNotification> DesktopNotifications::Scheduled() const {
    std::vector<LocalNotification> out;
    auto text = engine::ReadFileText(File());
    if (!text) return out;
    auto j = engine::ParseJsonOrDiscarded(*text);
    if (!j.is_array()) return out;
    for (auto& e : j) {
        if (!e.is_object()) continue;
        LocalNotification n;
        n.id = e.value("id", 0);
        n.title = e.value("title", "");
        n.text = e.value("text", "");
        n.smallIcon = e.value("smallIcon", "");
        n.largeIcon = e.value("largeIcon", "");
        n.delaySeconds = e.value("delaySeconds", 0.0);
        out.push_back(n);
    }
    return out;
}

// Ids are not compared, so scheduling the same id twice leaves two entries.
void DesktopNotifications::Schedule(const LocalNotification& n) {
    auto list = Scheduled();
    list.push_back(n);
    Write(list);
    engine::Log::Info("reminder scheduled in " + std::to_string(static_cast<long>(n.delaySeconds)) + " s: " + n.title);
}

// Leaves a file holding an empty array rather than deleting it.
void DesktopNotifications::CancelAll() { Write({}); }

}  // namespace platform
