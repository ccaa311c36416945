#pragma once
// A one-line text field: a tap gives it the focus (and asks the platform for text entry); while it
// has the focus the typed text is added at the end, Backspace takes back the last character (a
// whole UTF-8 code point), Enter or Tab or a press anywhere else ends the editing and reports it
// (onEndEdit). It shows its text in `textComponent` with a blinking caret while focused, or dots
// for a password, and the `placeholder` while it is empty. One field has the focus at a time.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    SHARDLANDS_COMPONENT(InputField)
public:
    static constexpr float kCaretBlinkSeconds = 0.53f;
    static constexpr const char* kMaskCharacter = "\u2022";   // a bullet per character of a password

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    bool password = false;
    int characterLimit = 0;        // code points; 0 for no limit
    UIEvent<> onEndEdit;           // the editing ended (Enter, Tab, a press elsewhere, or in code)
    UIEvent<> onValueChanged;

    const std::string& text() const { return m_Text; }
    void SetText(const std::string& text);        // without the events; cut to the limit
    bool isFocused() const;
    void Activate();                              // takes the focus (from any other field)
    void Deactivate();                            // gives it up; onEndEdit when it had it
    static InputField* Focused();

    std::string DisplayedText() const;            // what textComponent shows now, caret included

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void LoadFields(const SceneReader& reader) override;   // "textComponent", "placeholder", "password", "characterLimit"

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string m_Text;
    float m_Blink = 0.0f;
    bool m_PressedHere = false;    // this frame's press landed on the field
    void Refresh();
};

std::size_t Utf8Length(const std::string& text);     // code points
void Utf8PopBack(std::string& text);                   // removes the last code point
std::string Utf8Prefix(const std::string& text, std::size_t codePoints);

}  // namespace engine
