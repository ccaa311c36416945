// What the game keeps for `state` (the popups, toasts and effects shown, the log's lines) is the
// latest part only, so a day of play holds steady instead of growing with every popup.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/local/AppSound.h"
#include "ui/support/PopupFixture.h"

namespace {

class ShownHistoryTest : public PopupFixture {};

TEST_F(ShownHistoryTest, PopupsAndToastsKeepTheLatestOnly) {
    for (int n = 1; n <= 1000; ++n) {
        views->ShowBasicPopup(nullptr, nullptr, "popup " + std::to_string(n));
        views->RemoveView(basic);
        toast->Show("toast " + std::to_string(n));
    }
    const auto& popups = UIPopupView::ShownLog();
    ASSERT_EQ(popups.size(), UIPopupView::kShownLogSize);
    EXPECT_EQ(popups.back()["main"], "popup 1000");
    EXPECT_EQ(popups.front()["main"], "popup " + std::to_string(1000 - UIPopupView::kShownLogSize + 1));
    const auto& toasts = UIToast::ShownLog();
    ASSERT_EQ(toasts.size(), UIToast::kShownLogSize);
    EXPECT_EQ(toasts.back()["message"], "toast 1000");
}

TEST_F(ShownHistoryTest, EffectsAndLogLinesKeepTheLatestOnly) {
    AppSound::ClearPlayed();
    for (int n = 1; n <= 1000; ++n) AppSound::Shared().PlayOneShot("se_" + std::to_string(n));
    ASSERT_EQ(AppSound::played().size(), AppSound::kPlayedKept);
    EXPECT_EQ(AppSound::played().back(), "se_1000");
    AppSound::ClearPlayed();

    engine::Log::ClearErrors();
    for (int n = 1; n <= 3000; ++n) engine::Log::Error("line " + std::to_string(n));
    ASSERT_EQ(engine::Log::ErrorLines().size(), engine::Log::kKeptLines);
    ASSERT_EQ(engine::Log::AllLines().size(), engine::Log::kKeptLines);
    EXPECT_EQ(engine::Log::ErrorLines().back(), "line 3000");
    EXPECT_EQ(engine::Log::ErrorLines().front(), "line " + std::to_string(3000 - engine::Log::kKeptLines + 1));
    engine::Log::ClearErrors();
}

}  // namespace
