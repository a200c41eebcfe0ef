// The obstacle kinds as the generator describes them against what the game plays: the
// animator must put the moving parts exactly where the window analysis sampled them, and
// the windows the analysis hands out must hold for opponents it did not try itself.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/game/tracks/TrackTestSupport.h"
#include "tools/trackgen/Difficulty.h"
#include "tools/trackgen/FairWindows.h"
#include "tools/trackgen/ObstacleKinds.h"
#include "tools/trackgen/ObstaclePlanner.h"
#include "tools/trackgen/TrackCommon.h"

namespace {

// The largest distance between the corners of two boxes, corner by corner in the same order.
float CornerGap(const Vector3& ca, const Quaternion& ra, const Vector3& ha, const Vector3& cb, const Quaternion& rb,
                const Vector3& hb) {
    float worst = 0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 s{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        const Vector3 a = ca + ra * Vector3::Scale(s, ha);
        const Vector3 b = cb + rb * Vector3::Scale(s, hb);
        worst = std::max(worst, Vector3::Distance(a, b));
    }
    return worst;
}

}  // namespace

class ObstacleKindsTest : public TrackTest {};

// Every kind, including the ones that slide up, turn about the vertical, roll, or switch
// their parts off: sampled through the cycle, the colliders the animator leaves in the
// scene are the parts the analysis posed, one for one.
TEST_F(ObstacleKindsTest, TheAnimatorPlaysThePosesTheWindowsWereWorkedOutFor) {
    std::vector<PartPose> expected;
    for (const ObstacleKind& kind : ObstacleKinds()) {
        GameObject* obstacle = LoadTrack(kind.TemplatePath());
        ASSERT_NE(obstacle, nullptr) << kind.name;
        Animator* animator = obstacle->transform()->Find("Anim")->gameObject()->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << kind.name;
        int absentSomewhere = 0;
        for (int k = 0; k < 97; ++k) {
            const float f = static_cast<float>(k) / 97.0f;
            animator->Play(animator->GetCurrentAnimatorStateInfo(0).name, 0, f);
            animator->Evaluate(0);
            const std::vector<WorldBox> played = ColliderBoxes(obstacle, "barrier");
            PoseAt(kind, f, expected);
            ASSERT_EQ(played.size(), expected.size()) << kind.name << " at " << f;
            size_t total = 0;
            for (const Pivot& p : kind.pivots) total += p.parts.size();
            if (played.size() < total) ++absentSomewhere;
            for (size_t i = 0; i < played.size(); ++i) {
                const float gap = CornerGap(played[i].center, played[i].rotation, played[i].half, expected[i].center,
                                            expected[i].rotation, expected[i].half);
                EXPECT_LT(gap, 0.01f) << kind.name << " part " << i << " at " << f;
            }
        }
        bool blinks = false;
        for (const Pivot& p : kind.pivots) blinks |= p.motion == Pivot::Motion::Blink;
        EXPECT_EQ(absentSomewhere > 0, blinks) << kind.name << ": parts switched off " << absentSomewhere << " times";
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The hardest setting the curve asks for (the last qualifier's opponents, the fastest
// playback): each kind still has fair windows on both opponents' lanes, each lane is
// blocked for part of the cycle, and the race scene's car body, arriving at full or half
// speed at phases and positions the analysis did not try, passes under the advice.
TEST_F(ObstacleKindsTest, OpponentsObeyingTheWindowsGetThroughEveryKind) {
    const RaceParams hardest = RaceParamsFor(238);
    const CarBox car;
    for (const ObstacleKind& kind : ObstacleKinds()) {
        const ObstaclePlan plan =
            PlanObstacle(kind, static_cast<float>(hardest.obstacleSpeed * 1.07), hardest.ai1, hardest.ai2, kLaneMiddle);
        ASSERT_TRUE(plan.ok) << kind.name;
        const struct {
            float x;
            const Windows& windows;
            const SpeedModel& model;
        } lanes[] = {{kLaneLeft, plan.lane1, hardest.ai1}, {kLaneRight, plan.lane2, hardest.ai2}};
        for (const auto& lane : lanes) {
            const ContactMap contact(kind, lane.x, car, plan.period);
            ASSERT_FALSE(contact.empty()) << kind.name << ": the parts never reach the lane at " << lane.x;
            EXPECT_LT(lane.windows.Coverage(), 0.9f) << kind.name << " lane " << lane.x;
            bool blocked = false;
            for (int k = 0; k < 200 && !blocked; ++k) blocked = !contact.ClearAt(k / 200.0f);
            EXPECT_TRUE(blocked) << kind.name << " lane " << lane.x;
            const FairWindowSolver solver(contact, plan.zone, plan.period, car);
            int failures = 0;
            std::string first;
            for (int k = 0; k < 331; ++k) {
                const float entry = (k + 0.77f) / 331.0f;
                for (float half : {car.bodyHalfLength})
                    for (float speed : {1.0f, 0.5f}) {
                        const auto outcome =
                            solver.ClosedLoop(lane.model, lane.windows, half, entry, speed * lane.model.maxSpeed, nullptr, k + 1000);
                        if (outcome == FairWindowSolver::Outcome::Passed) continue;
                        if (failures++ == 0)
                            first = "entry " + std::to_string(entry) + ", body " + std::to_string(half) + ", speed " +
                                    std::to_string(speed) + (outcome == FairWindowSolver::Outcome::Hit ? ": hit" : ": stuck");
                    }
            }
            // The analysis samples arrivals, so an odd one between its samples may still be
            // caught; windows that are wrong, or poses that differ, fail by the dozen.
            EXPECT_LE(failures, 6) << kind.name << " lane " << lane.x << ", first " << first;
        }
    }
}

// Arrivals shortly before a window closes are held late, and where such a car comes to rest
// changes quickly with the arrival phase: a narrow band of them used to slip between the
// analysis's evenly spread samples and into the doors. The setting is the one that showed
// it (a mid-game qualifier's opponents, sliding doors played slightly fast); every arrival
// in the last 0.6 s before each window closes, tried far closer together than the analysis
// does, must pass but for an odd one (the last left-lane analysis lets 3 of 4000 through;
// the even spread it replaced let 28).
TEST_F(ObstacleKindsTest, OpponentsHeldLateBeforeAWindowClosesStillGetThrough) {
    const ObstacleKind* kind = FindObstacleKind("SlidingDoors");
    ASSERT_NE(kind, nullptr);
    const SpeedModel ai1{15.49f, 31.06f, 35.06f};
    const SpeedModel ai2{15.19f, 30.06f, 35.06f};
    const float margin = 0.132f;
    const ObstaclePlan plan = PlanObstacle(*kind, 1.027f, ai1, ai2, kLaneMiddle, margin);
    ASSERT_TRUE(plan.ok);
    const CarBox car;
    const struct {
        float x;
        const Windows& windows;
        const SpeedModel& model;
    } lanes[] = {{kLaneLeft, plan.lane1, ai1}, {kLaneRight, plan.lane2, ai2}};
    for (const auto& lane : lanes) {
        const ContactMap contact(*kind, lane.x, car, plan.period);
        const FairWindowSolver solver(contact, plan.zone, plan.period, car);
        const float span = std::min(0.5f, 0.6f / plan.period);
        int tried = 0, hits = 0;
        std::string first;
        for (float close : lane.windows.end)
            for (int k = 0; k < 4000; ++k, ++tried) {
                const float entry = close - span * (k + 0.37f) / 4000.0f;
                const float f = entry - std::floor(entry);
                const auto outcome = solver.ClosedLoop(lane.model, lane.windows, car.bodyHalfLength, f,
                                                       lane.model.maxSpeed, nullptr, 7 * k + 5);
                if (outcome == FairWindowSolver::Outcome::Passed) continue;
                if (hits++ == 0) first = "entry " + std::to_string(f);
            }
        EXPECT_LE(hits, 8) << "lane " << lane.x << ": " << hits << " of " << tried << " arrivals failed, first " << first;
    }
}
