#include "tools/trackgen/RaceTrack.h"

#include <algorithm>
#include <cmath>

#include "tools/trackgen/CleanRunCheck.h"
#include "tools/trackgen/Difficulty.h"
#include "tools/trackgen/LayoutPlanner.h"
#include "tools/trackgen/Materials.h"
#include "tools/trackgen/ObstaclePlanner.h"
#include "tools/trackgen/TrackCommon.h"

namespace {

// Camera numbers of the camera zones, by trigger name.
enum CameraId { kFront = 0, kLeft = 1, kRight = 2, kBehind = 3, kBelow = 4, kAbove = 5, kLowerLeft = 6 };
const char* const kCameraZone[7] = {"Camera前", "Camera左", "Camera右", "Camera后", "Camera下", "Camera上", "Camera左下"};
const char* const kRotateFollowZone = "Camera旋转跟随";
const char* const kRespawnPoint = "复活点触发器";

constexpr double kObstaclePre = LayoutPlanner::kObstaclePre;
constexpr double kObstaclePost = LayoutPlanner::kObstaclePost;
constexpr double kRunOut = LayoutPlanner::kRunOut;
constexpr double kRunUp = LayoutPlanner::kRunUp;
// The approach view takes over this far before an obstacle's pass zone, so its blend from
// the chase view is over before the obstacle comes within reach.
constexpr double kApproachView = 28;
// Seconds a clean run must finish ahead of every fair opponent, and how many draws of the
// obstacles' phases a track may take to bring its lead into range.
constexpr float kCleanLead = 0.5f;
constexpr int kPhaseRedraws = 16;

// Obstacle kinds for the race: the newly introduced one first, then a mix that leans
// towards the newer kinds as the levels rise; never the same kind twice in a row.
std::vector<std::string> PickKinds(const RaceParams& p, Rng& rng) {
    std::vector<std::string> out;
    for (int i = 0; i < p.obstacles; ++i) {
        if (i == 0 && !p.introducedKind.empty()) {
            out.push_back(p.introducedKind);
            continue;
        }
        std::vector<double> weights;
        for (size_t k = 0; k < p.kinds.size(); ++k)
            weights.push_back(1.0 + p.d * static_cast<double>(k) / std::max<size_t>(1, p.kinds.size() - 1) * 2.0);
        std::string pick;
        for (int tries = 0; tries < 6; ++tries) {
            double total = 0;
            for (double w : weights) total += w;
            double r = rng.Uniform() * total;
            size_t k = 0;
            while (k + 1 < weights.size() && r >= weights[k]) r -= weights[k++];
            pick = p.kinds[k];
            if (out.empty() || out.back() != pick || p.kinds.size() == 1) break;
        }
        out.push_back(pick);
    }
    return out;
}

Json Follower(const char* type, const std::vector<float>& points, const std::vector<float>& pointsY,
              const std::vector<int>& cameras, const SpeedModel* model) {
    Json c = Component(type);
    if (model) {
        c.Set("MaxSpeed", Json::Number(model->maxSpeed, 3));
        c.Set("accelerated", Json::Number(model->accel, 3));
        c.Set("deceleration", Json::Number(model->decel, 3));
    }
    c.Set("aiProbabilityBuTing", 90);
    c.Set("points", Json::Floats(points, 3));
    c.Set("pointsY", Json::Floats(pointsY, 3));
    c.Set("pointsCameraID", Json::Ints(cameras));
    return c;
}

struct CameraMark {
    double s;
    int camera;  // -1: the rotating follow camera
};

}  // namespace

