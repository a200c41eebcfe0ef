#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "race/GameControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventCounter.h"

// A fresh engine, an empty bus and a fresh DataManager on the shipped tables; small track
// and car templates are served from code, so every test builds the race it needs.
class RaceTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DataManager& dm() { return DataManager::Instance(); }

    // Serves a template compiled from `json` under `path` ("LevelDesign/Track0").
    void AddTemplate(const std::string& path, const std::string& json);
    // "Car/Car" + id for every row of the car table: a shell "cheshen", a trail "carweiqi".
    void AddCars();

    // One obstacle of a test track: a danger zone tagged "barrierParent" around a pass zone
    // "Barrier" (with BarrierCycle) and a part tagged "barrier" across the lanes listed.
    struct Obstacle {
        float z = 100;           // where the moving part crosses the road
        std::vector<float> partLanesX = {};  // lanes blocked by a solid part (x of the lane)
        std::string cycle;       // extra BarrierCycle fields, JSON members ("\"begin1\":[0.2]...")
        bool animated = false;   // a looping 1 s cycle and knock-offs that hide Part0
        // A gate instead: Part0 blocks the lanes in the first half of a 2 s cycle and is
        // lifted clear in the second; the player's hint and the opponents' windows say so.
        bool gate = false;
    };
    struct TrackOptions {
        int pieces = 4;          // road pieces of 100 units each along +Z
        bool threeRacers = true; // a qualifier track (has "CurvayAi2")
        std::vector<Obstacle> obstacles;
        std::string playerMotor; // extra MotorControllerMy fields, JSON members
        std::string aiMotor;     // extra fields of both opponents' controllers
        std::string extraObjects;  // more root children, JSON objects after a comma
        std::string fogColor;    // "FogColor" child named by this, when set
        float finishZ = -1;      // "Destination" (default: 10 before the end)
        bool passHint = true;    // a PassHint for the gates
    };
    static std::string TrackJson(const TrackOptions& options);
    // The race part of a scene: "Control", the three bodies, the sound desk, effects.
    static std::string SceneJson(const std::string& gameControlFields = "", const std::string& extraObjects = "");

    // Serves "LevelDesign/Track" + race: four pieces, two gates the perfect bot passes,
    // slow opponents, three racers for a qualifier (even race), two for a final.
    void ServeGateTrack(int race);
    // Serves the track as "LevelDesign/Track" + index and loads the race scene.
    void LoadRace(int index, const TrackOptions& options, const std::string& gameControlFields = "");

    // Item `index` (-1: the last) of a list text of the car table ("[17,17.5,18]"), read
    // here rather than through the car statistics under test.
    static float CarTableItem(const std::string& list, int index);

    GameControl* control() { return FindComponent<GameControl>("Control"); }
    template <class T>
    T* Motor(const std::string& racer) {
        return FindComponent<T>("Track/Curvay" + racer + "/curvayTarget");
    }
    // Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    using EventCounter = ::EventCounter;
};
