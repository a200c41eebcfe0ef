/*
 * Drives an input field through typing, key presses, IME events and pointer presses, and checks
 * the stored text, the displayed text, the caret and the end-of-edit callback. Positions and
 * limits count characters, not bytes, which is why many cases use Chinese text at three UTF-8
 * bytes a character. Typing into the field focuses it and adds to what it holds; the edit then
 * lasts until Return, Escape or a press elsewhere. Tests that type more than once therefore depend
 * on how the previous edit ended.
 */
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTest.h"

namespace {

using Key = TextInputEvent::Key;

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Both texts are no raycast targets, so a press on them reaches the field's own Image.
        // "Elsewhere" spans 350 to 450 units below the centre, clear of the 80-unit-high field,
        // and gives a press somewhere to land outside it.
        LoadUi(R"({"name": "Name", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]}, {"type": "Image"},
            {"type": "InputField", "textComponent": "Canvas/Name/Text", "placeholder": "Canvas/Name/Hint"}], "children": [
            {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]},
             {"type": "Text", "fontSize": 32, "alignment": "MiddleLeft", "raycastTarget": false}]},
            {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Your name", "raycastTarget": false}]}]},
            {"name": "Elsewhere", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, -400]},
             {"type": "Image"}]})");
        Step();
        field_ = FindComponent<InputField>("Canvas/Name");
        // Collects the text reported at the end of each edit, in order.
        field_->onEndEdit.AddListener([this](std::string t) { ended_.push_back(t); });
    }
    // The main menu's rule: at most 20 bytes of UTF-8.
    static char32_t TwentyBytes(const std::string& text, int, char32_t c) {
        // A returned U'\0' refuses the character. The text is the one before insertion: six
        // Chinese characters take 18 bytes, and a seventh would make 21, so it is dropped whole
        // rather than cut.
        return text.size() + Utf8::Encode(c).size() > 20 ? U'\0' : c;
    }
    InputField* field_ = nullptr;
    std::vector<std::string> ended_;
};

TEST_F(InputFieldTest, TheValidatorSeesEveryCharacterAndCanRefuseIt) {
    struct Case {
        const char* name;
        std::string typed, kept;
    } cases[] = {
        {"21 Latin letters", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst"},
        {"7 Chinese characters", "一二三四五六七", "一二三四五六"},
        {"mixed", "Ace车手王者荣耀", "Ace车手王者荣"},
    };
    field_->onValidateInput = &TwentyBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field_->SetText("");
        EXPECT_TRUE(UiDriver::Type("Canvas/Name", c.typed));
        EXPECT_EQ(field_->text(), c.kept);
        EXPECT_EQ(UiDriver::ReadText("Canvas/Name/Text"), c.kept);
        // Ends the edit so that the next case starts with an unfocused field.
        UiDriver::Key(Key::Return);
    }
    // The validator gets the text before the insertion, the index and the character, and
    // may replace the character.
    std::vector<std::tuple<std::string, int, char32_t>> calls;
    field_->onValidateInput = [&](const std::string& t, int i, char32_t c) {
        calls.emplace_back(t, i, c);
        // Refuses x, turns a into A and passes everything else unchanged.
        return c == U'x' ? U'\0' : (c == U'a' ? U'A' : c);
    };
    field_->SetText("车手");
    UiDriver::Click("Canvas/Name");
    field_->SetCaretPosition(1);
    UiDriver::Key(Key::Right, false);
    field_->SetCaretPosition(1);
    // One commit of two characters makes two validator calls. Since x is refused, the second call
    // sees the same text and index; then A goes in at 1 and the caret moves to 2. Index 1 lies
    // after the first character, which is byte 3.
    field_->ProcessEvent(TextInputEvent::Commit("xa"));
    EXPECT_EQ(field_->text(), "车A手");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(std::string("车手"), 1, U'x'));
    EXPECT_EQ(calls[1], std::make_tuple(std::string("车手"), 1, U'a'));
    EXPECT_EQ(field_->caretPosition(), 2);
}

