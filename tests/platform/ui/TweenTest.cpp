/*
 * Checks tweens of position, scale and colour by stepping the engine for some seconds and
 * comparing where the values are. Running tweens are counted in the scene's TweenWorld, which
 * shows whether finished, killed or orphaned ones are removed. Values midway are compared with a
 * tolerance, while end values must be exact.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "platform/ui/TweenWorld.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class TweenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadSceneJson(R"({"objects": [{"name": "Coins", "position": [10, 0, 0]}, {"name": "Other"}]})");
        coins_ = Find("Coins")->transform();
    }
    size_t Running() { return engine().scene().State<TweenWorld>().count(); }
    // Belongs to the loaded scene, so it must not be used once its object is destroyed.
    Transform* coins_ = nullptr;
};

TEST_F(TweenTest, TweensEndExactlyOnTheirTargets) {
    GameObject* img = GameObject::Create("Img");
    auto* g = img->AddComponent<Image>();
    int done = 0;
    Tween::Move(coins_, {100, 50, 0}, 0.4f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Tween::Scale(Find("Other")->transform(), 1.1f, 0.25f).SetEase(Ease::OutBack);
    Tween::Fade(g, 0.0f, 0.5f);
    StepSeconds(0.2);  // halfway through the move, linear
    // Half of the way from 10 to 100: 10 + 90 / 2 = 55.
    EXPECT_NEAR(coins_->position().x, 55, 2.5);
    // 0.6 s in all, past the longest tween of 0.5 s.
    StepSeconds(0.4);
    EXPECT_EQ(coins_->position(), (Vector3{100, 50, 0}));
    EXPECT_EQ(Find("Other")->transform()->localScale(), (Vector3{1.1f, 1.1f, 1.1f}));
    EXPECT_EQ(g->color.a, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, EaseCurvesRunFromZeroToOne) {
    // OutElastic must stay the last enumerator for the loop to reach every curve.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        EXPECT_EQ(EaseCurve::Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(EaseCurve::Evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_FLOAT_EQ(EaseCurve::Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_GT(EaseCurve::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(EaseCurve::Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(EaseCurve::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
}

TEST_F(TweenTest, LoopsRestartFromWhereTheTweenBegan) {
    // The shine: from its place to the end's x, three seconds, again and again.
    Tween::Move(coins_, {40, 0, 0}, 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    StepSeconds(1.5);
    // 1.5 of 3 seconds on the way from 10 to 40 is 25.
    EXPECT_NEAR(coins_->position().x, 25, 0.5);
    StepSeconds(3.0);
    EXPECT_NEAR(coins_->position().x, 25, 0.5) << "one loop later, the same place";
    // Twenty more loops: a count of -1 does not run out.
    StepSeconds(60);
    EXPECT_EQ(Running(), 1u);
    Tween::Kill(coins_);
    StepSeconds(0.1);
    EXPECT_EQ(Running(), 0u);

    // Yoyo goes back; a finite count ends where its last loop ends.
    coins_->SetPosition({0, 0, 0});
    Tween::Move(coins_, {10, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    StepSeconds(1.5);
    // Half a second into the way back from 10 to 0.
    EXPECT_NEAR(coins_->position().x, 5, 0.3);
    StepSeconds(1);
    EXPECT_EQ(coins_->position().x, 0);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, TweensDieWithTheirObjectAndWaitForTheirDelay) {
    int done = 0;
    Tween t = Tween::Move(coins_, {0, 100, 0}, 1).SetDelay(0.5f).OnComplete([&] { ++done; });
    StepSeconds(0.4);
    EXPECT_EQ(coins_->position(), (Vector3{10, 0, 0})) << "still waiting";
    Object::Destroy(coins_->gameObject());
    // Longer than the 0.1 s of delay and 1 s of movement that were left, so a surviving tween
    // would have completed.
    StepSeconds(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
