#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An exhaust trail: pointing back along -Z, short-lived, shrinking and fading.
        LoadSceneJson(R"({"objects": [{"name": "carweiqi", "position": [0, 1, 0], "rotation": [0, 180, 0],
            "components": [{"type": "ParticleSystem", "emission": {"rateOverTime": 0}, "startLifetime": 0.5,
                            "startSpeed": 4, "startSize": 0.4, "sizeOverLifetimeEnd": 0.5,
                            "startColor": "#FFFFFFFF", "colorOverLifetimeEnd": [1, 1, 1, 0], "shapeAngle": 10}]}]})");
        trail = Find("carweiqi")->GetComponent<ParticleSystem>();
        ASSERT_TRUE(trail);
    }
    ParticleSystem* trail = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, EmissionRateSetAtRunTimeDrivesTheLiveCount) {
    // The motion controller switches the trail between off, low and high.
    struct Case {
        float rate;
        int expected;  // live particles once the count has settled: rate x lifetime
    };
    const Case cases[] = {{20, 10}, {150, 75}, {0, 0}, {20, 10}};
    for (const Case& c : cases) {
        trail->emission.rateOverTime = c.rate;
        StepSeconds(1);
        EXPECT_NEAR(trail->particleCount(), c.expected, 2) << "rate " << c.rate;
    }
    EXPECT_EQ(AnimationSystem::Of(engine().scene()).particleSystems().size(), 1u);
}

TEST_F(ParticleSystemTest, ParticlesFlyOutBackwardsShrinkAndFade) {
    trail->emission.rateOverTime = 100;
    StepSeconds(0.3);
    ASSERT_GT(trail->particleCount(), 10);
    for (const Particle& p : trail->particles()) {
        float t = p.age / p.lifetime;
        EXPECT_LT(p.position.z, 1e-3f);                    // behind the emitter
        EXPECT_NEAR(p.position.z, -4 * p.age, 4 * p.age * 0.02f + 1e-3f);  // inside the 10 degree cone
        EXPECT_NEAR(p.size, 0.4f * (1 - 0.5f * t), 1e-4f);
        EXPECT_NEAR(p.color.a, 1 - t, 1e-4f);
    }
    // Moving the emitter leaves the particles already out where they are (world space).
    Vector3 before = trail->particles().front().position;
    Find("carweiqi")->transform()->Translate({5, 0, 0});
    trail->Simulate(0);
    EXPECT_EQ(trail->particles().front().position, before);
    // A stopped emitter lets its particles die out; a disabled one is no longer drawn.
    trail->Stop();
    StepSeconds(0.6);
    EXPECT_EQ(trail->particleCount(), 0);
    trail->SetEnabled(false);
    EXPECT_TRUE(AnimationSystem::Of(engine().scene()).particleSystems().empty());
}
