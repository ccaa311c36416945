/*
 * Drives two text fields through simulated taps, typed text and edit keys, then checks the stored
 * text, the shown text and the focus. A tap gives a field the focus, and typing reaches only the
 * focused one. The stored text and the shown text differ: the shown one may carry a caret or
 * password dots. The focus is found through a static call and so is shared by all fields, which is
 * why TearDown has to release it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"

namespace {

class InputFieldTest : public UIFixture {
protected:
    engine::InputField* field = nullptr;
    engine::InputField* other = nullptr;
    int ends = 0;
    static constexpr glm::vec2 kField{540, 1160};   // the first field's centre (screen points, y up)
    static constexpr glm::vec2 kOther{540, 760};

    // Builds a field with its text and placeholder as child objects. Layout runs before returning
    // so that the box has its place on screen when a test taps it.
    engine::InputField* MakeField(const std::string& name, glm::vec2 position) {
        engine::RectTransform* box = Box(name, nullptr, {800, 110}, position);
        auto* f = box->gameObject().AddComponent<engine::InputField>();
        f->textComponent = engine::Object::Create("Text", &box->gameObject())->AddComponent<engine::Text>();
        f->placeholder = engine::Object::Create("Placeholder", &box->gameObject())->AddComponent<engine::Text>();
        Layout();
        return f;
    }
    void SetUp() override {
        UIFixture::SetUp();
        field = MakeField("Field", {0, 200});
        other = MakeField("Other", {0, -200});
        // Only the first field reports to `ends`; the second serves as another place for the focus
        // to go.
        field->onEndEdit.AddListener([this] { ++ends; });
        Idle();
    }
    void TearDown() override {
        // The focus is not held by the fixture, so it is released while the field still exists,
        // before the base class tears down.
        if (auto* f = engine::InputField::Focused()) f->Deactivate();
        UIFixture::TearDown();
    }
    // Plays one whole frame: the text is queued after BeginFrame and handled in the Step that
    // follows.
    void Type(const std::string& text) {
        engine.input().BeginFrame();
        engine.input().TypeText(text);
        engine.Step(kStep);
    }
    // All the presses fall in the same frame, so the field must handle several key events in one
    // step.
    void Press(engine::EditKey key, int times = 1) {
        engine.input().BeginFrame();
        for (int i = 0; i < times; ++i) engine.input().PressEditKey(key);
        engine.Step(kStep);
    }
};

TEST_F(InputFieldTest, ATapFocusesTheFieldAndAsksForTextEntry) {
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(field->placeholder->gameObject().activeSelf());
    Tap(kField);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(engine.input().textEntryWanted());
    EXPECT_FALSE(field->placeholder->gameObject().activeSelf());
    Type("ab");
    Type(" c");
    EXPECT_EQ(field->text(), "ab c");
    EXPECT_EQ(field->textComponent->text(), "ab c|");   // the caret right after the typed text
}

TEST_F(InputFieldTest, TypedTextIsIgnoredWithoutTheFocus) {
    Type("lost");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(other->text(), "");
}

TEST_F(InputFieldTest, BackspaceTakesBackWholeCharacters) {
    Tap(kField);
    // Backspace must count characters and not UTF-8 bytes. ü and ß take two bytes, 語 three and the
    // emoji four, yet one press removes one of them. "Grüße" with two presses loses e and ß and
    // leaves "Grü". Surplus presses on an emptied field do nothing.
    const struct {
        std::string typed;
        int backspaces;
        std::string left;
    } cases[] = {{"abc", 1, "ab"}, {"Grüße", 2, "Grü"}, {"日本語", 1, "日本"}, {"a🙂", 1, "a"}, {"x", 5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptying the text keeps the focus, so the loop needs no new tap.
        field->SetText("");
        Type(c.typed);
        Press(engine::EditKey::Backspace, c.backspaces);
        EXPECT_EQ(field->text(), c.left);
    }
}

TEST_F(InputFieldTest, APasswordShowsOneDotPerCharacter) {
    field->password = true;
    Tap(kField);
    Type("pä55");
    EXPECT_EQ(field->text(), "pä55");
    // "pä55" is five bytes but four characters, so four dots are shown before the caret.
    EXPECT_EQ(field->textComponent->text(), "••••|");
    EXPECT_EQ(field->textComponent->text().find("p"), std::string::npos);
}

TEST_F(InputFieldTest, TheCaretBlinks) {
    Tap(kField);
    Type("a");
    std::vector<std::string> shown;
    // Both states have to turn up within 70 frames; the exact blink rate is left open.
    for (int i = 0; i < 70; ++i) {
        Idle();
        shown.push_back(field->textComponent->text());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "a"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "a|"), shown.end());
}

TEST_F(InputFieldTest, EditingEndsOnEnterTabOrAPressElsewhereAndTellsOnce) {
    const struct {
        const char* how;
        std::function<void()> end;
    } cases[] = {{"enter", [this] { Press(engine::EditKey::Enter); }},
                 {"tab", [this] { Press(engine::EditKey::Tab); }},
                 {"press elsewhere", [this] { Tap({100, 100}); }},
                 {"another field", [this] { Tap(kOther); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The same field is edited again in each round, so the count restarts. Its text isn't
        // cleared and gains an x per round, which is why the shown text is compared with text()
        // and not with a literal.
        ends = 0;
        Tap(kField);
        ASSERT_TRUE(field->isFocused());
        Type("x");
        c.end();
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(field->textComponent->text(), field->text());   // no caret left behind
        // In the last case the second field has taken the focus, and text entry stays wanted until
        // that one is deactivated as well.
        if (auto* f = engine::InputField::Focused()) f->Deactivate();
        EXPECT_FALSE(engine.input().textEntryWanted());
    }
}

TEST_F(InputFieldTest, ControlCharactersAndTextBeyondTheLimitAreDropped) {
    field->characterLimit = 5;
    Tap(kField);
    Type("a\tb\nc");
    EXPECT_EQ(field->text(), "abc");
    Type("déjà");
    // Three characters were there and the limit is 5, so only d and é fit. The limit counts
    // characters, as é alone is two bytes. SetText is cut in the same way.
    EXPECT_EQ(field->text(), "abcdé");
    field->SetText("123456789");
    EXPECT_EQ(field->text(), "12345");
}

TEST_F(InputFieldTest, ADisabledFieldGivesUpTheFocus) {
    Tap(kField);
    field->gameObject().SetActive(false);
    EXPECT_EQ(engine::InputField::Focused(), nullptr);
    // Losing the focus by deactivation also counts as the end of editing and is told once.
    EXPECT_EQ(ends, 1);
}

}  // namespace
