/*
 * Drives the race scene's control object through fabricated scenes: each test registers car and
 * track templates, loads scene text, then reads the control's fields, the shared DataManager and
 * the stored preferences. Templates have to be in place before the scene loads, because the track
 * is built and the racers' records are filled during that load. The DataManager outlives a scene,
 * so a test can hand a race number, a final's permission or a promoted opponent to the next load.
 * Checks on the car bodies come after a frame step where they depend on a body having bound to its
 * record.
 */
#include "core/StaticConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "race/MotorControllerMy.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

const StaticConfig& Keys() { return StaticConfig::Instance(); }

// The race played is decided during the load from the stored number, the final's permission, the
// bonus count and the test mode. Even numbers are qualifiers with three racers and odd ones are
// finals with two.
TEST_F(RaceTest, LoadSceneCarPicksTheRace) {
    struct Case {
        const char* label;
        int stored;       // levelInfoKey before the scene
        // Permission for a final, set on the DataManager before the load. The load uses it up: it
        // reads false afterwards whichever race was chosen.
        bool jueSai;
        int jiangLiLevel;
        int interior;     // -1: test mode off
        int played;       // race index built
        bool bonus;       // the bonus scene is requested instead
        int jiangLiAfter;
    };
    // Stored 7 without permission falls back to its qualifier, 6, while with permission it stays
    // 7. Stored 10 asks for the bonus scene only while the bonus count is 0. Test mode ignores the
    // stored 3: big level 12 gives race 2 * 12 = 24 and raises the bonus count to 2.
    const Case cases[] = {
        {"final without permission steps back", 7, false, 0, -1, 6, false, 0},
        {"qualifier clears jueSai", 6, true, 0, -1, 6, false, 0},
        {"bonus owed at 10", 10, false, 0, -1, 10, true, 0},
        {"bonus already played at 10", 10, false, 1, -1, 10, false, 1},
        {"no bonus at 8", 8, false, 0, -1, 8, false, 0},
        {"test mode big level 12", 3, false, 0, 12, 24, false, 2},
        {"final with permission", 7, true, 0, -1, 7, false, 0},
    };
    AddCars();
    // One template for each race number the cases end up playing. They are registered once and
    // serve all the loads below.
    for (int index : {6, 7, 8, 10, 24}) {
        TrackOptions track;
        track.threeRacers = index % 2 == 0;
        AddTemplate("LevelDesign/Track" + std::to_string(index), TrackJson(track));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The order matters: the stored numbers are written before the DataManager is reset, so
        // that the fresh one starts from them, and jueSai is set after the reset, which would
        // otherwise discard it.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(Keys().levelInfoKey, c.stored);
        PlayerPrefs::SetInt(Keys().jiangLiLevel, c.jiangLiLevel);
        DataManager::ResetInstanceForTests();
        dm().jueSai = c.jueSai;
        const std::string fields = c.interior >= 0
                                       ? "\"useInteriorLeve\": true, \"interiorleve\": " + std::to_string(c.interior)
                                       : "";
        LoadSceneJson(SceneJson(fields));

        GameControl* gc = control();
        ASSERT_TRUE(gc);
        EXPECT_EQ(gc->leve, c.played);
        EXPECT_EQ(dm().leve, c.played);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys().levelInfoKey), c.played);
        EXPECT_FALSE(dm().jueSai);
        EXPECT_EQ(dm().jiangLiGuan, c.bonus);
        // Scene 1 is the bonus scene; -1 means that no scene change is pending.
        EXPECT_EQ(engine().pendingSceneIndex(), c.bonus ? 1 : -1);
        EXPECT_EQ(dm().jiangLiLevel, c.jiangLiAfter);
        // Test mode also writes the bonus count it worked out back to the preferences, not just to
        // the DataManager.
        if (c.interior >= 0) {
            EXPECT_EQ(PlayerPrefs::GetInt(Keys().jiangLiLevel), c.jiangLiAfter);
        }
        // The track is built in every case, under the name the car bodies look for.
        EXPECT_TRUE(Find("Track/CurvayPlayerCar/curvayTarget"));
        // When the bonus scene is requested no racer records are made, so all three slots stay
        // null. Otherwise slot 0 is the player, slot 1 the first opponent, and slot 2 is filled in
        // qualifiers only.
        EXPECT_EQ(gc->playerMessages[0] != nullptr, !c.bonus);
        EXPECT_EQ(gc->playerMessages[1] != nullptr, !c.bonus);
        EXPECT_EQ(gc->playerMessages[2] != nullptr, !c.bonus && c.played % 2 == 0);
        if (gc->playerMessages[0]) {
            EXPECT_EQ(gc->playerMessages[0]->type, 3);
            EXPECT_EQ(gc->playerMessages[1]->type, 1);
        }
        if (gc->playerMessages[2]) {
            EXPECT_EQ(gc->playerMessages[2]->type, 2);
        }
        if (c.bonus) {
            engine().RequestScene(-1);  // stay here: the checks below need the race scene
            continue;
        }
        // Bodies bind to their records.
        Step();
        WheelDriveMy* player = FindComponent<WheelDriveMy>("PlayerCar");
        EXPECT_EQ(player->playerMessage, gc->playerMessages[0]);
        // The second opponent's body is part of the scene in finals too, and is switched off
        // there.
        EXPECT_EQ(Find("Ai2")->activeSelf(), c.played % 2 == 0);
    }
}

