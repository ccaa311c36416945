// Each engine owns its tweens and its script registry: a new engine starts with no tween and no
// registration left by an earlier one, and with every registration made from static initialisers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/ScriptRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace {

// Goes up once for every engine built in this process, including those of other tests, so tests
// compare it with a value taken beforehand and not with a fixed number.
int g_SetupRuns = 0;
// The bool exists so that the call runs as a static initialiser, before main. The callback itself
// runs later, each time an engine is constructed.
const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    ++g_SetupRuns;
    script.AddCommand("ownership-probe", [](const engine::ScriptRegistry::Args&) { return engine::CommandResult{}; });
    script.AddStateReporter("ownership-probe", [] { return nlohmann::json(g_SetupRuns); });
});

// Two engines live at once, the second nested inside the first. Main() must follow the innermost
// living engine, and stepping one engine must leave the other's tweens alone.
TEST(EngineOwnershipTest, TweensBelongToTheEngineThatStartedThem) {
    float first = 0.0f, second = 0.0f;
    {
        engine::Engine a;
        engine::TweenManager::Main().To<float>([&] { return first; }, [&](const float& v) { first = v; }, 1.0f, 1.0f);
        EXPECT_EQ(&engine::TweenManager::Main(), &a.tweens());
        EXPECT_EQ(a.tweens().ActiveCount(), 1);
        {
            engine::Engine b;  // b is current while it lives; a's tween is not its own
            EXPECT_EQ(b.tweens().ActiveCount(), 0);
            b.tweens().To<float>([&] { return second; }, [&](const float& v) { second = v; }, 1.0f, 1.0f);
            // Half a second of a one-second tween: enough to move second, and it would move first
            // as well if the engines shared their tweens.
            for (int i = 0; i < 30; ++i) b.Step(1.0 / 60.0);
            EXPECT_FLOAT_EQ(first, 0.0f) << "stepping one engine moved another engine's tween";
            EXPECT_GT(second, 0.0f);
        }
        // The end of b makes a current again.
        EXPECT_EQ(&engine::TweenManager::Main(), &a.tweens());
        // The tween is about halfway after these 30 steps, so first must lie strictly between 0
        // and 1. The time b was stepped doesn't count towards it.
        for (int i = 0; i < 30; ++i) a.Step(1.0 / 60.0);
        EXPECT_GT(first, 0.0f);
        EXPECT_LT(first, 1.0f);
    }
    engine::Engine fresh;
    EXPECT_EQ(fresh.tweens().ActiveCount(), 0) << "a tween outlived its engine";
}

TEST(EngineOwnershipTest, EachEngineGetsTheStaticRegistrationsAndNoneOfAnEarlierEnginesOwn) {
    ASSERT_TRUE(kRegistered);
    const int before = g_SetupRuns;
    {
        engine::Engine a;
        EXPECT_EQ(g_SetupRuns, before + 1);
        ASSERT_NE(a.script().FindCommand("ownership-probe"), nullptr);
        // Everything added from here to the end of the block belongs to a alone: a command, a
        // state reporter and a pending failure. The checks on b look for each of the three.
        a.script().AddCommand("only-in-a", [](const engine::ScriptRegistry::Args&) { return engine::CommandResult{}; });
        a.script().AddStateReporter("only-in-a", [] { return nlohmann::json(1); });
        a.script().FailPending("left over");
        EXPECT_NE(a.script().FindCommand("only-in-a"), nullptr);
    }
    engine::Engine b;
    EXPECT_EQ(g_SetupRuns, before + 2);
    EXPECT_NE(b.script().FindCommand("ownership-probe"), nullptr);
    EXPECT_EQ(b.script().FindCommand("only-in-a"), nullptr);
    // An empty string means that no failure is pending.
    EXPECT_EQ(b.script().TakePendingFailure(), "");
    int probes = 0;
    for (auto& [member, reporter] : b.script().reporters()) {
        EXPECT_NE(member, "only-in-a");
        // Adds 1 for each match, so the check below catches a static reporter registered twice as
        // well as one that is missing.
        probes += member == "ownership-probe";
    }
    EXPECT_EQ(probes, 1);
}

}  // namespace
