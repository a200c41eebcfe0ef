#pragma once
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextInputEvent.h"
#include "platform/ui/UiEvent.h"

class Graphic;
class InputCaret;
class Text;

// A one-line text field. Pressing it takes the focus and starts the window's text input
// (with IME composition for Chinese, shown underlined at the caret until committed); it
// edits with the usual keys (backspace, delete, arrows with shift to select, home, end,
// select all, copy, cut, paste). Return, or pressing elsewhere, ends the edit and fires
// onEndEdit; Escape puts the text back as it was and ends the edit too.
//
// Every character typed or pasted passes onValidateInput(current text, insertion index in
// code points, character) first; it returns the character to insert or U'\0' to refuse it.
class InputField : public Selectable, public IDragHandler {
public:
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    Ref<Text> textComponent;
    // Shown while the field is empty.
    Ref<Graphic> placeholder;
    // Most code points the field takes (0: no limit).
    int characterLimit = 0;
    bool readOnly = false;
    Color caretColor{0.15f, 0.15f, 0.15f, 1};
    float caretWidth = 3;            // reference units
    float caretBlinkRate = 0.85f;    // blinks per second (0: steady)
    Color selectionColor{0.66f, 0.81f, 1, 0.6f};
    Validator onValidateInput;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    // Caret and selection ends, in code points.
    int caretPosition() const { return focus_; }
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return focus_; }
    void SetCaretPosition(int index);
    void SetSelection(int anchor, int focus);
    const std::string& compositionString() const { return composition_; }

    void ActivateInputField();
    void DeactivateInputField();
    // Keyboard text while focused (the UI module feeds the window's; tests call it).
    void ProcessEvent(const TextInputEvent& e);

    bool takesFocus() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    LINERACER_REFLECTABLE(InputField)
    bool Insert(char32_t c);
    bool DeleteSelection();
    void EraseRange(int from, int to);
    void Changed();
    void UpdateDisplay();
    int IndexAtScreen(Vector2 screen) const;
    InputCaret* Caret();

    std::string text_;
    std::string original_;
    std::string composition_;
    int compositionCursor_ = 0;
    int anchor_ = 0, focus_ = 0;
    bool focused_ = false;
    bool clickPlaced_ = false;
    double blinkStart_ = 0;
    uint64_t caretVersion_ = 0;
    Ref<InputCaret> caret_;
};
