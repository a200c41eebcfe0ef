/*
 * Drives short simulated races and checks what the effects did through counters, scene objects and
 * component state. Race tests go through LoadRaceWithEffects, which registers cars and a track,
 * loads the scene, steps once and then starts the race; from there a test advances frames by hand
 * and presses or releases btnMouseDown to drive or stop the car. The banner and camera tests load
 * scenes of their own. Tests that compare words write the language preference and call I18NUpdate
 * first. Some tests load a scene more than once, so pointers into a scene hold only until the next
 * load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "effects/GateBanner.h"
#include "effects/RaceEffects.h"
#include "localization/I18N.h"
#include "localization/Language.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "race/CamFollow.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

using Script::Localization::I18N;
using Script::Localization::Language;

namespace {

class EffectsTest : public RaceTest {
protected:
    // The race scene with the effects watching it.
    void LoadRaceWithEffects(const TrackOptions& track) {
        // Cars and the track template are registered before the scene loads, so its objects can
        // find them as they start.
        AddCars();
        AddTemplate("LevelDesign/Track0", TrackJson(track));
        dm().leve = 0;
        dm().jueSai = false;
        LoadSceneJson(SceneJson("", R"(, {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
            {"name": "Effects", "components": [{"type": "RaceEffects"}]})"));
        effects = FindComponent<RaceEffects>("Effects");
        ASSERT_TRUE(effects);
        Step();  // bodies and controllers start; GameControl clears the shared flags
        // Both flags have to be set after the step above; set earlier, they would be cleared and
        // the car would stay put.
        control()->gameGo = true;
        dm().btnMouseDown = true;
    }
    // Borrowed from the loaded scene and looked up again by each LoadRaceWithEffects call, so its
    // counters belong to the latest race.
    RaceEffects* effects = nullptr;
};

// A coin over the player's lane, its picture on "Spin" as the track generator lays it out.
std::string CoinAt(float z) {
    // The text starts with a comma because it is appended to a list of track objects. With its
    // centre at height 1.1 and a radius of 0.75, the trigger reaches from 0.35 to 1.85 above the
    // ground line.
    return R"(, {"name": "Gold", "tag": "gold", "position": [0, 1.1, )" + std::to_string(z) + R"(],
        "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.75}],
        "children": [{"name": "Spin", "children": [{"name": "Face", "components": [
          {"type": "MeshFilter", "primitive": "cylinder"}, {"type": "MeshRenderer"}]}]}]})";
}

TEST_F(EffectsTest, CoinsSpinUntilTakenThenSparkleOnce) {
    TrackOptions track;
    track.extraObjects = CoinAt(30);
    LoadRaceWithEffects(track);
    Step(10);
    Transform* spin = Find("Track/Gold/Spin")->transform();
    EXPECT_GT(std::abs(spin->localEulerAngles().y), 1) << "the coin turns while it waits";
    EXPECT_EQ(effects->sparkles(), 0);

    ASSERT_TRUE(StepUntil([&] { return !Find("Track/Gold")->activeSelf(); }, 20)) << "the player takes the coin";
    // One more frame lets the effects see the coin switched off, whichever of the two ran first in
    // the frame that took it.
    Step();
    EXPECT_EQ(effects->sparkles(), 1);
    auto* sparkle = FindComponent<ParticleSystem>("Effects/CoinSparkle");
    ASSERT_TRUE(sparkle);
    EXPECT_GT(sparkle->particleCount(), 0);
    const Vector3 at = sparkle->transform()->position();
    EXPECT_NEAR(at.z, 30, 0.01f) << "the sparkle bursts where the coin was";
    const Vector3 turned = spin->localEulerAngles();
    Step(30);
    EXPECT_EQ(effects->sparkles(), 1) << "one sparkle per coin";
    EXPECT_EQ(spin->localEulerAngles().y, turned.y) << "a taken coin stops turning";
}

TEST_F(EffectsTest, AWreckThrowsDebrisAndTheCarHopsBackIntoPlace) {
    TrackOptions track;
    Obstacle wall;
    wall.z = 60;
    wall.partLanesX = {0};
    track.obstacles = {wall};
    LoadRaceWithEffects(track);
    Transform* model = Find("PlayerCar/Holder")->transform();
    // Taken before the crash, because the hop moves this same transform and the checks below need
    // the pose it started from.
    const Vector3 rest = model->localPosition();
    WheelDriveMy* body = FindComponent<WheelDriveMy>("PlayerCar");
    ASSERT_TRUE(StepUntil([&] { return effects->wrecks() > 0; }, 20)) << "the player drives into the wall";
    EXPECT_EQ(effects->wrecks(), 1);
    EXPECT_GT(effects->flyingBits(), 0) << "debris flies";
    // Fifteen frames are a quarter of a second, which catches the car in mid-hop; the 0.6 seconds
    // further down then carry it past the landing.
    Step(15);
    EXPECT_GT(model->localPosition().y, rest.y + 0.3f) << "the car hops";
    dm().btnMouseDown = false;  // stay put after the respawn
    StepSeconds(0.6);
    // Compared exactly, without a tolerance: the hop has to put the stored pose back, as small
    // leftovers would add up over several wrecks.
    EXPECT_EQ(model->localPosition(), rest) << "the hop ends where it began, before the car is put back";
    EXPECT_EQ(model->localRotation(), Quaternion::identity());
    StepSeconds(1.5);
    EXPECT_EQ(effects->flyingBits(), 0) << "the debris is gone";
    EXPECT_TRUE(body->enabled()) << "the car is back on its line";
}

TEST_F(EffectsTest, FinishingThrowsConfettiOnceAndTopSpeedShowsSpeedLines) {
    TrackOptions track;
    track.pieces = 3;
    LoadRaceWithEffects(track);
    auto* body = FindComponent<WheelDriveMy>("PlayerCar");
    body->MaxSpeed = 12;
    body->accelerated = 12;
    // Called after both fields have changed, so that whatever it works out from them uses the new
    // values.
    body->UpdateSpeed();
    ASSERT_TRUE(StepUntil([&] { return effects->speedLines() >= 1; }, 10)) << "speed lines at top speed";
    dm().btnMouseDown = false;
    ASSERT_TRUE(StepUntil([&] { return effects->speedLines() == 0; }, 1)) << "and gone below it";
    EXPECT_FALSE(effects->confettiThrown());
    // At top speed again, but seen from the side, from the front or from high above: no
    // streaks; turned back behind the car, they come back.
    dm().btnMouseDown = true;
    ASSERT_TRUE(StepUntil([&] { return effects->speedLines() >= 1; }, 10)) << "speed lines again at top speed";
    Transform* lens = Find("Main Camera")->transform();
    // Yaw is added to the car's own heading, so a turn of 90 is a side view and 180 a front view
    // whichever way the track points. Pitch is taken as it is, and 60 looks steeply down.
    const float heading = Find("PlayerCar")->transform()->eulerAngles().y;
    for (const Vector3 turn : {Vector3{0, 90, 0}, Vector3{0, 180, 0}, Vector3{60, 0, 0}}) {
        lens->SetEulerAngles({turn.x, heading + turn.y, 0});
        EXPECT_TRUE(StepUntil([&] { return effects->speedLines() == 0; }, 1))
            << "no speed lines with the view turned by " << turn.x << ", " << turn.y;
    }
    // A slight downward tilt still counts as the chase view: 15 degrees must pass where 60 did
    // not.
    lens->SetEulerAngles({15, heading, 0});
    EXPECT_TRUE(StepUntil([&] { return effects->speedLines() >= 1; }, 1)) << "back in the chase view";
    ASSERT_TRUE(StepUntil([&] { return effects->confettiThrown(); }, 60)) << "confetti when the player finishes";
    EXPECT_GE(effects->flyingBits(), 60);
    EXPECT_EQ(effects->wrecks(), 0) << "a finish is no wreck";
}

// Passing an obstacle part close by flashes once with a word in the player's language and a
// swish; passing far from it, or into it, does not.
TEST_F(EffectsTest, NearMissFlashesOnlyForAClosePassThatIsNoWreck) {
    PlayerPrefs::SetInt(StaticConfig::Instance().language, static_cast<int>(Language::ENGLISH));
    I18N::I18NUpdate();
    struct Case {
        float partX;  // the part's middle; it is 3 m wide and the player drives down x = 0
        int flashes;
        bool wreck;
    };
    // Half of the part's 3 m is 1.5, so its near edge is 2.7 - 1.5 = 1.2 m from the driving line
    // in the close case and 7.0 - 1.5 = 5.5 m in the far one. At 0 the part spans -1.5 to 1.5 and
    // blocks the line.
    for (const Case c : {Case{2.7f, 1, false}, Case{7.0f, 0, false}, Case{0.0f, 0, true}}) {
        SCOPED_TRACE("part at x " + std::to_string(c.partX));
        TrackOptions track;
        Obstacle part;
        part.z = 60;
        part.partLanesX = {c.partX};
        track.obstacles = {part};
        LoadRaceWithEffects(track);
        int wordShown = 0, swishes = 0;
        std::string word;
        for (int frame = 0; frame < 9 * 60; ++frame) {
            Step();
            // Looked up again in each frame and required even while hidden: the text object exists
            // from the first frame and is switched on for a flash.
            GameObject* pop = Find("Canvas/NearMissText");
            ASSERT_TRUE(pop);
            if (!pop->activeSelf()) continue;
            // The swish starts with the word.
            if (wordShown++ == 0) {
                // Sampled on the first frame the word is up, so a case adds at most one; a missing
                // source counts as silence.
                const AudioSource* swish = MusicControl::Instance()->near_miss();
                swishes += swish && swish->isPlaying();
            }
            word = pop->GetComponent<Text>()->text;
        }
        EXPECT_EQ(effects->nearMisses(), c.flashes);
        EXPECT_EQ(wordShown > 0, c.flashes > 0);
        EXPECT_EQ(swishes, c.flashes);
        // wordShown counts frames, not flashes. Of the 540 frames played, fewer than 60 may show
        // the word, which is under one second in all.
        EXPECT_LT(wordShown, 60) << "a short pop, not a label";
        if (c.flashes > 0) {
            EXPECT_EQ(word, "Close call!");
        }
        EXPECT_EQ(effects->wrecks() > 0, c.wreck);
        dm().btnMouseDown = false;
    }
}

// Where no frame is ever drawn (headless races, bots, benchmarks) nothing is built or ticked.
TEST_F(EffectsTest, NothingIsMadeWhereNoFrameIsDrawn) {
    // Whether anything is drawn is part of the config an engine is built from, so the fixture's
    // engine is stopped and replaced before any scene is loaded.
    StopEngine();
    EngineConfig config = MakeConfig();
    config.drawsNothing = true;
    engine_ = std::make_unique<Engine>(config);
    ASSERT_TRUE(engine_->drawsNothing());
    TrackOptions track;
    track.extraObjects = CoinAt(30);
    LoadRaceWithEffects(track);
    // Counted before and after the race, to catch objects made at the start as well as those made
    // later, when the coin is taken.
    const int children = Find("Effects")->transform()->childCount();
    StepSeconds(5);
    EXPECT_FALSE(effects->enabled());
    EXPECT_EQ(children, 0);
    EXPECT_EQ(Find("Effects")->transform()->childCount(), 0);
    EXPECT_EQ(effects->sparkles(), 0) << "the coin was taken unseen";
    EXPECT_FALSE(Find("Track/Gold")->activeSelf());
}

// A gate whose banner is lettered on both faces.
constexpr const char* kGate = R"({"name": "Gates", "objects": [{"name": "Gate", "components": [
    {"type": "GateBanner", "key": "gate_start", "background": "#FF4D6D", "letters": "#FFFFFF"}], "children": [
    {"name": "TextFront", "components": [{"type": "MeshFilter", "primitive": "quad"}, {"type": "MeshRenderer"}]},
    {"name": "TextBack", "components": [{"type": "MeshFilter", "primitive": "quad"}, {"type": "MeshRenderer"}]}]}]})";

TEST_F(EffectsTest, GateBannerLettersItsWordInThePlayersLanguageAndFollowsAChange) {
    const std::string& language = StaticConfig::Instance().language;
    PlayerPrefs::SetInt(language, static_cast<int>(Language::ENGLISH));
    I18N::I18NUpdate();
    LoadSceneJson(kGate);
    Step();
    auto* banner = FindComponent<GateBanner>("Gate");
    ASSERT_TRUE(banner && banner->texture());
    EXPECT_EQ(banner->word(), "START");
    for (const char* face : {"Gate/TextFront", "Gate/TextBack"}) {
        auto* r = FindComponent<MeshRenderer>(face);
        ASSERT_TRUE(r && r->material) << face;
        EXPECT_EQ(r->material->texture, banner->texture()) << face;
    }
    // Letters and banner colour both on the texture.
    auto count = [&] {
        // Green tells letters from background: #FFFFFF has 1.0, while #FF4D6D has 77 / 255, about
        // 0.3. Red would not do, as both have it in full. The texture is fetched anew on each call
        // because a language change may replace it.
        int white = 0;
        const Texture2D& t = *banner->texture();
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) white += t.GetPixel(x, y).g > 0.9f;
        return white;
    };
    const int english = count();
    EXPECT_GT(english, 500);
    EXPECT_LT(english, banner->texture()->width() * banner->texture()->height() / 2);

    PlayerPrefs::SetInt(language, static_cast<int>(Language::CHINESE));
    I18N::I18NUpdate();
    // The order matters: the preference is stored, I18NUpdate takes it in, and then the event
    // tells the banner. No frame is stepped before the checks, so the banner has to repaint while
    // it handles the event.
    EventCenter::Broadcast(EventTypeGame::UpdateText);
    EXPECT_EQ(banner->word(), "起点");
    EXPECT_NE(count(), english) << "the texture was painted again";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(EffectsTest, GateBannerWithAnUnknownWordSaysSoOnceAndStaysPlain) {
    I18N::I18NUpdate();
    std::string gate = kGate;
    gate.replace(gate.find("gate_start"), 10, "gate_nowhere");
    LoadSceneJson(gate);
    // Several frames, so that an error reported per frame would show up as more than one.
    Step(3);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("gate_nowhere"), std::string::npos);
    EXPECT_FALSE(FindComponent<GateBanner>("Gate")->texture());
    ClearLogs();
}

// The countdown's fly-in: the camera starts away and comes to rest while the countdown
// is shown; a race started without one cuts it short as soon as the car drives off.
TEST_F(EffectsTest, CameraFliesInDuringTheCountdownOrStopsWhenTheCarDrivesOff) {
    for (bool countdown : {true, false}) {
        SCOPED_TRACE(countdown ? "with a countdown" : "without");
        AddCars();
        AddTemplate("LevelDesign/Track0", TrackJson({}));
        dm().leve = 0;
        const std::string rig = R"(, {"name": "Countdown", "active": false},
            {"name": "Point", "position": [0, 2, 0]},
            {"name": "Rig", "components": [{"type": "CamFollow", "player": "PlayerCar", "obj": "Point",
              "rotateFollow": true, "settleSeconds": 2, "settleFrom": [0, 1, -10], "countdown": "Countdown"}]})";
        LoadSceneJson(SceneJson("", rig));
        Transform* rigT = Find("Rig")->transform();
        Transform* car = Find("PlayerCar")->transform();
        // Measured along the car's own axis, so the value stays comparable while the car drives or
        // turns. It is negative behind the car and grows as the rig closes in.
        auto behind = [&] { return car->InverseTransformPoint(rigT->position()).z; };
        Step();
        const float start = behind();
        Step(30);
        EXPECT_NEAR(behind(), start, 0.5f) << "waits for the countdown or the car";
        if (countdown) {
            Find("Countdown")->SetActive(true);
            StepSeconds(1);
            // Halfway through the 2 settle seconds the rig must have moved but need not have
            // arrived; the next 1.5 seconds take it past the end.
            EXPECT_GT(behind(), start + 2) << "on its way in";
            StepSeconds(1.5);
        } else {
            control()->gameGo = true;
            dm().btnMouseDown = true;
            // A short drive is enough to set the fly-in going; the button is then released so that
            // the rig is measured against a standing car.
            StepSeconds(0.3);
            dm().btnMouseDown = false;
            StepSeconds(2.5);  // the car stops, the rig catches up
        }
        // settleFrom starts the rig 10 further back, so once that offset has run out the reading
        // is the starting one plus 10.
        EXPECT_NEAR(behind(), start + 10, 0.6f) << "at rest behind the car";
        dm().btnMouseDown = false;
    }
}

}  // namespace
