#include "tools/trackgen/BonusTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/trackgen/Difficulty.h"
#include "tools/trackgen/Materials.h"
#include "tools/trackgen/ObstacleKinds.h"
#include "tools/trackgen/ObstaclePlanner.h"
#include "tools/trackgen/TrackCommon.h"

namespace {

// The bonus level's hammers play from the start of the scene at their template's speed.
// They stand across all three lanes at once, so one press of the screen can time all three
// copies through them.
constexpr double kHammerPre = 26, kHammerPost = 18;

// The three bonus cars' lanes.
constexpr float kBonusLanes[3] = {kLaneMiddle, kLaneLeft, kLaneRight};

// The hammer, its speed and the slowest car are the same on every bonus track, and so are
// the hammer's plans on the three lanes: they are made once.
const std::array<ObstaclePlan, 3>& HammerPlans() {
    static const std::array<ObstaclePlan, 3> plans = [] {
        const ObstacleKind* hammer = FindObstacleKind("Hammer");
        const SpeedModel slowest = SlowestPlayerCar();
        std::array<ObstaclePlan, 3> made;
        for (int i = 0; i < 3; ++i) made[i] = PlanObstacle(*hammer, 1.0f, slowest, slowest, kBonusLanes[i]);
        return made;
    }();
    return plans;
}

std::vector<Section> BonusLayout(const BonusParams& b, Rng& rng, std::vector<double>& hammers) {
    std::vector<Section> sections;
    Section start;
    start.length = 30;
    sections.push_back(start);
    double heading = 0, height = 0;
    const double fixed = 30 + 60 + b.obstacles * (kHammerPre + kHammerPost);
    const double filler = std::max(40.0, (b.length - fixed) / (b.obstacles + 1));
    for (int i = 0; i <= b.obstacles; ++i) {
        double used = 0;
        while (used < filler - 10) {
            Section s;
            double roll = rng.Uniform();
            if (roll < 0.4) {
                s.kind = Section::Kind::Curve;
                double sign = std::fabs(heading) > 12 ? (heading > 0 ? -1 : 1) : rng.Sign();
                s.turnDeg = sign * rng.Range(15, 30);
                s.length = std::max(40.0, 80.0 * std::fabs(s.turnDeg) * 3.14159265 / 180.0);
                heading += s.turnDeg;
            } else if (roll < 0.65) {
                s.kind = Section::Kind::Hill;
                s.rise = rng.Range(1.2, 2.5) * (height > 1 && rng.Chance(0.4) ? -1 : 1);
                s.length = std::max(50.0, std::fabs(s.rise) * 3.14159265 / 0.09);
            } else {
                s.kind = Section::Kind::Straight;
                s.length = std::clamp(filler - used, 16.0, 34.0);
            }
            s.length = std::round(s.length * 10) / 10;
            sections.push_back(s);
            used += s.length;
        }
        if (i == b.obstacles) break;
        Section h;
        h.kind = Section::Kind::Obstacle;
        h.length = kHammerPre + kHammerPost;
        double startS = 0;
        for (const Section& s : sections) startS += s.length;
        hammers.push_back(startS + kHammerPre);
        sections.push_back(h);
    }
    Section finish;
    finish.length = 60;
    sections.push_back(finish);
    return sections;
}

}  // namespace

