// The shapes of the generated roads: they wind and climb without ever meeting themselves,
// obstacles stand across their lanes, scenery keeps off the road, and the themes change
// in an order that does not repeat itself.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "tests/game/tracks/TrackTestSupport.h"

namespace {

struct Sample {
    float d;
    Vector3 p;
};

std::vector<Sample> LineSamples(GameObject* root, const std::string& name, float step) {
    std::vector<Sample> out;
    Transform* t = root->transform()->Find(name);
    auto* line = t ? t->gameObject()->GetComponent<Spline>() : nullptr;
    if (!line) return out;
    for (float d = 0; d <= line->Length(); d += step) out.push_back({d, line->PositionAt(d)});
    return out;
}

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from `p` to the nearest sample of any of the lines.
float NearestRoad(const std::vector<std::vector<Sample>>& lines, Vector3 p) {
    float best = 1e9f;
    for (const auto& line : lines)
        for (const Sample& s : line) best = std::min(best, Flat(s.p, p));
    return best;
}

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string ThemeOf(GameObject* root) {
    Transform* fog = root->transform()->Find("FogColor");
    return fog && fog->childCount() ? fog->GetChild(0)->gameObject()->name : "";
}

}  // namespace

class TrackShapeTest : public TrackTest {};

TEST_F(TrackShapeTest, TheRoadPassesItselfOnlyWithHeadroomAndNeverOverAnObstacle) {
    std::vector<std::string> problems;
    int overpasses = 0;
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        const std::string where = "Track" + std::to_string(i);
        const std::vector<Sample> line = LineSamples(root, "CurvayAi1", 2.0f);
        // Two stretches of road far apart along it: beside each other with a gap, or one
        // over the other with room for a car and the camera behind it.
        bool met = false, crossed = false;
        for (size_t a = 0; a < line.size() && !met; ++a)
            for (size_t b = a + 1; b < line.size() && !met; ++b) {
                if (line[b].d - line[a].d <= 30 || Flat(line[a].p, line[b].p) >= 14) continue;
                crossed = true;
                if (std::fabs(line[a].p.y - line[b].p.y) < 9) {
                    problems.push_back(where + ": the road meets itself at " + std::to_string(line[a].d) + " and " +
                                       std::to_string(line[b].d));
                    met = true;
                }
            }
        overpasses += crossed && !met;
        // Nothing passes over or under an obstacle: its parts and its approach views need the room.
        for (GameObject* o : Tagged(root, "barrierParent")) {
            const Vector3 at = o->transform()->position();
            float nearestD = 0, nearest = 1e9f;
            for (const Sample& s : line)
                if (Flat(s.p, at) < nearest) nearest = Flat(s.p, at), nearestD = s.d;
            for (const Sample& s : line)
                if (std::fabs(s.d - nearestD) > 45 && Flat(s.p, at) < 22) {
                    problems.push_back(where + ": road passes by " + o->name + " at " + std::to_string(s.d));
                    break;
                }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    EXPECT_GE(overpasses, 3) << "a few roads cross over themselves";
}

TEST_F(TrackShapeTest, EveryObstacleStandsSquarelyAcrossEveryLane) {
    std::vector<std::string> problems;
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        const bool qualifier = i % 2 == 0;
        // Line and its offset across the road, metres to the right.
        std::vector<std::pair<std::string, float>> lanes = {{"CurvayPlayerCar", qualifier ? 0.0f : 3.2f},
                                                            {"CurvayAi1", -3.2f}};
        if (qualifier) lanes.push_back({"CurvayAi2", 3.2f});
        for (const auto& [name, offset] : lanes) {
            const std::vector<Sample> line = LineSamples(root, name, 0.25f);
            for (GameObject* o : Tagged(root, "barrierParent")) {
                Transform* t = o->transform();
                // The lane's point nearest the obstacle, in the obstacle's own frame: on its
                // crossing line, at the lane's offset, at the markers' height above the road.
                Vector3 best;
                float bestDistance = 1e9f;
                for (const Sample& s : line)
                    if (float d = Flat(s.p, t->position()); d < bestDistance) bestDistance = d, best = s.p;
                const Vector3 local = Quaternion::Inverse(t->rotation()) * (best - t->position());
                if (std::fabs(local.z) > 0.3f || std::fabs(local.x - offset) > 0.3f || std::fabs(local.y - 0.5f) > 0.2f)
                    problems.push_back("Track" + std::to_string(i) + "/" + o->name + ": " + name + " crosses at (" +
                                       std::to_string(local.x) + ", " + std::to_string(local.y) + ", " +
                                       std::to_string(local.z) + ")");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

// On a banked bend the racing line rolls as far as the road tilts, and the same way, so a car
// following it sits flat on the road.
TEST_F(TrackShapeTest, LinesRollWithTheBankedRoad) {
    std::vector<std::string> problems;
    int banked = 0;
    for (int i = 1; i < kRaceCount; i += 6) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        root->transform()->Find("Obstacles")->gameObject()->SetActive(false);
        Step(1);
        Transform* t = root->transform()->Find("CurvayAi1");
        auto* line = t ? t->gameObject()->GetComponent<Spline>() : nullptr;
        if (!line) continue;
        for (float d = 0; d < line->Length(); d += 3) {
            const Spline::Pose pose = line->PoseAt(d);
            const float roll = std::remainder(pose.roll, 360.0f);
            if (std::fabs(roll) < 1) continue;
            ++banked;
            const float h = pose.heading * 3.14159265f / 180.0f;
            const Vector3 across{std::cos(h) * 1.5f, 0, -std::sin(h) * 1.5f};
            float left = 0, right = 0;
            if (!RoadUnder(pose.position - across, left) || !RoadUnder(pose.position + across, right)) continue;
            // A positive roll lifts the right-hand side.
            const float tilt = std::atan2(right - left, 3.0f) * 180.0f / 3.14159265f;
            if (std::fabs(tilt - roll) > 0.6f)
                problems.push_back("Track" + std::to_string(i) + " at " + std::to_string(d) + ": line rolls " +
                                   std::to_string(roll) + ", road tilts " + std::to_string(tilt));
        }
    }
    EXPECT_GT(banked, 50) << "bends bank";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

TEST_F(TrackShapeTest, SceneryKeepsOffTheRoad) {
    std::vector<std::string> problems;
    int landmarks = 0, props = 0;
    for (int i = 0; i < kRaceCount; i += 3) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        const std::vector<std::vector<Sample>> lines = {LineSamples(root, "CurvayAi1", 1.0f),
                                                        LineSamples(root, "CurvayPlayerCar", 1.0f)};
        Transform* all = root->transform()->Find("Scenery/Props");
        if (!all) {
            problems.push_back("Track" + std::to_string(i) + ": no props");
            continue;
        }
        // Small props stand clear of the kerbs; landmarks stand further back, where the
        // side views do not run into them.
        for (Transform* p : all->children()) {
            const bool landmark = p->gameObject()->name == "Landmark";
            (landmark ? landmarks : props)++;
            const float clear = NearestRoad(lines, p->position());
            if (clear < (landmark ? 17.0f : 6.0f))
                problems.push_back("Track" + std::to_string(i) + ": " + p->gameObject()->name + " " +
                                   std::to_string(clear) + " m from a lane");
        }
    }
    EXPECT_GT(landmarks, 0);
    EXPECT_GT(props, landmarks);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

TEST_F(TrackShapeTest, ThemesComeInBlocksOfFiveAndNeverReplayTheFirstRound) {
    constexpr int kBigLevels = kRaceCount / 2;
    std::vector<std::string> theme(kBigLevels);
    std::map<std::string, std::set<std::string>> landmarkParts;  // theme -> part names
    for (int b = 0; b < kBigLevels; ++b) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(2 * b));
        if (!root) return;
        theme[b] = ThemeOf(root);
        for (GameObject* l : Named(root, "Landmark"))
            for (Transform* part : l->transform()->children()) landmarkParts[theme[b]].insert(part->gameObject()->name);
        // Loading the final replaces the qualifier's scene.
        GameObject* final = LoadTrack("LevelDesign/Track" + std::to_string(2 * b + 1));
        if (final) {
            EXPECT_EQ(ThemeOf(final), theme[b]) << "big level " << b << ": the final looks like its qualifier";
        }
    }
    std::set<std::string> distinct(theme.begin(), theme.end());
    EXPECT_GE(distinct.size(), 12u);
    for (int b = 0; b < kBigLevels; ++b) EXPECT_EQ(theme[b], theme[b - b % 5]) << "big level " << b;
    // A theme comes back only after twenty big levels of others.
    for (int b = 5; b < kBigLevels; b += 5)
        for (int back = 5; back <= 20 && b - back >= 0; back += 5)
            EXPECT_NE(theme[b], theme[b - back]) << "big levels " << b - back << " and " << b;
    // The second round is not the first one again, nor any piece of it.
    std::set<std::pair<std::string, std::string>> firstRound;
    for (int b = 5; b < kBigLevels / 2; b += 5) firstRound.insert({theme[b - 5], theme[b]});
    for (int b = kBigLevels / 2 + 5; b < kBigLevels; b += 5)
        EXPECT_FALSE(firstRound.count({theme[b - 5], theme[b]})) << "big levels " << b - 5 << " and " << b;
    // Each theme has landmarks of its own, not another theme's recoloured.
    for (const auto& [a, partsA] : landmarkParts) {
        EXPECT_FALSE(partsA.empty()) << a;
        for (const auto& [b, partsB] : landmarkParts)
            if (a < b) {
                EXPECT_NE(partsA, partsB) << a << " and " << b << " share their landmarks";
            }
    }
    EXPECT_EQ(landmarkParts.size(), distinct.size());
}

TEST_F(TrackShapeTest, LaterTracksWindAndClimbFurther) {
    // Per band of 20 big levels: heading span (degrees) and height range (metres) of each track.
    std::vector<std::vector<float>> span(6), height(6);
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        Transform* t = root->transform()->Find("CurvayAi1");
        auto* line = t ? t->gameObject()->GetComponent<Spline>() : nullptr;
        if (!line) continue;
        float heading = line->HeadingAt(0), lo = heading, hi = heading, last = heading;
        float yLo = line->PositionAt(0).y, yHi = yLo;
        for (float d = 2; d <= line->Length(); d += 2) {
            const float h = line->HeadingAt(d);
            heading += std::fmod(h - last + 540.0f, 360.0f) - 180.0f;
            last = h;
            lo = std::min(lo, heading);
            hi = std::max(hi, heading);
            const float y = line->PositionAt(d).y;
            yLo = std::min(yLo, y);
            yHi = std::max(yHi, y);
        }
        span[i / 40].push_back(hi - lo);
        height[i / 40].push_back(yHi - yLo);
    }
    int bandsWithHairpins = 0;
    for (const auto& band : span) bandsWithHairpins += *std::max_element(band.begin(), band.end()) >= 150;
    EXPECT_GE(bandsWithHairpins, 5) << "hairpins in most bands";
    EXPECT_GT(Median(span[5]), 1.5f * Median(span[0]));
    EXPECT_GE(Median(height[5]), 15.0f) << "the last band climbs 15 m or more";
    EXPECT_GT(Median(height[5]), 2.0f * Median(height[0]));
}

// A drop: the road rises to a lip and falls away to level road about a metre lower, across
// all three lanes, where every car lands whatever its speed; no obstacle, its approach or
// a boost strip (a charged car flies further) comes near it.
TEST_F(TrackShapeTest, EveryDropLandsOnLevelRoadInEveryLaneAwayFromObstacles) {
    std::vector<std::string> problems;
    int drops = 0, tracks = 0, firstRace = -1;
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        Transform* lips = root->transform()->Find("Drops");
        if (!lips) continue;
        ++tracks;
        if (firstRace < 0) firstRace = i;
        const std::string where = "Track" + std::to_string(i);
        const std::vector<WorldBox> dangers = ColliderBoxes(root, "barrierParent");
        std::vector<Vector3> strips;
        for (GameObject* s : Named(root, "jiasudai")) strips.push_back(s->transform()->position());
        root->transform()->Find("Obstacles")->gameObject()->SetActive(false);
        Step(1);
        for (Transform* lip : lips->children()) {
            ++drops;
            const Vector3 at = lip->position(), f = lip->forward(), r = lip->right();
            for (float lane : {-3.2f, 0.0f, 3.2f}) {
                const std::string here = where + " lip " + std::to_string(drops) + " lane " + std::to_string(lane);
                float lipY = 0, before = 0;
                if (!RoadUnder(at + r * lane, lipY) || !RoadUnder(at + r * lane - f * 8.0f, before)) {
                    problems.push_back(here + ": no road up to the lip");
                    continue;
                }
                if (lipY - before < 0.2f || lipY - before > 0.6f)
                    problems.push_back(here + ": the kicker rises " + std::to_string(lipY - before) + " m");
                float landY = 0;
                if (!RoadUnder(at + r * lane + f * 3.0f, landY)) {
                    problems.push_back(here + ": no road below the lip");
                    continue;
                }
                if (lipY - landY < 0.6f || lipY - landY > 1.4f)
                    problems.push_back(here + ": falls " + std::to_string(lipY - landY) + " m");
                for (float d = 4; d <= 14; d += 1) {
                    float y = 0;
                    if (!RoadUnder(at + r * lane + f * d, y) || std::fabs(y - landY) > 0.05f) {
                        problems.push_back(here + ": no level landing " + std::to_string(d) + " m past the lip");
                        break;
                    }
                }
            }
            // An obstacle's approach view takes over 28 m before its danger zone: the lip
            // stands before that, or a little past the zone.
            for (const WorldBox& z : dangers) {
                const Vector3 along = z.rotation * Vector3::forward() * z.half.z;
                const float first = Vector3::Dot(z.center - along - at, f), last = Vector3::Dot(z.center + along - at, f);
                if (Flat(z.center, at) < 80 && last > -3 && first < 30)
                    problems.push_back(where + ": a danger zone from " + std::to_string(first) + " to " + std::to_string(last) +
                                       " m past a lip");
            }
            for (const Vector3& s : strips) {
                const float along = Vector3::Dot(s - at, f);
                if (along > -40 && along < 15 && Flat(s, at) < 40)
                    problems.push_back(where + ": a boost strip " + std::to_string(-along) + " m before a lip");
            }
        }
    }
    EXPECT_GE(tracks, 10) << "a handful of tracks have drops";
    EXPECT_GE(firstRace, 40) << "not in the first big levels";
    EXPECT_GT(drops, tracks) << "more later";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

// A bridge over water or lava keeps just the three lanes and their kerbs: the deck ends
// and the railings stand close outside the outer lanes' cars, never over them.
TEST_F(TrackShapeTest, BridgesAreNarrowDecksWithRailingsCloseOutsideTheLanes) {
    std::vector<std::string> problems;
    int bridges = 0;
    for (int i = 0; i < kRaceCount; ++i) {
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        if (!root) continue;
        Transform* all = root->transform()->Find("Scenery/Bridges");
        if (!all || all->childCount() == 0) continue;
        root->transform()->Find("Obstacles")->gameObject()->SetActive(false);
        Step(1);
        for (Transform* bridge : all->children()) {
            ++bridges;
            const std::string where = "Track" + std::to_string(i) + " bridge " + std::to_string(bridges);
            float railY = 0;
            for (Transform* part : bridge->children()) {
                if (part->gameObject()->name != "Rail") continue;
                const float x = std::fabs(part->localPosition().x);
                railY = part->position().y;
                // The outer lane's car (1.8 m wide) keeps 0.3 m from the rail; the rail stands on the deck's edge.
                if (x < 3.2f + 0.9f + 0.3f || x > 5.0f) problems.push_back(where + ": a rail " + std::to_string(x) + " m out");
            }
            if (railY == 0) {
                problems.push_back(where + ": no railings");
                continue;
            }
            const Vector3 middle{bridge->position().x, railY, bridge->position().z};
            const Vector3 across = bridge->right();
            float y = 0;
            for (float x : {-4.3f, -3.2f, 0.0f, 3.2f, 4.3f})
                if (!RoadUnder(middle + across * x, y)) problems.push_back(where + ": no deck " + std::to_string(x) + " m across");
            for (float x : {-5.2f, 5.2f})
                if (RoadUnder(middle + across * x, y)) problems.push_back(where + ": road " + std::to_string(x) + " m across, beyond the rail");
        }
    }
    EXPECT_GE(bridges, 10);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}