TEST_F(RaceTest, OpponentsComeFromTheNicknamesAndTheCarTable) {
    TrackOptions track;
    LoadRace(0, track);
    GameControl* gc = control();
    for (int slot : {1, 2}) {
        const auto& racer = gc->playerMessages[slot];
        ASSERT_TRUE(racer);
        EXPECT_NE(std::find(dm().carName.begin(), dm().carName.end(), racer->name), dm().carName.end());
        EXPECT_GE(racer->carMessage.carFBXID, 0);
        EXPECT_LT(racer->carMessage.carFBXID, static_cast<int>(dm().carData.size()));
    }
    // LoadAi puts each opponent's model last into its holder and hands its trail to the body.
    gc->LoadAi();
    // The holder has three children with the model last, so index 2 is the model. Its name carries
    // the table id from the racer's record, which ties the visible car to the record.
    for (const char* body : {"Ai1", "Ai2"}) {
        Transform* holder = Find(std::string(body) + "/Holder")->transform();
        ASSERT_EQ(holder->childCount(), 3);
        const int id = gc->playerMessages[std::string(body) == "Ai1" ? 1 : 2]->carMessage.carFBXID;
        EXPECT_EQ(holder->GetChild(2)->gameObject()->name, "Car" + std::to_string(id));
        EXPECT_TRUE(FindComponent<WheelDriveMy>(body)->weiQi);
    }
}