TrackReport BuildRaceTrack(int raceIndex, const std::string& assetsDir) {
    TrackReport report;
    const RaceParams p = RaceParamsFor(raceIndex);
    const Theme& theme = ThemeFor(p.bigLevel);
    Rng rng(0x7A3C0000u + static_cast<uint64_t>(raceIndex) * 7919u);
    const bool qualifier = !p.final;
    const float playerLane = qualifier ? kLaneMiddle : kLaneRight;
    const std::vector<std::string> kinds = PickKinds(p, rng);

    // Obstacles first: their analysis decides the zones everything else is placed around.
    struct Placed {
        const ObstacleKind* kind;
        double s;
        float sta;
        ObstaclePlan plan;
        std::string name;
        bool pairedWithNext = false;  // the next obstacle stands right behind this one
        bool pairedWithPrevious = false;
    };
    std::vector<Placed> obstacles;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const ObstacleKind* kind = FindObstacleKind(kinds[i]);
        bool introduced = i == 0 && kinds[i] == p.introducedKind;
        float speed = static_cast<float>(introduced ? 0.6 : p.obstacleSpeed * rng.Range(0.93, 1.07));
        ObstaclePlan plan = PlanObstacle(*kind, speed, p.ai1, p.ai2, playerLane, p.opponentMargin, p.playerSpare);
        if (!plan.ok) {
            report.error = "track " + std::to_string(raceIndex) + ": no fair window for obstacle " +
                           std::to_string(i) + " (" + kind->name + ")";
            return report;
        }
        // A phase in [0, 1): rounding up to 1 would name the same phase as 0, out of range.
        float sta = static_cast<float>(std::floor(rng.Uniform() * 1000) / 1000);
        report.slowdowns += plan.slowdowns > 0 ? 1 : 0;
        report.erosionSteps += plan.erosionSteps;
        for (const Windows* w : {&plan.lane1, &plan.lane2})
            for (size_t k = 0; k < w->begin.size(); ++k) {
                float width = w->end[k] - w->begin[k];
                // A window over the cycle's end is written as two; count it once.
                if (w->begin[k] <= 0 && w->end.back() >= 1 && w->begin.size() > 1) width += 1 - w->begin.back();
                if (w->end[k] >= 1 && w->begin.front() <= 0 && w->begin.size() > 1) continue;
                report.narrowestWindow = std::min(report.narrowestWindow, width);
            }
        obstacles.push_back({kind, 0, sta, plan, kind->name + std::to_string(i + 1)});
    }
    // A new kind is met the easy way: slower than every other obstacle of its race, also
    // than those the planner had to slow down for the opponents.
    if (!obstacles.empty() && obstacles[0].kind->name == p.introducedKind) {
        float slowest = 1e9f;
        for (size_t i = 1; i < obstacles.size(); ++i) slowest = std::min(slowest, obstacles[i].plan.speed);
        if (slowest <= obstacles[0].plan.speed) {
            const ObstaclePlan slower =
                PlanObstacle(*obstacles[0].kind, 0.9f * slowest, p.ai1, p.ai2, playerLane, p.opponentMargin, p.playerSpare);
            if (slower.ok && slower.speed < slowest) obstacles[0].plan = slower;
        }
    }
    // The last obstacles pair up, never the one a new kind is met at.
    for (int k = 0, i = static_cast<int>(obstacles.size()) - 2; k < p.pairs && i >= 1; ++k, i -= 3) {
        obstacles[i].pairedWithNext = true;
        obstacles[i + 1].pairedWithPrevious = true;
    }
    // A pair's second obstacle stands so that its danger zone begins just past the first's,
    // and a player's car still has room to stop between the two strips its parts sweep:
    // the two cycles need not line up for a run through both at once.
    auto pairGap = [](const ObstaclePlan& first, const ObstaclePlan& second) {
        const float firstEnd = first.dangerEnd - CarBox{}.shortHalfLength + 0.3f;
        const float secondStart = second.zone.start - 1.0f;
        const float zones = firstEnd - secondStart + 1.5f;
        const float room = first.stripMax - second.stripMin + 9.0f;
        return std::round(std::max(zones, room) * 10.0f) / 10.0f;
    };
    std::vector<double> obstacleExtra;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (obstacles[i].pairedWithPrevious) continue;
        obstacleExtra.push_back(obstacles[i].pairedWithNext ? pairGap(obstacles[i].plan, obstacles[i + 1].plan) : 0.0);
    }
    const TrackLayout layout = LayoutPlanner(p, rng, obstacleExtra).Plan();
    const Centerline line(layout.sections);
    const auto& sections = line.sections();
    report.length = line.length();
    report.layoutDraws = layout.attempts;
    report.tameLayout = layout.tame;
    report.heightRange = line.maxHeight() - line.minHeight();
    for (double s = 0; s <= line.length(); s += 2) {
        report.headingMin = std::min(report.headingMin, line.HeadingDeg(s));
        report.headingMax = std::max(report.headingMax, line.HeadingDeg(s));
    }
    for (size_t i = 0, section = 0; i < obstacles.size(); ++i) {
        if (obstacles[i].pairedWithPrevious) {
            obstacles[i].s = obstacles[i - 1].s + pairGap(obstacles[i - 1].plan, obstacles[i].plan);
            continue;
        }
        obstacles[i].s = sections[layout.obstacleSections[section++]].start + kObstaclePre;
    }
    report.obstacles = static_cast<int>(obstacles.size());

    // Road pieces and the three lanes' markers.
    const std::vector<Piece> pieces = SplitPieces(line);
    std::vector<std::vector<double>> stations(pieces.size());
    std::vector<double> allStations;
    for (size_t k = 0; k < pieces.size(); ++k) {
        stations[k] = MarkerStations(line, pieces[k], k + 1 == pieces.size());
        allStations.insert(allStations.end(), stations[k].begin(), stations[k].end());
    }
    const LaneLine laneLeft(line, allStations, kLaneLeft);
    const LaneLine laneMiddle(line, allStations, kLaneMiddle);
    const LaneLine laneRight(line, allStations, kLaneRight);
    const LaneLine& lanePlayer = qualifier ? laneMiddle : laneRight;

    // Boost strips, where the charge they give (25 m) runs out before the next obstacle:
    // an opponent's charged body is still pushed by the parts it passes through, and a
    // part can press it under the road.
    std::vector<double> spots;
    for (size_t k = 1; k + 1 < sections.size(); ++k) {
        const Section& sec = sections[k];
        if (sec.kind == Section::Kind::Obstacle || sec.kind == Section::Kind::Jump || sec.kind == Section::Kind::Drop ||
            sec.length < 20)
            continue;
        const double at = sec.start + 0.5 * sec.length;
        bool clear = true;
        for (const Placed& o : obstacles) {
            const double zoneStart = o.s + o.plan.zone.start - 3;
            const double dangerEnd = o.s + o.plan.dangerEnd + 3;
            if (at < zoneStart && zoneStart - at < 40) clear = false;  // the charge (25 m) would reach it
            if (at >= zoneStart && at <= dangerEnd + 8) clear = false;
        }
        // Nor over a drop: a charged car would fly further and land harder.
        for (int j : layout.dropSections)
            if (at < sections[j].end() && sections[j].start - at < 40) clear = false;
        if (clear) spots.push_back(at);
    }
    std::sort(spots.begin(), spots.end());
    const int boosts = std::min<int>(p.boosts, static_cast<int>(spots.size()));
    std::vector<double> boostAt;
    for (int b = 0; b < boosts; ++b) boostAt.push_back(spots[static_cast<size_t>((2 * b + 1) * spots.size() / (2 * boosts))]);

    // The promise of the track: a clean run in the slowest car beats every fair opponent,
    // and by no more than the curve asks, so that a wreck costs the race where it should.
    // Where the lead is out of that range, the obstacles' starting phases are drawn again
    // (from a generator of their own, so the rest of the track stays as it was) and the
    // draw nearest the range is kept.
    CleanRunCheck::Course course;
    course.racer[0] = SlowestPlayerCar();
    course.racer[1] = p.ai1;
    course.racer[2] = p.ai2;
    course.present[2] = qualifier;
    const LaneLine* racerLanes[3] = {&lanePlayer, &laneLeft, &laneRight};
    for (int r = 0; r < 3; ++r) {
        course.finish[r] = racerLanes[r]->DistanceAt(line.length() - kRunOut);
        for (double at : boostAt) course.boosts[r].push_back(racerLanes[r]->DistanceAt(at));
    }
    for (const Placed& o : obstacles) {
        CleanRunCheck::Obstacle c;
        for (int r = 0; r < 3; ++r) c.crossing[r] = racerLanes[r]->DistanceAt(o.s);
        c.zone = o.plan.zone;
        c.period = o.plan.period;
        c.sta = o.sta;
        c.stripMin = o.plan.stripMin;
        c.stripMax = o.plan.stripMax;
        c.playerClear = o.plan.playerClear;
        c.lane[1] = o.plan.lane1;
        c.lane[2] = o.plan.lane2;
        course.obstacles.push_back(std::move(c));
    }
    // How far a lead lies outside the curve's range; below the promised lead counts double.
    auto miss = [&](float lead) {
        if (lead < kCleanLead) return 2 * (p.cleanLeadLeast - lead);
        return lead < p.cleanLeadLeast ? p.cleanLeadLeast - lead : std::max(0.0f, lead - p.cleanLeadMost);
    };
    CleanRunCheck::Verdict verdict = CleanRunCheck(course).Check();
    Rng phaseRng(0xC1EA0000u + static_cast<uint64_t>(raceIndex));
    for (int draw = 1; draw <= kPhaseRedraws && miss(verdict.lead) > 0; ++draw) {
        CleanRunCheck::Course again = course;
        for (CleanRunCheck::Obstacle& c : again.obstacles) c.sta = static_cast<float>(std::floor(phaseRng.Uniform() * 1000) / 1000);
        report.phaseRedraws = draw;
        // One start delay tells a draw worth a closer look; the kept one holds for all.
        const CleanRunCheck check(std::move(again));
        if (miss(check.Check(1).lead) >= miss(verdict.lead)) continue;
        const CleanRunCheck::Verdict v = check.Check();
        if (miss(v.lead) >= miss(verdict.lead)) continue;
        verdict = v;
        course = check.course();
        for (size_t i = 0; i < obstacles.size(); ++i) obstacles[i].sta = course.obstacles[i].sta;
    }
    report.cleanLead = verdict.lead;
    report.cleanTime = verdict.playerTime;

    Node root("Track");
    root.Add(Component("Track"));
    const float groundY = GroundHeight(line);
    root.children.push_back(FogColorNode(theme));
    root.children.push_back(LightingNode(theme));

    Node& road = root.Child("Road");
    const std::string meshDir = "LevelDesign/Meshes/Track" + std::to_string(raceIndex) + "/";
    for (size_t k = 0; k < pieces.size(); ++k) {
        Node* added = AddRoadPiece(road, assetsDir, meshDir, k, line, pieces[k], theme, report.error);
        if (!added) return report;
        Node& piece = *added;
        const std::pair<const char*, float> groups[3] = {
            {"CurvayPlayerCar", kLaneMiddle}, {"CurvayAi1", kLaneLeft}, {"CurvayAi2", kLaneRight}};
        for (auto [group, offset] : groups) {
            Node& g = piece.Child(group);
            for (double s : stations[k]) {
                Node& m = g.Child("M");
                m.position = MarkerPosition(line, s, offset);
                // The line rolls with a banked road, and the car on it.
                if (const double bank = line.BankDeg(s); bank != 0)
                    m.euler = {0, 0, static_cast<float>(std::round(-bank * 100) / 100)};
            }
        }
    }

    // The road runs on behind the start line, so the first pictures show road, not its cut
    // end; it stands beside "Road", whose pieces carry the racing lines.
    Node* runUp = AddRoadPiece(root, assetsDir, meshDir, pieces.size(), line, Piece{-kRunUp, 0, 0}, theme, report.error);
    if (!runUp) return report;
    runUp->name = "RunUp";

    // The lips of the drops, where the cars take off.
    if (!layout.dropSections.empty()) {
        Node& drops = root.Child("Drops");
        for (int j : layout.dropSections) {
            const double lip = sections[j].start + DropShape::kKicker;
            Node& n = drops.Child("Lip");
            n.position = Rounded(line.Point(lip));
            n.euler = {0, static_cast<float>(line.HeadingDeg(lip)), 0};
        }
    }

    // Camera zones, in driving order.
    std::vector<CameraMark> cameras;
    cameras.push_back({kLineStart + 3, kBehind});
    int sideToggle = static_cast<int>(raceIndex % 2);
    // Parts that move up and down read best from the side, parts that move across the road
    // from above; long sweeps (the gate's leaves, the carousel) from the side.
    auto seenFromTheSide = [](const std::string& fam) {
        return fam == "Hammer" || fam == "Crusher" || fam == "Carousel" || fam == "SwingGate";
    };
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const Placed& o = obstacles[i];
        // A pair shares one approach view, from the first one's zone to past the second.
        if (!o.pairedWithPrevious) {
            int approach = kBehind;
            const std::string& fam = o.kind->family;
            if (seenFromTheSide(fam) || (o.pairedWithNext && seenFromTheSide(obstacles[i + 1].kind->family)))
                approach = (sideToggle++ % 2) ? kLeft : kRight;
            else if (fam == "Pendulum") approach = kAbove;
            // Seen from above, a cross's lower arm stands between the lens and the car just
            // after it has passed, before the cutaway takes it out; from low on the left the
            // sight line passes beside the arms.
            else if (fam == "RotatingBar") approach = kLowerLeft;
            else if (fam == "SlidingWall" || fam == "Piston" || fam == "Roller" || fam == "LaserGate")
                approach = (sideToggle++ % 2) ? kAbove : kLowerLeft;
            else approach = (sideToggle++ % 2) ? kAbove : kLowerLeft;
            // A close pair is decided while the car is still inside the first: seen low from
            // behind, the second shows under what the first has raised and between what it
            // has moved aside. A crusher's block comes down right behind the car, so after
            // one the view is from low on the left.
            if (o.pairedWithNext) approach = fam == "Crusher" ? kLowerLeft : kBelow;
            cameras.push_back({o.s + o.plan.zone.start - kApproachView, approach});
        }
        if (!o.pairedWithNext) cameras.push_back({o.s + o.plan.dangerEnd + 3, kBehind});
    }
    // The rotating follow camera over jumps, or over the first big bend of a track without.
    std::vector<int> showpieces = layout.jumpSections;
    if (showpieces.empty())
        for (size_t k = 0; k < sections.size() && showpieces.empty(); ++k)
            if (sections[k].kind == Section::Kind::Curve && std::fabs(sections[k].turnDeg) >= 25)
                showpieces.push_back(static_cast<int>(k));
    // Where each approach view holds: from before an obstacle's zone (a pair's first) until
    // past its parts (a pair's second).
    std::vector<std::pair<double, double>> approachViews;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const Placed& o = obstacles[i];
        if (o.pairedWithPrevious) continue;
        const Placed& last = o.pairedWithNext ? obstacles[i + 1] : o;
        approachViews.emplace_back(o.s + o.plan.zone.start - kApproachView, last.s + last.plan.dangerEnd + 3);
    }
    // The camera turning round the car would look through road that passes above or below.
    auto passedOver = [&](const Section& sec) {
        for (double a = sec.start - 6; a <= sec.end() + 6; a += 2) {
            const Vector3 p = line.Point(a);
            for (double b = 0; b <= line.length(); b += 2) {
                if (std::fabs(b - a) < 40) continue;
                const Vector3 q = line.Point(b);
                const float dx = q.x - p.x, dz = q.z - p.z;
                if (dx * dx + dz * dz < 18.0f * 18.0f && std::fabs(q.y - p.y) > 3.0f) return true;
            }
        }
        return false;
    };
    for (int j : showpieces) {
        if (passedOver(sections[j])) continue;
        // It starts once the car is clear of an obstacle just before, never on an approach.
        double from = sections[j].start - 6;
        for (auto [a, b] : approachViews)
            if (from > a && from < b + 1) from = b + 1;  // after the chase view has taken over again
        if (from >= sections[j].end()) continue;
        cameras.push_back({from, -1});
        cameras.push_back({sections[j].end() + 6, kBehind});
    }
    const double finishS = line.length() - kRunOut;
    cameras.push_back({finishS - 22, kFront});
    // A return to the chase view never cuts into an obstacle's approach view.
    std::vector<double> approaches;
    for (const Placed& o : obstacles)
        if (!o.pairedWithPrevious) approaches.push_back(o.s + o.plan.zone.start - kApproachView);
    std::erase_if(cameras, [&](const CameraMark& c) {
        if (c.camera != kBehind) return false;
        for (double a : approaches)
            if (c.s > a - 8 && c.s < a + 20) return true;
        return false;
    });
    std::sort(cameras.begin(), cameras.end(), [](const CameraMark& a, const CameraMark& b) { return a.s < b.s; });

    // Respawn checkpoints: the start, and just past every obstacle (past a pair's second:
    // between the two would put a car back inside the second's pass zone).
    std::vector<double> checkpoints = {kLineStart + 4};
    for (const Placed& o : obstacles)
        if (!o.pairedWithNext) checkpoints.push_back(o.s + std::min<double>(o.plan.dangerEnd + 6, kObstaclePost - 1));
    auto cameraAt = [&](double s) {
        int cam = kBehind;
        for (const CameraMark& c : cameras)
            if (c.s <= s && c.camera >= 0) cam = c.camera;
        return cam;
    };
    auto lists = [&](const LaneLine& lane, std::vector<float>& pts, std::vector<float>& ys, std::vector<int>& cams) {
        for (double s : checkpoints) {
            pts.push_back(std::round(lane.DistanceAt(s) * 1000.0f) / 1000.0f);
            ys.push_back(std::round((static_cast<float>(line.Height(s)) + 1.0f) * 1000.0f) / 1000.0f);
            cams.push_back(cameraAt(s));
        }
    };

    // The racing lines, each with its follower.
    auto addLine = [&](const char* name, const char* follower, const LaneLine& lane, const SpeedModel* model) {
        Node& l = root.Child(name);
        l.Add(Component("Spline"));
        Node& target = l.Child("curvayTarget");
        target.position = lane.markers().front();
        std::vector<float> pts, ys;
        std::vector<int> cams;
        lists(lane, pts, ys, cams);
        target.Add(Follower(follower, pts, ys, cams, model));
    };
    addLine("CurvayPlayerCar", "MotorControllerMy", lanePlayer, nullptr);
    addLine("CurvayAi1", "MotorControllerAi1", laneLeft, &p.ai1);
    if (qualifier) addLine("CurvayAi2", "MotorControllerAi2", laneRight, &p.ai2);

    // Obstacles, and the player's lane hints for the bot.
    Node& obstacleRoot = root.Child("Obstacles");
    Json passes = Json::Array();
    for (const Placed& o : obstacles) {
        const ObstaclePlan& plan = o.plan;
        Node& n = obstacleRoot.Child(o.name);
        n.templatePath = o.kind->TemplatePath();
        n.position = Rounded(line.Point(o.s));
        n.euler = {0, static_cast<float>(line.HeadingDeg(o.s)), 0};
        // Danger zone: from just before the pass zone until the short body is past the parts.
        const float dz0 = plan.zone.start - 1.0f, dz1 = plan.dangerEnd - CarBox{}.shortHalfLength + 0.3f;
        n.Add(BoxColliderJson(Rounded({0, 3.0f, 0.5f * (dz0 + dz1)}), Rounded({2 * kRoadHalfWidth + 1.2f, 6.0f, dz1 - dz0}),
                              true));
        Node& barrier = n.Child("Barrier");
        barrier.Add(BoxColliderJson(Rounded({0, 1.5f, 0.5f * (plan.zone.start + plan.zone.end)}),
                                    Rounded({2 * kRoadHalfWidth + 1.2f, 3.0f, plan.zone.end - plan.zone.start}), true));
        Json bc = Component("BarrierCycle");
        bc.Set("animator", "Obstacles/" + o.name + "/Anim");
        bc.Set("sta", Json::Number(o.sta, 3));
        bc.Set("speed", Json::Number(plan.speed, 3));
        bc.Set("begin1", Json::Floats(plan.lane1.begin));
        bc.Set("end1", Json::Floats(plan.lane1.end));
        bc.Set("begin2", Json::Floats(plan.lane2.begin));
        bc.Set("end2", Json::Floats(plan.lane2.end));
        barrier.Add(std::move(bc));

        Json entry = Json::Object();
        const float crossing = lanePlayer.DistanceAt(o.s);
        entry.Set("distance", Json::Number(crossing + 0.5f * (plan.stripMin + plan.stripMax), 3));
        entry.Set("halfLength", Json::Number(0.5f * (plan.stripMax - plan.stripMin), 3));
        entry.Set("begin", Json::Floats(plan.playerClear.begin));
        entry.Set("end", Json::Floats(plan.playerClear.end));
        entry.Set("period", Json::Number(plan.period, 4));
        entry.Set("barrier", "Obstacles/" + o.name + "/Barrier");
        entry.Set("phaseAtStart", Json::Number(o.sta, 3));
        passes.Add(std::move(entry));
    }
    Json hint = Component("PassHint");
    hint.Set("passes", std::move(passes));
    root.components.push_back(std::move(hint));

    // Triggers along the road.
    Node& triggers = root.Child("Triggers");
    triggers.children.push_back(RoadTrigger("Destination", line, finishS, 2.0f, 5.0f));
    for (const CameraMark& c : cameras)
        triggers.children.push_back(
            RoadTrigger(c.camera < 0 ? kRotateFollowZone : kCameraZone[c.camera], line, c.s, 1.0f, 6.0f));
    for (double s : checkpoints) triggers.children.push_back(RoadTrigger(kRespawnPoint, line, s, 1.0f, 5.0f));
    for (int b = 0; b < boosts; ++b) {
        const double at = boostAt[static_cast<size_t>(b)];
        Node strip = RoadTrigger("jiasudai", line, at, 3.0f, 2.0f);
        Node& look = strip.Child("Strip");
        look.position = {0, 0.03f, 0};
        look.Add(MeshFilterPrimitive("box", {2 * RoadHalfWidth(line, at) - 0.4f, 0.05f, 3.0f}));
        look.Add(MeshRendererJson(Materials::kBoost));
        triggers.children.push_back(std::move(strip));
    }

    // Gold along the lanes, mostly on the player's.
    Node& gold = root.Child("GoldCoins");
    const float lanes[3] = {kLaneLeft, kLaneMiddle, kLaneRight};
    for (size_t i = 1; i + 1 < sections.size(); ++i) {
        const Section& sec = sections[i];
        if (sec.kind == Section::Kind::Obstacle || sec.length < 20 || !rng.Chance(0.75)) continue;
        std::vector<float> rowLanes;
        if (rng.Chance(0.3)) rowLanes = qualifier ? std::vector<float>{kLaneLeft, kLaneMiddle, kLaneRight}
                                                  : std::vector<float>{kLaneLeft, kLaneRight};
        else rowLanes = {rng.Chance(0.65) ? playerLane : lanes[rng.Int(0, 2)]};
        int count = rng.Int(5, 7);
        double first = sec.start + rng.Range(3, std::max(4.0, sec.length - 3.0 * count - 3));
        for (float lane : rowLanes)
            for (int c = 0; c < count; ++c) gold.children.push_back(Coin(line, first + 3.0 * c, lane));
    }

    root.children.push_back(CubeDown(line, groundY));
    root.children.push_back(Gate("StartGate", line, kLineStart + 2.5, false));
    root.children.push_back(Gate("FinishGate", line, finishS, true));
    Rng sceneryRng(0x5CE0000u + static_cast<uint64_t>(raceIndex));
    root.children.push_back(Scenery(line, theme, groundY, sceneryRng, theme.name, 10 - 2 * 22));

    const std::string path = assetsDir + "/LevelDesign/Track" + std::to_string(raceIndex) + ".json";
    std::string text = root.Dump();
    if (!WriteFile(path, text)) {
        report.error = "cannot write " + path;
        return report;
    }
    report.ok = true;
    return report;
}