TEST_F(InputFieldTest, EditingEndsOnReturnOrAPressElsewhereAndEscapePutsTheTextBack) {
    UiDriver::Type("Canvas/Name", "Max");
    EXPECT_TRUE(field_->isFocused());
    EXPECT_FALSE(FindComponent<Text>("Canvas/Name/Hint")->enabled());
    UiDriver::Key(Key::Return);
    EXPECT_FALSE(field_->isFocused());
    UiDriver::Type("Canvas/Name", "ine");
    UiDriver::Click("Canvas/Elsewhere");
    EXPECT_FALSE(field_->isFocused());
    UiDriver::Type("Canvas/Name", " Power");
    UiDriver::Key(Key::Escape);
    // One entry for each finished edit. Escape also reports, but with the restored text: " Power"
    // never shows up.
    EXPECT_EQ(ended_, (std::vector<std::string>{"Max", "Maxine", "Maxine"}));
    EXPECT_EQ(field_->text(), "Maxine");
}

TEST_F(InputFieldTest, CaretAndSelectionEditByCharacterNotByte) {
    UiDriver::Type("Canvas/Name", "赛车手");
    EXPECT_EQ(field_->caretPosition(), 3);
    UiDriver::Key(Key::Left);
    // Left moved the caret from 3 to 2, so this removes the second character, all three bytes of
    // it.
    UiDriver::Key(Key::Backspace);
    EXPECT_EQ(field_->text(), "赛手");
    UiDriver::Key(Key::Home);
    // The true flag extends the selection: the anchor stays at 0 while the focus moves to 1.
    UiDriver::Key(Key::Right, true);
    EXPECT_EQ(field_->selectionAnchorPosition(), 0);
    EXPECT_EQ(field_->selectionFocusPosition(), 1);
    field_->ProcessEvent(TextInputEvent::Commit("车"));  // typing replaces the selection
    EXPECT_EQ(field_->text(), "车手");
    UiDriver::Key(Key::SelectAll);
    UiDriver::Key(Key::Delete);
    EXPECT_EQ(field_->text(), "");
    EXPECT_TRUE(FindComponent<Text>("Canvas/Name/Hint")->enabled());
    // The caret lands where the field is pressed: at the start when pressed at its left.
    field_->SetText("Racer");
    // Ends the edit first, so the press below meets an unfocused field.
    UiDriver::Key(Key::Return);
    Rect r = WorldRect("Canvas/Name/Text");
    UiDriver::PressAt({r.x + 1, r.center().y});
    UiDriver::ReleaseAt({r.x + 1, r.center().y});
    EXPECT_EQ(field_->caretPosition(), 0);
}

TEST_F(InputFieldTest, ImeCompositionShowsAtTheCaretUntilCommitted) {
    UiDriver::Type("Canvas/Name", "AB");
    UiDriver::Key(Key::Left);
    // The caret stands between A and B, so the composition is shown there, while text() leaves it
    // out until the commit.
    field_->ProcessEvent(TextInputEvent::Composition("sai", 3));
    EXPECT_EQ(field_->text(), "AB");
    EXPECT_EQ(UiDriver::ReadText("Canvas/Name/Text"), "AsaiB");
    UiDriver::Key(Key::Backspace);  // the IME's own editing: the field keeps its text
    EXPECT_EQ(field_->text(), "AB");
    // The composition is cleared before the commit, so only the committed character remains,
    // inserted at index 1.
    field_->ProcessEvent(TextInputEvent::Composition("", 0));
    field_->ProcessEvent(TextInputEvent::Commit("赛"));
    EXPECT_EQ(field_->text(), "A赛B");
    EXPECT_EQ(UiDriver::ReadText("Canvas/Name/Text"), "A赛B");
    EXPECT_EQ(field_->caretPosition(), 2);
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    // Four of these characters take 12 bytes; a limit counted in bytes would have stopped after
    // the first.
    field_->characterLimit = 4;
    UiDriver::Type("Canvas/Name", "超级赛车手");
    EXPECT_EQ(field_->text(), "超级赛车");
}

}  // namespace
