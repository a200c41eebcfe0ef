#include <algorithm>
#include <string>
#include <vector>

#include "dev/FramingCheck.h"
#include "dev/RaceDevEntry.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "tests/game/race/RaceTest.h"

namespace {

// A camera 4 m up and 9 m behind a car at the origin, aimed 3 m ahead of it.
FramingCheck::View Chase(float aspect) {
    FramingCheck::View v;
    v.position = {0, 4, -9};
    v.rotation = Quaternion::LookRotation(Vector3{0, 0.5f, 3} - v.position);
    v.fieldOfView = 58;
    v.aspect = aspect;
    return v;
}

TEST(FramingCheckGeometry, BoxesInsideAndOutsideTheSafeArea) {
    const FramingCheck::Screen& portrait = FramingCheck::kScreens[0];
    const FramingCheck::Screen& landscape = FramingCheck::kScreens[1];
    struct Case {
        const char* what;
        FramingCheck::Box box;
        bool inPortrait, inLandscape;
    };
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    const Case cases[] = {
        {"the car at the aim point", {{0, 0.75f, 0}, {0.9f, 0.55f, 2}}, true, true},
        {"a lane strip 10 m ahead", {{0, 1.5f, 10}, {1.6f, 1.5f, 1}}, true, true},
        {"the car one lane over", {{3.2f, 0.75f, 0}, {0.9f, 0.55f, 2}}, false, true},
        {"the same car turned across the view", {{2.4f, 0.75f, 0}, {0.9f, 0.55f, 2}, turned}, false, true},
        {"a strip high above the view", {{0, 9, 2}, {1.6f, 1.5f, 1}}, false, false},
        {"a box behind the camera", {{0, 4, -12}, {1, 1, 1}}, false, false},
        {"a box through the camera's plane", {{0, 4, -9}, {1, 1, 1}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramingCheck::Inside(Chase(portrait.aspect), c.box, portrait.safe), c.inPortrait) << c.what;
        EXPECT_EQ(FramingCheck::Inside(Chase(landscape.aspect), c.box, landscape.safe), c.inLandscape) << c.what;
    }
    // The aim point is the middle of the picture; a box there projects around it.
    FramingCheck::Area a;
    ASSERT_TRUE(FramingCheck::Project(Chase(1), {{0, 0.5f, 3}, {0.5f, 0.5f, 0.5f}}, a));
    EXPECT_NEAR(0.5f * (a.left + a.right), 0.5f, 1e-3f);
    EXPECT_NEAR(0.5f * (a.bottom + a.top), 0.5f, 0.02f);
}

// The chase camera above and a car at the origin; boxes stand between them, beside the sight
// lines, or are road passing over or under. Counted: how many of the car's sight lines they block.
TEST(FramingCheckGeometry, SceneryBetweenTheCameraAndTheCarHidesIt) {
    const FramingCheck::Box car{{0, 0.75f, 0}, {0.9f, 0.55f, 2}};
    const Vector3 chase = Chase(1).position, above{0, 16, -4};
    const Vector3 square[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3 turned[3] = {{0.7071f, 0, -0.7071f}, {0, 1, 0}, {0.7071f, 0, 0.7071f}};
    using Kind = SightLines::Kind;
    struct Case {
        const char* what;
        Vector3 center, half;
        const Vector3* axes;
        Kind kind;
        bool hidden;
        Vector3 eye;
    };
    const Case cases[] = {
        {"a wall halfway to the camera", {0, 2.5f, -4.5f}, {3, 2, 0.2f}, square, Kind::Scenery, true, chase},
        {"the same wall turned", {0, 2.5f, -4.5f}, {3, 2, 0.2f}, turned, Kind::Scenery, true, chase},
        {"a wall beside the sight lines", {6, 2.5f, -4.5f}, {2, 2, 0.2f}, square, Kind::Scenery, false, chase},
        {"a wall behind the camera", {0, 4, -14}, {3, 3, 0.2f}, square, Kind::Scenery, false, chase},
        {"a wall behind the car", {0, 1, 4}, {3, 3, 0.2f}, square, Kind::Scenery, false, chase},
        {"a thin post in front of the car", {0, 1, -2.6f}, {0.1f, 1, 0.1f}, square, Kind::Scenery, false, chase},
        {"the road the car stands on", {0, 0, 0}, {4, 0.2f, 30}, square, Kind::Road, false, chase},
        {"a crest of road near the car's height", {0, 2.3f, -4.5f}, {6, 0.3f, 3}, square, Kind::Road, false, chase},
        {"an overpass under a camera above", {0, 9, -2}, {6, 0.3f, 4}, square, Kind::Road, true, above},
        {"the same deck as scenery, off to the side", {12, 9, -2}, {6, 0.3f, 4}, square, Kind::Scenery, false, above},
    };
    for (const Case& c : cases) {
        SightLines lines;
        lines.AddBox(c.center, c.half, c.axes, c.kind, c.what);
        const std::string* blocker = nullptr;
        const int blocked = FramingCheck::Blocked(lines, c.eye, car, &blocker);
        EXPECT_EQ(blocked >= FramingCheck::kHiddenLines, c.hidden) << c.what << ": " << blocked << " sight lines blocked";
        if (blocked > 0) {
            EXPECT_EQ(*blocker, c.what);
        }
        EXPECT_EQ(FramingCheck::Hidden(lines, c.eye, car), c.hidden) << c.what;
    }
}

// What stands close in front of the lens covers the view even where the car's sight lines
// stay clear: a slab on the left a few metres from the chase camera.
TEST(FramingCheckGeometry, ThingsCloseToTheLensCoverTheView) {
    const FramingCheck::View view = Chase(FramingCheck::kScreens[0].aspect);
    const FramingCheck::Area& safe = FramingCheck::kScreens[0].safe;
    const FramingCheck::Box car{{0, 0.75f, 0}, {0.9f, 0.55f, 2}};
    const Vector3 square[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    struct Case {
        const char* what;
        Vector3 center, half;
        bool covered;
    };
    const Case cases[] = {
        {"a slab on the left, 2.5 m from the lens", {-0.75f, 3.2f, -6.5f}, {0.55f, 1.2f, 0.2f}, true},
        {"a post at the left edge, 2.5 m from the lens", {-1.9f, 3, -6.5f}, {0.1f, 2, 0.1f}, false},
        {"the same slab beyond the car", {-0.75f, 3.2f, 6}, {0.55f, 1.2f, 0.2f}, false},
        {"a wall right in front of the lens", {0, 4, -7}, {3, 3, 0.2f}, true},
    };
    for (const Case& c : cases) {
        SightLines lines;
        lines.AddBox(c.center, c.half, square, SightLines::Kind::Scenery, c.what);
        const int blocked = FramingCheck::Covered(lines, view, safe, car.center);
        EXPECT_EQ(blocked >= FramingCheck::kCoveredLines, c.covered) << c.what << ": " << blocked << " of the grid";
    }
    // The slab on the left leaves the car itself in sight.
    SightLines slab;
    slab.AddBox(cases[0].center, cases[0].half, square, SightLines::Kind::Scenery, "slab");
    EXPECT_FALSE(FramingCheck::Hidden(slab, view.position, car));
}

// Each camera's frames out of one track or hidden by still things, one failure per camera
// that has any; their sum. On no camera may an obstacle still ahead of the car stand in the
// way (as the first of a close pair does in front of the second while the car crosses the
// first), as those stay drawn, nor one left behind that the cutaway has not yet taken out
// (a rotating cross seen from above just after the car has passed it).
int ExpectNoFrameOut(const FramingCheck& check, const std::string& track) {
    int out = 0;
    for (const auto& [camera, t] : check.byCamera) {
        EXPECT_EQ(t.obstacleAheadInWay, 0) << track << ", " << camera << ": an obstacle still ahead in the way";
        out += t.obstacleAheadInWay;
        const int behind = t.obstacleInWay - t.obstacleAheadInWay;
        EXPECT_EQ(behind, 0) << track << ", " << camera << ": an obstacle left behind in the way";
        out += behind;
        EXPECT_EQ(t.Out(), 0) << track << ", " << camera << ": car out " << t.carOut[0] << " / " << t.carOut[1]
                              << ", obstacle out " << t.obstacleOut[0] << " / " << t.obstacleOut[1];
        EXPECT_EQ(t.Hidden(), 0) << track << ", " << camera << ": car hidden " << t.carHidden << ", obstacle hidden "
                                 << t.obstacleHidden << ", view covered " << t.covered;
        out += t.Out() + t.Hidden();
    }
    return out;
}

// Every `stride`-th index from 0, and `last` always.
std::vector<int> Spread(int last, int stride) {
    std::vector<int> indices;
    for (int i = 0; i < last; i += stride) indices.push_back(i);
    indices.push_back(last);
    return indices;
}

// Every shipped race played by the perfect bot: each frame the active camera shows the
// player's car and, on the approach, the obstacle ahead inside the safe area of a portrait
// and a landscape screen, with no scenery, bridge or other stretch of road hiding them or
// standing close in front of the lens.
TEST_F(RaceTest, EveryCameraFramesTheCarAndTheObstacleAhead) {
#ifdef LINERACER_ASSERTS
    // Checked (debug, sanitizer) builds run some 20 times slower and the sight lines cost
    // about 20 s a race there: five races (an odd step, so both kinds), the last one
    // included; the release suite and tools/framingreport cover every race.
    constexpr int kStride = 79;
#else
    constexpr int kStride = 1;
#endif
    int out = 0;
    for (int race : Spread(239, kStride)) {
        FramingCheck check;
        ASSERT_TRUE(check.PlayRace(engine(), race, 1 + static_cast<uint64_t>(race))) << race;
        out += ExpectNoFrameOut(check, "race " + std::to_string(race));
    }
    EXPECT_EQ(out, 0);
    ClearLogs();
}

// The 24 bonus levels the same way: the copy the camera follows (the next one once a copy
// has ended) and the hammer ahead on its line.
TEST_F(RaceTest, TheBonusCameraFramesTheFollowedCopyAndTheHammerAhead) {
#ifdef LINERACER_ASSERTS
    constexpr int kStride = 7;
#else
    constexpr int kStride = 1;
#endif
    int out = 0;
    for (int bonus : Spread(23, kStride)) {
        FramingCheck check;
        ASSERT_TRUE(check.PlayBonus(engine(), bonus, 1 + static_cast<uint64_t>(bonus))) << bonus;
        ASSERT_FALSE(check.byCamera.empty()) << "bonus " << bonus << " was sampled";
        out += ExpectNoFrameOut(check, "bonus " + std::to_string(bonus));
    }
    EXPECT_EQ(out, 0);
    ClearLogs();
}

// The first picture of race 0 once its matching screen is gone, drawn for real without the
// controls over it: road right behind the car (not the ground under the road's cut end),
// and no start banner seen from below as a band across the top.
TEST_F(RaceTest, FirstPictureOfTheRaceShowsRoadUnderTheCarAndNoBandOnTop) {
    std::string error;
    GlRenderBackend* gl = AttachHiddenWindow(engine(), 540, 960, error);
    if (!gl) GTEST_SKIP() << "no GL window: " << error;
    RaceDevEntry::Options o;
    o.race = 0;
    ASSERT_TRUE(RaceDevEntry::Start(engine(), o));
    ASSERT_TRUE(StepUntil([&] { GameObject* p = Find("Canvas/PanelReady"); return p && p->activeInHierarchy(); }, 10));
    Find("Canvas")->SetActive(false);
    Step();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(gl->Capture(w, h, rgba));
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]; };
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    Transform* car = Find("PlayerCar")->transform();
    for (float behind : {2.5f, 3.5f}) {
        const Vector3 s = camera->WorldToScreenPoint(car->position() - car->forward() * behind, w, h);
        ASSERT_TRUE(s.z > 0 && s.x >= 0 && s.x < w && s.y >= 0 && s.y < h) << behind << " m behind the car is in the picture";
        const uint8_t* p = pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        EXPECT_LT(hi - lo, 40) << behind << " m behind the car: grey road, not coloured ground (" << int(p[0]) << ", "
                               << int(p[1]) << ", " << int(p[2]) << ")";
    }
    // Low in the picture (over the advertisement strip), behind the start line: road there too.
    for (int x : {w / 10, w / 2, w - w / 10}) {
        const uint8_t* p = pixel(x, h / 8);
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        EXPECT_LT(hi - lo, 40) << "low in the picture at x " << x << ": road (" << int(p[0]) << ", " << int(p[1]) << ", "
                               << int(p[2]) << ")";
    }
    int banner = 0;
    const int rows = h / 10;
    for (int y = h - rows; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = pixel(x, y);
            banner += p[0] > 200 && p[1] < 120 && p[2] < 150;
        }
    EXPECT_LT(banner, rows * w / 50) << "banner-coloured pixels across the top tenth";
    ClearLogs();
}

}  // namespace
