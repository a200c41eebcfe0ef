// The racing lines the race assembles from the road pieces: every lane of every race is
// long, smooth, and has road under it wherever the car can be.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "tests/game/tracks/TrackTestSupport.h"

namespace {

float AngleStep(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

}  // namespace

class TrackLineTest : public TrackTest {};

TEST_F(TrackLineTest, EveryLaneIsLongSmoothAndHasRoadUnderIt) {
    std::vector<std::string> problems;
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        // Only the road may answer the rays: the obstacles' parts swing over it.
        root->transform()->Find("Obstacles")->gameObject()->SetActive(false);
        Step(1);
        // Over a drop's lip the road falls away steeply: the lines pitch down sharply there.
        std::vector<std::pair<Vector3, Vector3>> lips;
        if (Transform* drops = root->transform()->Find("Drops"))
            for (Transform* lip : drops->children()) lips.push_back({lip->position(), lip->forward()});
        auto overALip = [&](Vector3 p) {
            for (const auto& [at, forward] : lips) {
                const Vector3 off = p - at;
                const float along = Vector3::Dot(off, forward);
                if (along > -2 && along < 5 && std::hypot(off.x, off.z) < 8) return true;
            }
            return false;
        };
        const bool qualifier = i % 2 == 0;
        // Line and the marker group it is built from: in a final the player takes the
        // right-hand lane.
        std::vector<std::pair<std::string, std::string>> lines = {
            {"CurvayPlayerCar", qualifier ? "CurvayPlayerCar" : "CurvayAi2"}, {"CurvayAi1", "CurvayAi1"}};
        if (qualifier) lines.push_back({"CurvayAi2", "CurvayAi2"});
        for (const auto& [lineName, group] : lines) {
            const std::string where = "Track" + std::to_string(i) + "/" + lineName;
            Transform* lineT = root->transform()->Find(lineName);
            auto* line = lineT ? lineT->gameObject()->GetComponent<Spline>() : nullptr;
            if (!line) {
                problems.push_back(where + ": missing");
                continue;
            }
            int markers = 0;
            for (Transform* piece : root->transform()->Find("Road")->children())
                if (Transform* g = piece->Find(group)) markers += g->childCount();
            if (line->ControlPointCount() != markers) problems.push_back(where + ": not assembled from " + group);
            const float length = line->Length();
            if (length < 250) problems.push_back(where + ": shorter than 250 m");
            Spline::Pose prev = line->PoseAt(0);
            int holes = 0;
            for (float d = 0; d <= length; d += 2.0f) {
                Spline::Pose p = line->PoseAt(d);
                if (AngleStep(prev.heading, p.heading) > 6 || (std::fabs(p.pitch - prev.pitch) > 8 && !overALip(p.position)))
                    problems.push_back(where + ": kink at " + std::to_string(d));
                prev = p;
                float roadY = 0;
                std::string met;
                bool under = RoadUnder(p.position, roadY, &met) && std::fabs(p.position.y - 0.5f - roadY) < 0.15f;
                // Every ten metres, under both sides of the car as well.
                if (under && static_cast<int>(d) % 10 == 0) {
                    Vector3 side = p.rotation * Vector3::right() * 1.1f;
                    float y;
                    under = RoadUnder(p.position + side, y) && RoadUnder(p.position - side, y);
                }
                if (!under && holes++ == 0)
                    problems.push_back(where + ": no road under it at " + std::to_string(d) + " (line at y " +
                                       std::to_string(p.position.y) + ", met " + met + ")");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}