// Both colour materials are registered before the race loads, since the player's model already
// wears the first one after that load.
TEST_F(RaceTest, PlayerCarIsReplacedColouredAndTuned) {
    engine().resources().Add(typeid(Material), "CarMaterial/E53935", std::make_unique<Material>("E53935"));
    engine().resources().Add(typeid(Material), "CarMaterial/1E88E5", std::make_unique<Material>("1E88E5"));
    TrackOptions track;
    LoadRace(0, track);
    Step();
    Transform* holder = Find("PlayerCar/Holder")->transform();
    ASSERT_EQ(holder->childCount(), 3);
    // Looks the shell up afresh on each call: replacing the car puts a new model at index 2, and a
    // shell kept from before would belong to the old one.
    auto shellMaterial = [&] {
        Transform* shell = DataManager::FindDeepChild(holder->GetChild(2), "cheshen");
        return shell->gameObject()->GetComponent<MeshRenderer>()->material;
    };
    EXPECT_EQ(shellMaterial()->name, "E53935");
    auto* motor = Motor<MotorControllerMy>("PlayerCar");
    const CarData& owned = dm().carData.at(0);
    ASSERT_EQ(dm().selectedCarID, 0);
    EXPECT_FLOAT_EQ(motor->MaxSpeed, CarTableItem(owned.speed, 0));
    EXPECT_FLOAT_EQ(motor->accelerated, CarTableItem(owned.addSpeed, 0));
    EXPECT_FLOAT_EQ(motor->deceleration, CarTableItem(owned.subSpeed, 0));

    // The garage closes twice: the old model goes at the end of the frame.
    dm().selectedCarColor = 1;
    // Only the speed level of car 0 is raised, to 2. Acceleration and deceleration must therefore
    // still come from item 0 of their tables.
    PlayerPrefs::SetInt(StaticConfig::Key(Keys().unlockCarSpeed, 0), 2);
    const float levelZeroSpeed = motor->MaxSpeed;
    EventCenter::Broadcast(EventTypeGame::UpadtePlayerCar);
    Step();
    EventCenter::Broadcast(EventTypeGame::UpadtePlayerCar);
    Step();
    ASSERT_EQ(holder->childCount(), 3);
    EXPECT_EQ(shellMaterial()->name, "1E88E5");
    EXPECT_FLOAT_EQ(motor->MaxSpeed, CarTableItem(owned.speed, 2));
    EXPECT_GT(motor->MaxSpeed, levelZeroSpeed);
    EXPECT_FLOAT_EQ(motor->accelerated, CarTableItem(owned.addSpeed, 0)) << "acceleration keeps its own level";
    EXPECT_FLOAT_EQ(motor->deceleration, CarTableItem(owned.subSpeed, 0));

    // A trial car keeps its template's look and drives at the car's top level.
    EventCenter::Broadcast(EventTypeGame::TryPlayerCar, 5);
    Step();
    EXPECT_TRUE(dm().isShiYong);
    EXPECT_EQ(control()->playerMessages[0]->carMessage.carFBXID, 5);
    EXPECT_EQ(holder->GetChild(2)->gameObject()->name, "Car5");
    const CarData& trial = dm().carData.at(5);
    EXPECT_FLOAT_EQ(motor->MaxSpeed, CarTableItem(trial.speed, -1));
    EXPECT_FLOAT_EQ(motor->accelerated, CarTableItem(trial.addSpeed, -1));
    EXPECT_FLOAT_EQ(motor->deceleration, CarTableItem(trial.subSpeed, -1));
}

// FF8000 splits into FF, 80 and 00, that is 255, 128 and 0, giving 1, 128 / 255 and 0 with full
// alpha.
TEST_F(RaceTest, FogColourComesFromTheTrack) {
    const std::string camera = R"(, {"name": "Main Camera", "components": [{"type": "Camera"}]})";
    AddCars();
    TrackOptions fog;
    fog.fogColor = "FF8000";
    AddTemplate("LevelDesign/Track0", TrackJson(fog));
    AddTemplate("LevelDesign/Track2", TrackJson(TrackOptions{}));

    LoadSceneJson(SceneJson("", camera));
    ASSERT_TRUE(control()->mainCamera);
    const Color expected(1, 128 / 255.0f, 0, 1);
    EXPECT_EQ(RenderSettings::fogColor(), expected);
    EXPECT_EQ(FindComponent<Camera>("Main Camera")->backgroundColor, expected);

    // The scene has the same camera as before, but this track names no fog colour, so the control
    // leaves its camera reference empty.
    dm().leve = 2;
    LoadSceneJson(SceneJson("", camera));
    EXPECT_FALSE(control()->mainCamera);
}

