#pragma once
#include <string>
#include <vector>

#include "bonus/AwardSceneContor.h"
#include "bonus/MotorControllerMyAward.h"
#include "bonus/WheelDriveMyAward.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventCounter.h"

// The bonus scene as shipped (scene 1), on a small straight bonus track served from code:
// three lanes along +Z on flat ground, coins, barriers and a finish where a test asks.
class BonusTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DataManager& dm() { return DataManager::Instance(); }

    struct TrackOptions {
        float length = 200;            // of each line
        float finishZ = 150;           // "Destination" across the three lanes; < 0: none
        std::vector<std::pair<int, float>> coins;     // (lane 0..2, z)
        std::vector<std::pair<int, float>> barriers;  // (lane 0..2, z): a solid block tagged "barrier"
        std::string colourName = "3366CC";  // the first child's first child; "" leaves it out
    };
    static std::string TrackJson(const TrackOptions& options);
    // Serves the track as "JiangLiLevel/JiangLi" + jiangLiLevel and loads scene 1; without
    // panels the scene's "Canvas" is left out, so a test starts the level itself.
    void LoadBonus(const TrackOptions& options, bool withPanels = false);
    void LoadBonus() { LoadBonus(TrackOptions{}); }

    AwardSceneContor* control() { return FindComponent<AwardSceneContor>("Control"); }
    WheelDriveMyAward* Body(int copy);
    MotorControllerMyAward* Motor(int copy);
    static const char* BodyName(int copy);
    void Hold(bool held);
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0, frames = static_cast<int>(seconds * 60); i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};
