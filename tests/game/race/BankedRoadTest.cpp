// Banked bends as the cars drive them: each car leans with the road, sits on it on its
// wheels and never sinks into it, and the perfect bot still wins without a wreck.
#include <cmath>
#include <string>
#include <vector>

#include "dev/RaceDevEntry.h"
#include "dev/RaceRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

// Brings an angle into -180 to 180, so that a lean to the other side reads as a small negative
// number: 350 becomes -10.
float Signed(float degrees) { return std::remainder(degrees, 360.0f); }

}  // namespace

// Drives each sampled race frame by frame with the bot at the wheel and compares every car with
// the target on its own track line. Faults are counted per car and gathered as text, so one run
// reports all bad races instead of stopping at the first.
TEST_F(RaceTest, CarsLeanWithBankedBendsAndStayOnTheRoad) {
#ifdef LINERACER_ASSERTS
    // From race 1, a stride of 79 visits races 1, 80, 159 and 238, while 6 visits forty races, all
    // with odd indices.
    constexpr int kStride = 79;  // checked builds run many times slower
#else
    constexpr int kStride = 6;
#endif
    std::vector<std::string> problems;
    int bankedFrames = 0;
    float steepest = 0;
    for (int race = 1; race < 240; race += kStride) {
        const std::string where = "race " + std::to_string(race);
        RaceDevEntry::Options options;
        options.race = race;
        options.autoplay = true;
        // Fixed per race, so a race that fails can be repeated with the same seed.
        options.seed = 1 + static_cast<uint64_t>(race);
        ASSERT_TRUE(RaceDevEntry::Start(engine(), options)) << where;
        Step();
        GameObject* dev = Find("RaceDev");
        // Held as a Ref because frames run while it is kept; the loop and the assert after it test
        // it again before use.
        Ref<RaceRecorder> recorder = dev ? dev->GetComponent<RaceRecorder>() : nullptr;
        ASSERT_TRUE(recorder) << where;
        struct Car {
            Ref<GameObject> body, target;
            std::vector<Ref<WheelCollider>> wheels;
            int sunk = 0, off = 0, leaning = 0;
        };
        std::vector<Car> cars;
        for (const char* name : {"PlayerCar", "Ai1", "Ai2"}) {
            GameObject* body = GameObject::Find(name);
            GameObject* target = Find(std::string("Track/Curvay") + name + "/curvayTarget");
            // A car missing from this race is left out, and the others are still measured.
            if (!body || !target) continue;
            Car c{body, target, {}};
            for (WheelCollider* w : body->GetComponentsInChildren<WheelCollider>(true)) c.wheels.emplace_back(w);
            cars.push_back(std::move(c));
        }
        // At 60 steps a second this allows 320 seconds. A race still undecided then is reported as
        // a problem below.
        for (int frame = 0; frame < 320 * 60 && recorder && !recorder->outcome().decided; ++frame) {
            Step();
            for (Car& c : cars) {
                GameObject* body = c.body.get();
                GameObject* target = c.target.get();
                if (!body || !target || !body->activeInHierarchy()) continue;
                auto* drive = body->GetComponent<WheelDriveMy>();
                auto* rb = body->GetComponent<Rigidbody>();
                // Frames in which the car isn't driven by physics say nothing about how it sits on
                // the road.
                if (!drive || !drive->enabled() || !rb || rb->isKinematic) continue;
                const float roll = Signed(target->transform()->eulerAngles().z);
                if (std::fabs(roll) < 4) continue;
                // Counts cars, not frames: three cars on a bank in one frame add three.
                ++bankedFrames;
                steepest = std::max(steepest, std::fabs(roll));
                // The line rides half a metre over the road; the body's origin sits on it.
                const float above = body->transform()->position().y - (target->transform()->position().y - 0.5f);
                // A target at height 2 puts the road at 1.5, so a body at 1.2 is 0.3 below it and
                // counts, while one at 1.3 is within the tolerance.
                if (above < -0.25f) c.sunk++;
                int grounded = 0;
                // Each wheel adds 0 or 1, and a wheel that no longer exists adds 0.
                for (const Ref<WheelCollider>& w : c.wheels) grounded += w && w->isGrounded();
                if (grounded < 2) c.off++;
                // Both angles are signed before subtracting: a body at 351.5 reads as -8.5 and
                // differs from a road at -8 by 0.5, not by almost a full turn.
                if (std::fabs(Signed(body->transform()->eulerAngles().z) - roll) > 1.0f) c.leaning++;
            }
        }
        ASSERT_TRUE(recorder) << where;
        const RaceRecorder::Outcome& outcome = recorder->outcome();
        // For the opponents only wrecks after fair advice count; one that was misled at a barrier
        // may crash without failing the race.
        if (!outcome.decided || !outcome.won || outcome.racers[0].wrecks > 0 ||
            outcome.racers[1].wrecksFair + outcome.racers[2].wrecksFair > 0)
            problems.push_back(where + ": " + outcome.Line());
        for (const Car& c : cars) {
            const std::string who = where + " " + (c.body ? c.body->name : std::string("?"));
            // A frame or two off a crest of a climbing bend is no fault; a car sinking is.
            if (c.sunk > 0) problems.push_back(who + ": under the road for " + std::to_string(c.sunk) + " frames");
            if (c.off > 6) problems.push_back(who + ": off its wheels for " + std::to_string(c.off) + " frames on a bank");
            if (c.leaning > 2) problems.push_back(who + ": leaning apart from the road for " + std::to_string(c.leaning) + " frames");
        }
    }
    // Without these two checks the test would pass if no car ever met a banked bend.
    EXPECT_GT(bankedFrames, 1000);
    EXPECT_GE(steepest, 8.0f) << "bends bank so a player sees it";
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    ClearLogs();
}
