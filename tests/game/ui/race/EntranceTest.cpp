/*
 * Checks two small scale animations on scenes built from inline JSON: a card that grows and fades
 * in when its panel opens, and a number that jumps when its text changes. The tests step the
 * engine's time and read the scale, and for the card the alpha, at chosen moments. Both animations
 * must end at exactly the object's own size, also after being cut short or run again.
 */
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

// The entrance of a panel: a box at twice its size, inside a panel that opens and closes.
class PopInTest : public EngineTest {
protected:
    // The panel starts inactive, so the entrance begins only when a test opens it. With a delay of
    // 0.1 and a length of 0.2 it is over 0.3 seconds after opening.
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneJson(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}], "children": [
              {"name": "Card", "scale": [2, 2, 1], "components": [{"type": "RectTransform"},
                {"type": "PopIn", "fromScale": 0.5, "seconds": 0.2, "delay": 0.1}]}]}]}]})");
        Step();
    }
    float Scale() { return Find("Canvas/Panel/Card")->transform()->localScale().x; }
    float Alpha() { return FindComponent<CanvasGroup>("Canvas/Panel/Card")->alpha; }
    void Open(bool on) { Find("Canvas/Panel")->SetActive(on); }
};

// The card starts at 2 * 0.5 = 1. The checks fall at 0.08 s, inside the delay, at 0.20 s, halfway
// through the growth, and at 0.40 s, past the end at 0.3 s.
TEST_F(PopInTest, GrowsAndFadesInToItsOwnSizeAfterItsDelay) {
    Open(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "half its own size of 2";
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    StepSeconds(0.08);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "still waiting";
    StepSeconds(0.12);
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_GT(Alpha(), 0.0f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(PopInTest, HiddenMidwayItIsWholeAndPlaysAgainWhenShown) {
    Open(true);
    // 0.05 seconds into the growth, so the card is hidden at a size between 1 and 2.
    StepSeconds(0.15);
    Open(false);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Open(true);
    // Had the size at the moment of hiding been taken as the card's own, the second entrance would
    // start at half of that and end too small.
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "from its own size, not from where it was stopped";
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

// The countdown's number: each new text lands big and settles.
class TextPunchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneJson(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "3"},
              {"type": "TextPunch", "punch": 1.5, "seconds": 0.3}]}]}]})");
        Step();
    }
    float Scale() { return Find("Canvas/Count")->transform()->localScale().x; }
};

TEST_F(TextPunchTest, EachNewTextLandsBigAndSettles) {
    // Longer than the 0.3 second punch, so any jump for the first text is over before the size is
    // checked.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Step(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the same text does not jump again";
    FindComponent<Text>("Canvas/Count")->text = "2";
    Step();
    // One frame after the change the scale has only begun to fall from 1.5 towards 1.
    EXPECT_GT(Scale(), 1.3f);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Find("Canvas/Count")->SetActive(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
