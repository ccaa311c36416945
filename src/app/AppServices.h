#pragma once
// Which phone services a run of the game gets. A player's window (no script) gets the desktop's
// own: the full-screen ad overlay, analytics and the reminder schedule in the data folder, the
// browser and app launcher, the share copy in the pictures folder, the network's real state. A
// scripted run, headless or in a window (flows, screenshot tests), keeps the scriptable fakes,
// because its script drives them (`ads MODE`, the recorded events and pages in `state`).
namespace engine {
struct AppOptions;
}

namespace AppServices {

enum class Set { Desktop, Fakes };

Set For(const engine::AppOptions& options);
void Install(const engine::AppOptions& options);   // the set above, into platform::Platform

}  // namespace AppServices