TrackReport BuildBonusTrack(int bonusIndex, const std::string& assetsDir) {
    TrackReport report;
    const BonusParams b = BonusParamsFor(bonusIndex);
    // The look of the five big levels it follows.
    const Theme& theme = ThemeFor(5 * bonusIndex);
    Rng rng(0xB0B0000u + static_cast<uint64_t>(bonusIndex) * 104729u);
    std::vector<double> hammers;
    const Centerline line(BonusLayout(b, rng, hammers));
    report.length = line.length();
    report.obstacles = static_cast<int>(hammers.size());
    const double finishS = line.length() - 30;

    Node root("JiangLi");
    root.children.push_back(FogColorNode(theme));  // first child: the colour is found by position
    root.children.push_back(LightingNode(theme));

    const std::vector<Piece> pieces = SplitPieces(line);
    std::vector<double> stations;
    Node& road = root.Child("Road");
    const std::string meshDir = "JiangLiLevel/Meshes/JiangLi" + std::to_string(bonusIndex) + "/";
    for (size_t k = 0; k < pieces.size(); ++k) {
        std::vector<double> st = MarkerStations(line, pieces[k], k + 1 == pieces.size());
        stations.insert(stations.end(), st.begin(), st.end());
        if (!AddRoadPiece(road, assetsDir, meshDir, k, line, pieces[k], theme, report.error)) return report;
    }

    // The hammers play at their template's speed from the scene start; each lane's clear
    // windows become that line's hints for the bot (the game rules never read them).
    const std::array<ObstaclePlan, 3>& plans = HammerPlans();
    for (int i = 0; i < 3; ++i) {
        if (!plans[i].ok || plans[i].slowdowns > 0) {
            report.error = "bonus track " + std::to_string(bonusIndex) + ": the hammer leaves no clear window at its speed";
            return report;
        }
    }

    // One line per bonus car body; the markers are the line's own children.
    for (int i = 0; i < 3; ++i) {
        const LaneLine lane(line, stations, kBonusLanes[i]);
        Node& l = root.Child(std::string("Curvay") + kBonusBodies[i]);
        l.Add(Component("Spline"));
        Node& target = l.Child("curvayTarget");
        target.position = lane.markers().front();
        std::vector<float> points;
        for (double s = 40; s < finishS; s += 40) points.push_back(std::round(lane.DistanceAt(s) * 1000.0f) / 1000.0f);
        Json follower = Component("MotorControllerMyAward");
        follower.Set("points", Json::Floats(points, 3));
        target.Add(std::move(follower));
        for (const Vector3& m : lane.markers()) l.Child("M").position = m;
        const ObstaclePlan& plan = plans[i];
        Json passes = Json::Array();
        for (size_t h = 0; h < hammers.size(); ++h) {
            Json entry = Json::Object();
            entry.Set("distance", Json::Number(lane.DistanceAt(hammers[h]) + 0.5f * (plan.stripMin + plan.stripMax), 3));
            entry.Set("halfLength", Json::Number(0.5f * (plan.stripMax - plan.stripMin), 3));
            entry.Set("begin", Json::Floats(plan.playerClear.begin));
            entry.Set("end", Json::Floats(plan.playerClear.end));
            entry.Set("period", Json::Number(plan.period, 4));
            entry.Set("barrier", "Obstacles/Hammer" + std::to_string(h + 1));
            entry.Set("phaseAtStart", Json::Number(0, 3));
            passes.Add(std::move(entry));
        }
        Json hint = Component("PassHint");
        hint.Set("passes", std::move(passes));
        l.Add(std::move(hint));
    }

    Node& obstacleRoot = root.Child("Obstacles");
    for (size_t i = 0; i < hammers.size(); ++i) {
        Node& n = obstacleRoot.Child("Hammer" + std::to_string(i + 1));
        n.templatePath = FindObstacleKind("Hammer")->TemplatePath();
        n.position = Rounded(line.Point(hammers[i]));
        n.euler = {0, static_cast<float>(line.HeadingDeg(hammers[i])), 0};
    }

    // Gold: a row every few car lengths wherever no hammer stands. At 5 gold a coin a
    // clean run of all three cars brings 200 to 400 gold, a few races' pay, not twenty.
    Node& gold = root.Child("GoldCoins");
    for (double s = 14; s < finishS - 4; s += 9.0) {
        bool nearHammer = false;
        for (double h : hammers) nearHammer |= s > h - 12 && s < h + 8;
        if (nearHammer) continue;
        for (float lane : kBonusLanes)
            if (rng.Chance(0.55)) gold.children.push_back(Coin(line, s, lane));
    }

    Node& triggers = root.Child("Triggers");
    triggers.children.push_back(RoadTrigger("Destination", line, finishS, 2.0f, 5.0f));

    const float groundY = GroundHeight(line);
    root.children.push_back(CubeDown(line, groundY));
    root.children.push_back(Gate("StartGate", line, kLineStart + 2.5, false));
    root.children.push_back(Gate("FinishGate", line, finishS, true));
    Rng sceneryRng(0x5CEB000u + static_cast<uint64_t>(bonusIndex));
    root.children.push_back(Scenery(line, theme, groundY, sceneryRng, theme.name));

    const std::string path = assetsDir + "/JiangLiLevel/JiangLi" + std::to_string(bonusIndex) + ".json";
    if (!WriteFile(path, root.Dump())) {
        report.error = "cannot write " + path;
        return report;
    }
    report.ok = true;
    return report;
}