// Racers who have not finished when the race is decided fill the remaining places in slot order:
// with finishers 2 then 0, the places are 2, 0, 1. In a qualifier that the player passes, the best
// placed opponent is promoted; a lost qualifier or a final promotes nobody.
TEST_F(RaceTest, RankingDecidesOnceAndPromotes) {
    // Finishers by playerMessages slot: 0 player, 1 first opponent, 2 second opponent.
    struct Case {
        const char* label;
        int leve;
        std::vector<int> finishers;
        std::vector<int> places;  // slots of places 1..3, -1 empty
        bool succeed;
        int promoted;             // slot of jinJiAI, -1 untouched
    };
    const Case cases[] = {
        {"player wins the qualifier", 0, {0}, {0, 1, 2}, true, 1},
        {"opponent 2 first, player second", 0, {2, 0}, {2, 0, 1}, true, 2},
        {"opponent 1 first, player second", 0, {1, 0}, {1, 0, 2}, true, 1},
        {"player third", 0, {1, 2, 0}, {1, 2, 0}, false, -1},
        {"player wins the final", 1, {0, 1}, {0, 1, -1}, true, -1},
        {"opponent wins the final", 1, {1, 0}, {1, 0, -1}, false, -1},
    };
    AddCars();
    AddTemplate("LevelDesign/Track0", TrackJson(TrackOptions{}));
    TrackOptions final;
    final.threeRacers = false;
    AddTemplate("LevelDesign/Track1", TrackJson(final));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The DataManager is shared by all the cases, so a promotion left from the previous one
        // would spoil the check for an untouched jinJiAI.
        dm().jinJiAI = nullptr;
        dm().leve = c.leve;
        // Without this permission an odd race would step back to its qualifier during the load.
        dm().jueSai = c.leve % 2 == 1;
        LoadSceneJson(SceneJson());
        GameControl* gc = control();
        EventCounter succeed(EventTypeGame::ShowPanelSucceed), failed(EventTypeGame::ShowPanelFailed);

        gc->Ranking(gc->playerMessages[0]);  // before the start: ignored
        EXPECT_EQ(gc->ranking, 0);
        gc->gameGo = true;
        // Finishers reported after the decision must change nothing: in the final won by the
        // player, opponent 1 still comes in, yet the panel event is counted once.
        for (int slot : c.finishers) gc->Ranking(gc->playerMessages[slot]);

        EXPECT_FALSE(gc->gameGo);
        EXPECT_EQ(succeed.count, c.succeed ? 1 : 0);
        EXPECT_EQ(failed.count, c.succeed ? 0 : 1);
        // Places count from 1, so index 0 stays empty.
        EXPECT_FALSE(gc->rankingMassage[0]);
        for (int place = 1; place <= 3; ++place) {
            const int slot = c.places[place - 1];
            EXPECT_EQ(gc->rankingMassage[place], slot < 0 ? nullptr : gc->playerMessages[slot]) << "place " << place;
        }
        EXPECT_EQ(dm().jinJiAI, c.promoted < 0 ? nullptr : gc->playerMessages[c.promoted]);
    }
}

TEST_F(RaceTest, PromotedOpponentRacesTheFinal) {
    AddCars();
    AddTemplate("LevelDesign/Track0", TrackJson(TrackOptions{}));
    TrackOptions final;
    final.threeRacers = false;
    AddTemplate("LevelDesign/Track1", TrackJson(final));
    LoadSceneJson(SceneJson());
    GameControl* gc = control();
    gc->gameGo = true;
    gc->Ranking(gc->playerMessages[2]);
    gc->Ranking(gc->playerMessages[0]);
    // The shared pointer keeps the record alive through the next load, so the final can be checked
    // for the very same object and not just an equal one.
    const std::shared_ptr<PlayerMessage> promoted = gc->playerMessages[2];
    ASSERT_EQ(dm().jinJiAI, promoted);

    dm().leve = 1;
    dm().jueSai = true;
    LoadSceneJson(SceneJson());
    // The promoted opponent held slot 2 in the qualifier and moves to slot 1, the only opponent
    // slot of a final.
    EXPECT_EQ(control()->playerMessages[1], promoted);
    EXPECT_FALSE(control()->playerMessages[2]);
    // In a final the player takes the second opponent's qualifier lane.
    Step();
    EXPECT_FLOAT_EQ(Find("PlayerCar")->transform()->position().x, 4);
    EXPECT_FALSE(Find("Ai2")->activeSelf());
}

}  // namespace
