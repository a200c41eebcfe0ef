/*
 * Keeps one line of UTF-8 text with a caret and selection, and edits it while the field is
 * focused. ActivateInputField must come first, because ProcessEvent drops events without focus;
 * DeactivateInputField closes the edit and reports the text. Events change text_, anchor_, focus_
 * and composition_, then UpdateDisplay copies the result to the Text component and hands caret,
 * selection and underline quads to a child InputCaret. Positions are code point indices and must
 * go through Utf8::ByteOffset before they touch the string.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputCaret.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInputBackend.h"
#include "platform/ui/UiHash.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/Utf8.h"

REGISTER_COMPONENT(InputField, "InputField") {
    r.Inherit<Selectable>()
        .Field("text", &InputField::text_)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

namespace {
// Counts code points, not bytes: "é" gives 1 although it takes two bytes. Returned as int to
// compare directly with anchor_ and focus_.
int Length(const std::string& s) { return static_cast<int>(Utf8::CodePointCount(s)); }
}  // namespace

// Cuts at a code point boundary, so no character is split: with a limit of 3, "héllo" keeps 4
// bytes, "hél". onValidateInput is not consulted here.
void InputField::SetTextWithoutNotify(std::string value) {
    if (characterLimit > 0 && Length(value) > characterLimit)
        value.resize(Utf8::ByteOffset(value, static_cast<size_t>(characterLimit)));
    text_ = std::move(value);
    int n = Length(text_);
    // Shorter text can leave the old ends past its length; a caret at 5 moves to 3 when three
    // characters remain.
    anchor_ = std::min(anchor_, n);
    focus_ = std::min(focus_, n);
    UpdateDisplay();
}

void InputField::SetText(std::string value) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(value));
    // Compares the stored text, not the argument, so a value that differs just in the part cut by
    // the limit fires no event.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int index) { SetSelection(index, index); }

void InputField::SetSelection(int anchor, int focus) {
    int n = Length(text_);
    anchor_ = std::clamp(anchor, 0, n);
    focus_ = std::clamp(focus, 0, n);
    blinkStart_ = Time::unscaledTime();
    UpdateDisplay();
}

void InputField::ActivateInputField() {
    // Returning when already focused also protects original_, which must stay the text from the
    // start of the edit for Escape to restore.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
    composition_.clear();
    // A press has already put the caret where it landed; any other activation starts at the end of
    // the text.
    if (!clickPlaced_) anchor_ = focus_ = Length(text_);
    clickPlaced_ = false;
    blinkStart_ = Time::unscaledTime();
    if (UiModule* ui = UiModule::Current())
        if (TextInputBackend* in = ui->textInput()) {
            Text* t = textComponent.get();
            RectTransform* rt = t ? t->rectTransform() : GetComponent<RectTransform>();
            in->Start(rt ? rt->worldRect() : Rect{});
        }
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the backend stops and listeners run, so a nested call returns at the check
    // above and onEndEdit does not fire twice for one edit.
    focused_ = false;
    composition_.clear();
    if (UiModule* ui = UiModule::Current())
        if (TextInputBackend* in = ui->textInput()) in->Stop();
    UpdateDisplay();
    onEndEdit.Invoke(text_);
}

void InputField::Changed() {
    blinkStart_ = Time::unscaledTime();
    UpdateDisplay();
    onValueChanged.Invoke(text_);
}

// Needs 0 <= from <= to <= length in code points. Both byte offsets are taken before the erase,
// and the caret collapses to the start of the gap.
void InputField::EraseRange(int from, int to) {
    size_t a = Utf8::ByteOffset(text_, static_cast<size_t>(from)), b = Utf8::ByteOffset(text_, static_cast<size_t>(to));
    text_.erase(a, b - a);
    anchor_ = focus_ = from;
}

// The result tells Backspace and Delete whether a selection was removed; if not, they erase a
// neighbouring character instead.
bool InputField::DeleteSelection() {
    if (anchor_ == focus_) return false;
    EraseRange(std::min(anchor_, focus_), std::max(anchor_, focus_));
    return true;
}

// Puts one character in place of the selection and returns whether the text changed. The selection
// is cut from a copy first, so a refused character leaves both text and selection as they were.
bool InputField::Insert(char32_t c) {
    if (c < 0x20 || c == 0x7F) return false;  // a one-line field takes no control characters
    // Selected characters are about to be replaced and do not count: with a limit of 5, "hello"
    // with two selected gives 5 - 2 = 3 and accepts, but with none selected it refuses.
    if (characterLimit > 0 && Length(text_) - std::abs(anchor_ - focus_) >= characterLimit) return false;
    bool erased = false;
    int at = std::min(anchor_, focus_);
    std::string base = text_;
    if (anchor_ != focus_) {
        size_t a = Utf8::ByteOffset(base, static_cast<size_t>(at));
        size_t b = Utf8::ByteOffset(base, static_cast<size_t>(std::max(anchor_, focus_)));
        base.erase(a, b - a);
        erased = true;
    }
    // The validator sees the text with the selection already gone, which is the text that index
    // "at" refers to.
    char32_t accepted = onValidateInput ? onValidateInput(base, at, c) : c;
    if (accepted == 0) return false;
    if (erased) text_ = base;
    text_.insert(Utf8::ByteOffset(text_, static_cast<size_t>(at)), Utf8::Encode(accepted));
    anchor_ = focus_ = at + 1;
    return true;
}

void InputField::ProcessEvent(const TextInputEvent& e) {
    if (!focused_) return;
    using K = TextInputEvent::Key;
    int n = Length(text_);
    bool changed = false;
    switch (e.kind) {
        case TextInputEvent::Kind::Commit: {
            composition_.clear();
            if (readOnly) break;
            // Insert stands before the || so that it runs for every character; the other way
            // round, the first success would skip the rest.
            for (char32_t c : Utf8::Decode(e.text)) changed = Insert(c) || changed;
            break;
        }
        case TextInputEvent::Kind::Composition:
            if (readOnly) break;
            // Composing replaces the selection as typing does, but an empty composition leaves it
            // alone.
            if (!e.text.empty() && anchor_ != focus_) changed = DeleteSelection();
            composition_ = e.text;
            compositionCursor_ = std::clamp(e.cursor, 0, Length(composition_));
            break;
        case TextInputEvent::Kind::Key:
            if (!composition_.empty() && e.key != K::Escape) break;  // the IME edits its own text
            switch (e.key) {
                case K::Backspace:
                    if (readOnly) break;
                    // The assignment inside the condition is intended. With no selection, a caret
                    // at 3 erases the range 2 to 3; at 0 nothing happens.
                    if (!(changed = DeleteSelection()) && focus_ > 0) EraseRange(focus_ - 1, focus_), changed = true;
                    break;
                case K::Delete:
                    if (readOnly) break;
                    // Erases the character after the caret, which stays in place because
                    // EraseRange leaves it at the start of the range.
                    if (!(changed = DeleteSelection()) && focus_ < n) EraseRange(focus_, focus_ + 1), changed = true;
                    break;
                case K::Left:
                case K::Right:
                case K::Home:
                case K::End: {
                    int to = e.key == K::Home ? 0 : e.key == K::End ? n : focus_ + (e.key == K::Left ? -1 : 1);
                    // Without shift an arrow first collapses a selection to its side.
                    if (!e.shift && anchor_ != focus_ && (e.key == K::Left || e.key == K::Right))
                        to = e.key == K::Left ? std::min(anchor_, focus_) : std::max(anchor_, focus_);
                    // Keeps Left at the start and Right at the end from leaving the text.
                    to = std::clamp(to, 0, n);
                    focus_ = to;
                    // With shift the anchor stays behind, so the selection grows or shrinks from
                    // it.
                    if (!e.shift) anchor_ = to;
                    break;
                }
                case K::SelectAll:
                    anchor_ = 0, focus_ = n;
                    break;
                case K::Copy:
                case K::Cut: {
                    if (anchor_ == focus_) break;
                    int a = std::min(anchor_, focus_), b = std::max(anchor_, focus_);
                    size_t ba = Utf8::ByteOffset(text_, static_cast<size_t>(a)), bb = Utf8::ByteOffset(text_, static_cast<size_t>(b));
                    if (UiModule* ui = UiModule::Current())
                        if (TextInputBackend* in = ui->textInput()) in->SetClipboard(text_.substr(ba, bb - ba));
                    // A read-only field still copies on Cut but keeps its text.
                    if (e.key == K::Cut && !readOnly) changed = DeleteSelection();
                    break;
                }
                case K::Paste:
                    if (readOnly) break;
                    // Pasted text goes through Insert one character at a time, so the limit and
                    // the validator apply and line breaks are dropped: "a\nb" pastes as "ab".
                    if (UiModule* ui = UiModule::Current())
                        if (TextInputBackend* in = ui->textInput())
                            for (char32_t c : Utf8::Decode(in->GetClipboard())) changed = Insert(c) || changed;
                    break;
                case K::Return:
                    DeactivateInputField();
                    return;
                case K::Escape:
                    composition_.clear();
                    // The text is restored before the edit ends, so onEndEdit receives the
                    // original text, after onValueChanged has reported the return to it.
                    if (text_ != original_) text_ = original_, changed = true;
                    anchor_ = focus_ = Length(text_);
                    if (changed) onValueChanged.Invoke(text_);
                    DeactivateInputField();
                    return;
                case K::None: break;
            }
            break;
    }
    blinkStart_ = Time::unscaledTime();
    // Fires at most one change event for the whole input event, even when a paste inserted many
    // characters.
    if (changed) Changed();
    else UpdateDisplay();
}

// Finds the code point index under a screen point, or the end of the text when there is no usable
// rectangle.
int InputField::IndexAtScreen(Vector2 screen) const {
    Text* t = textComponent.get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt) return Length(text_);
    Rect wr = rt->worldRect(), lr = rt->rect();
    if (wr.width <= 0 || wr.height <= 0) return Length(text_);
    // Carries the point over as a fraction of the world rectangle: x 150 in one from 100 with
    // width 200 is a quarter, which in a local range of -50 to 50 gives -25.
    Vector2 local{lr.xMin() + (screen.x - wr.xMin()) / wr.width * lr.width, lr.yMin() + (screen.y - wr.yMin()) / wr.height * lr.height};
    // The displayed text can be longer than text_ while a composition is shown, hence the clamp.
    return std::clamp(t->IndexAt(local), 0, Length(text_));
}

void InputField::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    if (textComponent && !text_.empty()) {
        // The caret goes where the field was pressed.
        int at = IndexAtScreen(e.position);
        anchor_ = focus_ = at;
        // Must be set before the calls below, so that activation keeps this caret instead of
        // moving it to the end.
        clickPlaced_ = true;
    }
    Selectable::OnPointerDown(e);
    if (!focused_) ActivateInputField();
    // Activation does not clear the flag when the field was already focused; left set, it would
    // affect the next activation.
    clickPlaced_ = false;
    UpdateDisplay();
}

void InputField::OnDrag(PointerEventData& e) {
    if (!focused_) return;
    // Moves one end; the anchor stays where the press put it, which makes the selection.
    focus_ = IndexAtScreen(e.position);
    UpdateDisplay();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::Start() {
    // A field without its own text adopts what its Text component shows; no change event is fired.
    if (text_.empty())
        if (Text* t = textComponent.get()) text_ = t->text;
    UpdateDisplay();
}

void InputField::LateUpdate() {
    if (focused_) UpdateDisplay();  // the caret blinks
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// Returns the cached caret, else one found under the text, else a new one. It is a stretched child
// with the text's pivot, so positions from Text::CaretAt fit its local space.
InputCaret* InputField::Caret() {
    if (InputCaret* c = caret_.get()) return c;
    Text* t = textComponent.get();
    if (!t) return nullptr;
    if (Transform* existing = t->transform()->Find("Caret"))
        if (auto* c = existing->gameObject()->GetComponent<InputCaret>()) return (caret_ = c).get();
    GameObject* go = GameObject::Create("Caret", t->transform());
    auto* rt = go->AddComponent<RectTransform>();
    if (RectTransform* trt = t->rectTransform()) rt->SetPivot(trt->pivot());
    rt->Stretch();
    caret_ = go->AddComponent<InputCaret>();
    return caret_.get();
}

void InputField::UpdateDisplay() {
    Text* t = textComponent.get();
    if (!t) return;
    int caretAt = std::clamp(focus_, 0, Length(text_));
    std::string shown = text_;
    // The composition goes into the displayed copy; text_ stays untouched until a commit.
    if (focused_ && !composition_.empty()) shown.insert(Utf8::ByteOffset(shown, static_cast<size_t>(caretAt)), composition_);
    if (t->text != shown) t->text = shown;
    if (Graphic* p = placeholder.get()) p->SetEnabled(shown.empty());

    bool blinkOn = true;
    if (focused_ && caretBlinkRate > 0) {
        // The caret is lit in the first half of each cycle. At 0.85 blinks per second, 1 s gives
        // phase 0.85 (off) and 1.2 s gives 1.02, fraction 0.02 (on).
        double phase = (Time::unscaledTime() - blinkStart_) * caretBlinkRate;
        blinkOn = phase - std::floor(phase) < 0.5;
    }
    // LateUpdate comes here while focused, so the hash lets calls with nothing new skip rebuilding
    // the quads.
    UiHash h;
    h.Add(shown).Add(focused_).Add(blinkOn).Add(anchor_).Add(focus_).Add(composition_).Add(compositionCursor_);
    h.Add(t->rectTransform() ? t->rectTransform()->rect() : Rect{}).Add(t->canvasScale());
    // A field not yet focused creates no caret object; once one exists, losing focus goes on to
    // send it an empty list.
    if (!focused_ && !caret_) return;
    InputCaret* c = Caret();
    if (!c || h.value() == caretVersion_) return;
    caretVersion_ = h.value();
    std::vector<UiQuad> quads;
    if (focused_) {
        // Covers the characters from "from" up to but not including "to". A height of 0 means the
        // full line height; otherwise a strip that starts y above the line's lower edge.
        auto span = [&](int from, int to, float y, float height, Color col) {
            for (int i = from; i < to; ++i) {
                Text::Caret a = t->CaretAt(i), b = t->CaretAt(i + 1);
                // When the next caret position is on another line, its x is no use as a right
                // edge, so half the font size stands in for the width.
                float x1 = b.y == a.y ? b.x : a.x + t->fontSize * 0.5f;
                UiQuad q;
                q.x0 = a.x, q.x1 = x1;
                q.y0 = height > 0 ? a.y + y : a.y;
                q.y1 = height > 0 ? q.y0 + height : a.y + a.height;
                q.color = col;
                // Joins touching pieces of one row, so a run of characters on a line becomes one
                // quad.
                if (!quads.empty() && quads.back().y0 == q.y0 && std::fabs(quads.back().x1 - q.x0) < 0.01f) quads.back().x1 = q.x1;
                else quads.push_back(q);
            }
        };
        if (anchor_ != focus_) span(std::min(anchor_, focus_), std::max(anchor_, focus_), 0, 0, selectionColor);
        int comp = Length(composition_);
        if (comp > 0) span(caretAt, caretAt + comp, 1, 2, caretColor);
        if (blinkOn) {
            Text::Caret k = t->CaretAt(caretAt + compositionCursor_);
            UiQuad q;
            // Centred on the position: width 3 at x 40 covers 38.5 to 41.5.
            q.x0 = k.x - caretWidth * 0.5f, q.x1 = k.x + caretWidth * 0.5f;
            q.y0 = k.y, q.y1 = k.y + k.height;
            q.color = caretColor;
            quads.push_back(q);
        }
    }
    c->SetQuads(std::move(quads), caretVersion_);
}
