/*
 * Keeps the focus in one static reference that the fields share, so taking it for one field first
 * ends the edit in another. A press on the field sets a flag, the click takes the focus, and
 * Update then applies typed text and after it the edit keys to the focused field's string. Refresh
 * carries the result to the text and placeholder components. Limits and deletions work in UTF-8
 * code points, found by their lead bytes.
 */
#include "engine/ui/InputField.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}
// Bytes of the form 10xxxxxx carry on a code point; any other byte starts one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

void Utf8PopBack(std::string& text) {
    while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (!text.empty()) text.pop_back();
}

std::string Utf8Prefix(const std::string& text, std::size_t codePoints) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            // Cuts just before the lead byte of the first code point beyond the limit. For "aéb"
            // and 2, that is byte 3, which keeps both bytes of é.
            if (n == codePoints) return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

InputField* InputField::Focused() { return FocusedRef().get(); }

bool InputField::isFocused() const { return Focused() == this; }

void InputField::SetText(const std::string& text) {
    m_Text = characterLimit > 0 ? Utf8Prefix(text, static_cast<std::size_t>(characterLimit)) : text;
    Refresh();
}

void InputField::Activate() {
    if (isFocused()) return;
    // Must come before this field asks for text entry, because the other field's Deactivate
    // switches it off.
    if (InputField* other = Focused()) other->Deactivate();
    FocusedRef() = Ref<InputField>(this);
    m_Blink = 0.0f;
    if (Engine::HasCurrent()) Engine::Current().input().SetTextEntryWanted(true);
    Refresh();
}

void InputField::Deactivate() {
    if (!isFocused()) return;
    // Cleared before Refresh and onEndEdit, so the caret is gone and listeners already see the
    // field unfocused.
    FocusedRef().reset();
    if (Engine::HasCurrent()) Engine::Current().input().SetTextEntryWanted(false);
    Refresh();
    onEndEdit.Invoke();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    m_PressedHere = true;
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Activate();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    Deactivate();
}

void InputField::Update() {
    // Read and cleared even without focus, so a press counts for one Update only and can't excuse
    // a later press elsewhere.
    const bool pressedHere = std::exchange(m_PressedHere, false);
    if (!isFocused()) return;
    const Input& in = Engine::Current().input();
    if (in.GetPointerDown() && !pressedHere) {   // a press anywhere else ends the editing
        Deactivate();
        return;
    }
    bool changed = false;
    std::string typed;
    for (char c : in.typedText())   // control characters are no text
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;
    if (!typed.empty()) {
        m_Text += typed;
        if (characterLimit > 0) m_Text = Utf8Prefix(m_Text, static_cast<std::size_t>(characterLimit));
        changed = true;
    }
    for (EditKey key : in.editKeys()) {
        if (key == EditKey::Backspace) {
            if (!m_Text.empty()) Utf8PopBack(m_Text), changed = true;
        } else {
            // Listeners get the final text before onEndEdit; the return skips any keys left in the
            // list.
            if (changed) onValueChanged.Invoke();
            Deactivate();
            return;
        }
    }
    m_Blink += Engine::Current().time().unscaledDeltaTime;
    if (changed) {
        m_Blink = 0.0f;
        onValueChanged.Invoke();
    }
    Refresh();
}

std::string InputField::DisplayedText() const {
    std::string shown;
    if (password)
        for (std::size_t i = 0, n = Utf8Length(m_Text); i < n; ++i) shown += kMaskCharacter;
    else
        shown = m_Text;
    // The caret shows in even periods: on from 0 to 0.53 seconds, off until 1.06. Edits reset
    // m_Blink, which keeps it visible while typing.
    const bool caretOn = isFocused() && static_cast<int>(m_Blink / kCaretBlinkSeconds) % 2 == 0;
    if (caretOn) shown += "|";
    return shown;
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(DisplayedText());
    if (Text* p = placeholder.get()) p->gameObject().SetActive(m_Text.empty() && !isFocused());
}

void InputField::LoadFields(const SceneReader& reader) {
    LoadSelectableFields(reader, "onEndEdit");
    ReadComponentField(reader, "textComponent", textComponent);
    ReadComponentField(reader, "placeholder", placeholder);
    password = reader.Bool("password", false);
    characterLimit = reader.Int("characterLimit", 0);
}

SHARDLANDS_REGISTER_COMPONENT(InputField)

}  // namespace engine
