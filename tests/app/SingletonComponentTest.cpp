#include <gtest/gtest.h>

#include <algorithm>

#include "engine/support/EngineFixture.h"
#include "src/services/SingletonComponent.h"

namespace {

// The class name matters: the first test expects it as the created object's name and inside the
// log lines.
class TestManager : public SingletonComponent<TestManager> {
    SHARDLANDS_COMPONENT(TestManager)
};

class SingletonTest : public EngineFixture {
protected:
    int Count(const std::string& line) {
        const auto& all = engine::Log::AllLines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
};

TEST_F(SingletonTest, MissingManagerIsCreatedOnceWithBothLogLines) {
    TestManager* a = TestManager::Instance();
    TestManager* b = TestManager::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject().name(), "TestManager");
    // One line after two Instance calls shows that the second call created nothing.
    EXPECT_EQ(Count("An instance of TestManager is needed in the scene, but there is none."), 1);
    EXPECT_EQ(Count("An instance of TestManager singleton was created"), 1);
    EXPECT_EQ(a->gameObject().scene(), &engine.scenes().survivors());
    TestManager::ForceDestroy();
}

TEST_F(SingletonTest, ManagerInTheSceneIsFoundWithoutLogging) {
    // The object is named "Managers", so Instance has to find the manager by its component, not by
    // the object's name.
    auto* placed = engine::Object::Create("Managers")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), placed);
    EXPECT_EQ(Count("An instance of TestManager singleton was created"), 0);
    EXPECT_EQ(placed->gameObject().scene(), &engine.scenes().survivors());
    TestManager::ForceDestroy();
    EXPECT_FALSE(TestManager::HasInstance());
}

TEST_F(SingletonTest, ManagerUnderAKeptObjectIsNotMarkedAgain) {
    engine::Object* keep = engine::Object::Create("Keep");
    keep->AddComponent<DontDestroyObject>();
    EXPECT_EQ(keep->scene(), &engine.scenes().survivors());
    engine::Object* child = engine::Object::Create("Child", keep);
    auto* m = child->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), m);
    EXPECT_EQ(child->parent(), keep);  // still under its keeper
    TestManager::ForceDestroy();
    // ForceDestroy takes the manager's whole object with it, not just the component, while the
    // keeper stays.
    EXPECT_EQ(keep->children().size(), 0u);
}

}  // namespace
