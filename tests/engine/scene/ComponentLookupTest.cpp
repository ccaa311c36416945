// Finding components by type: the answer is the one dynamic_cast gives, for the exact type, a base,
// an interface that sits elsewhere in the object, and a type the component is not, on the first
// ask and on every later one (the answers are kept per type).
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Widget : engine::Component {
    SHARDLANDS_COMPONENT(Widget)
public:
    int size = 1;
};
// The interface comes first, so the component part does not start where the object does.
struct Knob : Clickable, Widget {
    SHARDLANDS_COMPONENT(Knob)
};
struct Label : Widget {
    SHARDLANDS_COMPONENT(Label)
};
struct Plain : engine::Component {
    SHARDLANDS_COMPONENT(Plain)
};

class ComponentLookupTest : public EngineFixture {};

TEST_F(ComponentLookupTest, FindsWhatADynamicCastFindsOnEveryAsk) {
    engine::Object* o = engine::Object::Create("Panel");
    Plain* plain = o->AddComponent<Plain>();
    Knob* knob = o->AddComponent<Knob>();
    Label* label = o->AddComponent<Label>();
    engine::Object* other = engine::Object::Create("Other");
    Knob* otherKnob = other->AddComponent<Knob>();
    ASSERT_NE(static_cast<void*>(static_cast<Clickable*>(knob)), static_cast<void*>(static_cast<engine::Component*>(knob)));
    for (int ask = 0; ask < 3; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(o->GetComponent<Plain>(), plain);
        EXPECT_EQ(o->GetComponent<Knob>(), knob);
        EXPECT_EQ(o->GetComponent<Widget>(), static_cast<Widget*>(knob));  // the first one that is a Widget
        EXPECT_EQ(o->GetComponent<Clickable>(), static_cast<Clickable*>(knob));
        EXPECT_EQ(o->GetComponent<Label>(), label);
        EXPECT_EQ(other->GetComponent<Clickable>(), static_cast<Clickable*>(otherKnob));  // its own, not the first one's
        EXPECT_EQ(other->GetComponent<Label>(), nullptr);
        EXPECT_EQ(other->GetComponent<Plain>(), nullptr);
        const std::vector<Widget*> widgets = o->GetComponents<Widget>();
        ASSERT_EQ(widgets.size(), 2u);
        EXPECT_EQ(widgets[0], static_cast<Widget*>(knob));
        EXPECT_EQ(widgets[1], static_cast<Widget*>(label));
    }
    o->GetComponent<Clickable>()->clicks = 3;
    EXPECT_EQ(knob->clicks, 3);
    // A component being destroyed is no longer found.
    engine::Component::DestroyImmediate(knob);
    EXPECT_EQ(o->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(o->GetComponent<Widget>(), static_cast<Widget*>(label));
}

}  // namespace
