// The player's pass hints against the obstacles as the engine animates them: whenever a
// hint says the player's strip is clear, no moving part is inside the space the car takes
// anywhere along that strip; and every strip is really blocked at some point of the cycle.
#include "dev/PassHint.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "race/BarrierCycle.h"
#include "tests/game/tracks/TrackTestSupport.h"

namespace {

// The car's body (2 m wide, 1.7 m tall, 4.6 m long) swept along the strip, on the road.
WorldBox StripBox(Spline& line, const PassHintEntry& e) {
    Spline::Pose p = line.PoseAt(e.distance);
    Quaternion flat = Quaternion::Euler(0, p.heading, 0);
    return {p.position + Vector3{0, 0.85f - 0.5f, 0}, flat, {1.0f, 0.85f, e.halfLength + 2.3f}};
}

bool Blocked(GameObject* obstacle, Animator& animator, float fraction, const WorldBox& strip) {
    animator.Play(animator.GetCurrentAnimatorStateInfo(0).name, 0, fraction);
    animator.Evaluate(0);
    for (const WorldBox& part : ColliderBoxes(obstacle, "barrier"))
        if (Overlap(part, strip)) return true;
    return false;
}

}  // namespace

class ObstacleWindowTest : public TrackTest {};

TEST_F(ObstacleWindowTest, ClearWindowsOfThePlayersLaneMatchTheAnimatedParts) {
    std::vector<std::string> problems;
    int checked = 0;
    for (int i = 0; i < kRaceCount; i += 3) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        auto* hint = root->GetComponent<PassHint>();
        auto* line = root->transform()->Find("CurvayPlayerCar")->gameObject()->GetComponent<Spline>();
        ASSERT_TRUE(hint && line);
        for (const PassHintEntry& e : hint->passes) {
            const std::string where = "Track" + std::to_string(i) + " " + e.barrier;
            Transform* barrier = root->transform()->Find(e.barrier);
            ASSERT_NE(barrier, nullptr) << where;
            Animator* animator = barrier->gameObject()->GetComponent<BarrierCycle>()->animator.get();
            ASSERT_NE(animator, nullptr) << where;
            GameObject* obstacle = barrier->parent()->gameObject();
            const WorldBox strip = StripBox(*line, e);
            for (size_t w = 0; w < e.begin.size(); ++w)
                for (int k = 0; k <= 4; ++k) {
                    float f = e.begin[w] + (e.end[w] - e.begin[w]) * (0.02f + 0.96f * k / 4.0f);
                    if (Blocked(obstacle, *animator, f, strip))
                        problems.push_back(where + ": said clear but blocked at " + std::to_string(f));
                }
            bool everBlocked = false;
            for (int k = 0; k < 64 && !everBlocked; ++k) everBlocked = Blocked(obstacle, *animator, k / 64.0f, strip);
            if (!everBlocked) problems.push_back(where + ": never blocks the player's lane");
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}
