/*
 * Pins down the order in which the engine calls component callbacks when objects are created,
 * activated, changed, copied and destroyed. Recorder appends its id and the callback's name to one
 * shared list, and the cases step frames and compare that list with the exact sequence expected.
 * Most cases clear the list between steps, so each comparison covers one step. A table of tree
 * changes repeats the check for changes made before a frame and in the middle of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Object;

namespace {

// Shared by all recorders, so that the order between different components shows. It outlives each
// fixture and has to be cleared for every case.
std::vector<std::string> g_Calls;

class Recorder : public engine::Component {
    SHARDLANDS_COMPONENT(Recorder)
public:
    std::string id = "r";
    Recorder() = default;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    // Runs after the Update entry is recorded and lets a case change the tree in the middle of a
    // frame.
    std::function<void()> onUpdate;

protected:
    void Awake() override { g_Calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(id + ".OnEnable"); }
    void Start() override { g_Calls.push_back(id + ".Start"); }
    void Update() override {
        g_Calls.push_back(id + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_Calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(id + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_Calls.push_back(id + (p ? ".Pause" : ".Resume")); }
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes after the base SetUp, so entries left by the previous case or its teardown are
        // gone when the case begins.
        g_Calls.clear();
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OneFrameRunsStartUpdateLateUpdateInOrder) {
    Object* o = Object::Create("o");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, while Start waits for the next frame.
    EXPECT_EQ(g_Calls, (Calls{"a.Awake", "a.OnEnable"}));
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(g_Calls, (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(g_Calls, (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationParentFirst) {
    Object* p = Object::Create("p");
    p->SetActive(false);
    p->AddComponent<Recorder>("p");
    Object* c = Object::Create("c", p);
    c->AddComponent<Recorder>("c");
    Frames(1);
    // c is not switched off itself; its inactive parent alone keeps it from waking.
    EXPECT_TRUE(g_Calls.empty());
    p->SetActive(true);
    EXPECT_EQ(g_Calls, (Calls{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_Calls.clear();
    p->SetActive(false);
    // Deactivation goes parent first, whereas destruction goes children first.
    EXPECT_EQ(g_Calls, (Calls{"p.OnDisable", "c.OnDisable"}));
    g_Calls.clear();
    p->SetActive(true);  // no second Awake
    EXPECT_EQ(g_Calls, (Calls{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndNoStartUntilEnabled) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    // Removes the entries from adding and disabling the component, so only what the frames add is
    // left to check.
    g_Calls.clear();
    Frames(2);
    EXPECT_TRUE(g_Calls.empty());
    r->SetEnabled(true);
    Frames(1);
    // OnEnable comes from SetEnabled itself. Start was held back through the two disabled frames
    // and now runs ahead of the first Update.
    EXPECT_EQ(g_Calls, (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    Object* p = Object::Create("p");
    p->AddComponent<Recorder>("p");
    Object* c = Object::Create("c", p);
    c->AddComponent<Recorder>("c");
    Frames(1);
    // The handle turns empty when the object is destroyed; the raw pointer p would just dangle.
    engine::Ref<Object> handle(p);
    g_Calls.clear();
    // Asks for destruction from inside the object's own Update, which works because the object
    // lives on until the frame ends.
    p->GetComponent<Recorder>()->onUpdate = [p] { Object::Destroy(p); };
    Frames(1);
    // The whole frame still ran for both, then the tree went away.
    EXPECT_EQ(g_Calls, (Calls{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "c.OnDisable", "p.OnDisable",
                              "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.scenes().Find("p"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesHandlesAtOnce) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    engine::Ref<Recorder> rh(r);
    engine::Ref<Object> oh(o);
    Object::DestroyImmediate(o);
    EXPECT_FALSE(rh);
    EXPECT_FALSE(oh);
    // Only the last entry is checked, since Awake, OnEnable and OnDisable are recorded before it.
    EXPECT_EQ(g_Calls.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    Frames(1);
    g_Calls.clear();
    r->onUpdate = [r] {
        Object::Create("late")->AddComponent<Recorder>("b");
        r->onUpdate = nullptr;
    };
    Frames(1);
    // b wakes inside a's Update, but gets neither Update nor LateUpdate in the frame that created
    // it.
    EXPECT_EQ(g_Calls, (Calls{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    g_Calls.clear();
    Frames(1);
    // Pending Starts run before any Update, so b.Start comes ahead of a.Update although b stands
    // after a.
    EXPECT_EQ(g_Calls, (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The frame loop keeps its list of components while the tree does not change; every kind of
// change, made between frames or by a component during one, must still reach the next calls.
struct TreeChangeCase {
    const char* name;
    bool duringUpdate;                                   // made by a's Update, else before the frame
    // A plain function pointer, so the lambdas in the table cannot capture and get everything they
    // may change as arguments. off is an inactive root and rb is the recorder on b.
    void (*change)(Object& a, Object& b, Object& off, Recorder& rb);
    // Includes the callbacks the change itself sets off, because the list is cleared before the
    // change is made.
    Calls expected;                                      // the calls of the next frame
};

// Takes the fixture from LifecycleTest and adds the table row as the test parameter.
class TreeChangeTest : public LifecycleTest, public ::testing::WithParamInterface<TreeChangeCase> {};

TEST_P(TreeChangeTest, ReachesTheNextCalls) {
    Object* a = Object::Create("a");
    auto* ra = a->AddComponent<Recorder>("a");
    Object* b = Object::Create("b");
    auto* rb = b->AddComponent<Recorder>("b");
    Object* off = Object::Create("off");
    off->SetActive(false);
    Frames(3);  // settled: the same list frame after frame
    g_Calls.clear();
    const TreeChangeCase& c = GetParam();
    bool changed = false;
    // a is updated before b, so a change made here reaches b before its Update. That is why the
    // "DuringUpdate" rows expect no b.Update in the very same frame.
    if (c.duringUpdate) {
        ra->onUpdate = [&] {
            if (changed) return;
            // Makes the change once, however often a is updated.
            changed = true;
            c.change(*a, *b, *off, *rb);
        };
    } else {
        c.change(*a, *b, *off, *rb);
    }
    Frames(1);
    EXPECT_EQ(g_Calls, c.expected);
}

// Expected orders follow the tree: a component c added to a is updated after a's first one and
// before b, and its Start precedes every Update. The names at the front become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, TreeChangeTest, ::testing::Values(
    TreeChangeCase{"NothingChanges", false, [](Object&, Object&, Object&, Recorder&) {},
                   {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    TreeChangeCase{"DisabledBetweenFrames", false, [](Object&, Object&, Object&, Recorder& rb) { rb.SetEnabled(false); },
                   {"b.OnDisable", "a.Update", "a.LateUpdate"}},
    TreeChangeCase{"DeactivatedBetweenFrames", false, [](Object&, Object& b, Object&, Recorder&) { b.SetActive(false); },
                   {"b.OnDisable", "a.Update", "a.LateUpdate"}},
    TreeChangeCase{"MovedUnderAnInactiveParent", false, [](Object&, Object& b, Object& off, Recorder&) { b.SetParent(&off); },
                   {"b.OnDisable", "a.Update", "a.LateUpdate"}},
    TreeChangeCase{"ComponentDestroyedBetweenFrames", false,
                   [](Object&, Object&, Object&, Recorder& rb) { engine::Component::DestroyImmediate(&rb); },
                   {"b.OnDisable", "b.OnDestroy", "a.Update", "a.LateUpdate"}},
    TreeChangeCase{"ReorderedBetweenFrames", false, [](Object&, Object& b, Object&, Recorder&) { b.transform().SetAsFirstSibling(); },
                   {"b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}},
    TreeChangeCase{"ComponentAddedBetweenFrames", false,
                   [](Object& a, Object&, Object&, Recorder&) { a.AddComponent<Recorder>("c"); },
                   {"c.Awake", "c.OnEnable", "c.Start", "a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate",
                    "b.LateUpdate"}},
    TreeChangeCase{"DeactivatedDuringUpdate", true, [](Object&, Object& b, Object&, Recorder&) { b.SetActive(false); },
                   {"a.Update", "b.OnDisable", "a.LateUpdate"}},
    TreeChangeCase{"DisabledDuringUpdate", true, [](Object&, Object&, Object&, Recorder& rb) { rb.SetEnabled(false); },
                   {"a.Update", "b.OnDisable", "a.LateUpdate"}},
    TreeChangeCase{"DestroyedAtOnceDuringUpdate", true, [](Object&, Object& b, Object&, Recorder&) { Object::DestroyImmediate(&b); },
                   {"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    Object::Create("o")->AddComponent<Recorder>("a");
    Object* off = Object::Create("off");
    off->SetActive(false);
    off->AddComponent<Recorder>("b");
    g_Calls.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // b was added to an inactive object and has never woken, so neither call reaches it.
    EXPECT_EQ(g_Calls, (Calls{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, FindByTagAndTypeSeeActiveObjectsOnly) {
    Object* a = Object::Create("a");
    a->SetTag("Prince");
    a->AddComponent<Recorder>("a");
    Object* b = Object::Create("b");
    b->SetTag("Prince");
    b->AddComponent<Recorder>("b");
    // b wakes first and is then switched off, so being found depends on the present state, not on
    // ever having been active.
    b->SetActive(false);
    EXPECT_EQ(engine.scenes().FindWithTag("Prince"), a);
    EXPECT_EQ(engine.scenes().FindGameObjectsWithTag("Prince").size(), 1u);
    EXPECT_EQ(engine.scenes().FindObjectsOfType<Recorder>().size(), 1u);
    // The search includes the object itself, not just its children.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), a->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, InstantiatedComponentsAreFreshCopies) {
    Object* t = Object::Create("t");
    auto* r = t->AddComponent<Recorder>("t");
    // Changed after t woke under its old id, so the copy can only get this value from the live
    // component.
    r->id = "copy";
    g_Calls.clear();
    Object* c = Object::Instantiate(*t);
    // The new id already shows in Awake, so the fields are copied before the copy wakes.
    EXPECT_EQ(g_Calls, (Calls{"copy.Awake", "copy.OnEnable"}));
    EXPECT_NE(c->GetComponent<Recorder>(), r);
    Frames(1);
    // No frame ran before the copy was made, so the template's Start was still pending as well;
    // both carry the id "copy", which gives 2.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "copy.Start"), 2);  // template and copy
}

}  // namespace
