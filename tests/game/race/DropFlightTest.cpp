// The drops of the shipped tracks as the cars meet them: every car that reaches a lip at
// speed leaves the road for a few tenths of a second and comes down on its wheels, with
// no wreck, no second hop off the road and no stall, and the perfect bot still wins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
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

constexpr float kFrame = 1.0f / 60;

// Races whose template has drops, read from the generated files.
std::vector<int> RacesWithDrops() {
    std::vector<int> out;
    for (int race = 0; race < 240; ++race) {
        std::ifstream in(std::string(LINERACER_TEST_ASSETS) + "/LevelDesign/Track" + std::to_string(race) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"Drops\"") != std::string::npos) out.push_back(race);
    }
    return out;
}

struct Lip {
    Vector3 position;
    Vector3 forward;
};

// One car's time off the road: every wheel in the air.
struct Flight {
    std::string car;
    float seconds = 0;
    float speed = 0;        // horizontal, metres per second, at take-off
    int lip = -1;           // the drop it took off from, -1 none
    float landingVy = 0;    // vertical speed at touch-down
    bool hopped = false;    // left the road again within half a second of landing
};

constexpr float kSettle = 0.5f;  // seconds after a landing the car must be driving on as before

struct CarWatch {
    Ref<GameObject> body;
    std::vector<Ref<WheelCollider>> wheels;
    Vector3 last;
    float airborne = 0;     // seconds in the air so far, 0 on the road
    float sinceLanding = 10;
    Flight current;
    Flight landed;          // the last flight, until it has settled
};

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}


// Plays `race` with the perfect bot (the player's car at `maxSpeed` when above 0, else
// the stock car) and adds every car's flights, and what went wrong, to the lists.
void FlyRace(Engine& engine, int race, float maxSpeed, std::vector<Flight>& flights, std::vector<std::string>& problems,
             int& lipsMet) {
    const std::string where = "race " + std::to_string(race) + (maxSpeed > 0 ? " at " + std::to_string(int(maxSpeed)) + " m/s" : "");
    RaceDevEntry::Options options;
    options.race = race;
    options.autoplay = true;
    options.seed = 1 + static_cast<uint64_t>(race);
    if (!RaceDevEntry::Start(engine, options)) {
        problems.push_back(where + ": does not start");
        return;
    }
    engine.StepFrames(1);
    GameObject* dev = GameObject::Find("RaceDev");
    Ref<RaceRecorder> recorder = dev ? dev->GetComponent<RaceRecorder>() : nullptr;
    GameObject* track = GameObject::Find("Track");
    Transform* drops = track ? track->transform()->Find("Drops") : nullptr;
    if (!recorder || !drops) {
        problems.push_back(where + ": no recorder or no drops");
        return;
    }
    std::vector<Lip> lips;
    for (Transform* t : drops->children()) lips.push_back({t->position(), t->forward()});
    std::vector<CarWatch> cars;
    for (const char* name : {"PlayerCar", "Ai1", "Ai2"}) {
        GameObject* body = GameObject::Find(name);
        if (!body) continue;
        CarWatch w;
        w.body = body;
        for (WheelCollider* wheel : body->GetComponentsInChildren<WheelCollider>(true)) w.wheels.emplace_back(wheel);
        w.last = body->transform()->position();
        w.current.car = name;
        cars.push_back(std::move(w));
    }
    if (maxSpeed > 0)
        if (auto* player = cars.empty() ? nullptr : cars[0].body->GetComponent<WheelDriveMy>()) {
            player->MaxSpeed = maxSpeed;
            player->accelerated = 80;
            player->UpdateSpeed();
        }
    // Which lips each car passed at speed (and when), and took off from.
    std::vector<std::vector<std::pair<int, int>>> passedFast(cars.size());
    std::vector<std::vector<int>> tookOff(cars.size());
    const int maxFrames = static_cast<int>(320 / kFrame);
    int frame = 0;
    for (; frame < maxFrames && recorder && !recorder->outcome().decided; ++frame) {
        engine.StepFrames(1);
        for (size_t c = 0; c < cars.size(); ++c) {
            CarWatch& w = cars[c];
            GameObject* body = w.body.get();
            if (!body || !body->activeInHierarchy()) continue;
            auto* drive = body->GetComponent<WheelDriveMy>();
            auto* rb = body->GetComponent<Rigidbody>();
            const Vector3 p = body->transform()->position();
            const float speed = std::hypot(p.x - w.last.x, p.z - w.last.z) / kFrame;
            const Vector3 before = w.last;
            w.last = p;
            const bool wrecked = drive && drive->teXiao && drive->teXiao->activeSelf();
            if (w.sinceLanding < kSettle && w.landed.lip >= 0 && wrecked)
                problems.push_back(where + ": " + w.landed.car + " wrecked after landing");
            // Only a car driving on its line: not wrecked, respawning or finished.
            const bool driving = drive && drive->enabled() && rb && !rb->isKinematic;
            if (!driving) {
                w.airborne = 0;
                w.sinceLanding = 10;
                continue;
            }
            for (size_t k = 0; k < lips.size(); ++k) {
                const float a = Vector3::Dot(before - lips[k].position, lips[k].forward);
                const float b = Vector3::Dot(p - lips[k].position, lips[k].forward);
                const Vector3 off = p - lips[k].position;
                if (a < 0 && b >= 0 && std::hypot(off.x, off.z) < 8 && speed > 12) passedFast[c].push_back({static_cast<int>(k), frame});
            }
            int grounded = 0;
            for (const Ref<WheelCollider>& wheel : w.wheels) grounded += wheel && wheel->isGrounded();
            const float settled = w.sinceLanding;
            w.sinceLanding += kFrame;
            if (settled < kSettle && w.sinceLanding >= kSettle && w.landed.lip >= 0 && speed < 0.8f * w.landed.speed)
                problems.push_back(where + ": " + w.landed.car + " slowed to " + std::to_string(speed) +
                                   " m/s after landing");
            if (grounded == 0) {
                if (w.airborne == 0) {
                    w.current.speed = speed;
                    w.current.lip = -1;
                    for (size_t k = 0; k < lips.size(); ++k) {
                        const Vector3 off = p - lips[k].position;
                        const float along = Vector3::Dot(off, lips[k].forward);
                        if (along > -1 && along < 6 && std::hypot(off.x, off.z) < 8) w.current.lip = static_cast<int>(k);
                    }
                    // Off the road again soon after landing from a drop: the landing threw it.
                    w.current.hopped = w.sinceLanding < kSettle && w.landed.lip >= 0;
                }
                w.airborne += kFrame;
                w.current.landingVy = rb->velocity().y;
            } else if (w.airborne > 0) {
                // A physics step off a crest is no flight.
                if (w.airborne > 0.05f) {
                    w.current.seconds = w.airborne;
                    flights.push_back(w.current);
                    if (w.current.lip >= 0) tookOff[c].push_back(w.current.lip);
                    if (w.current.hopped) problems.push_back(where + ": " + w.current.car + " hopped off the road after landing");
                    w.landed = w.current;
                    w.sinceLanding = 0;
                }
                w.airborne = 0;
            }
        }
    }
    if (!recorder) {
        problems.push_back(where + ": the race went away");
        return;
    }
    // A quicker car than the bot's hints were made for may misjudge an obstacle.
    const RaceRecorder::Outcome& outcome = recorder->outcome();
    if (maxSpeed <= 0 && (!outcome.decided || !outcome.won || outcome.racers[0].wrecks > 0 ||
        outcome.racers[1].wrecksFair + outcome.racers[2].wrecksFair > 0))
        problems.push_back(where + ": " + outcome.Line());
    for (size_t c = 0; c < cars.size(); ++c)
        for (auto [k, when] : passedFast[c]) {
            if (frame - when < 60) continue;  // the race ended while it was in the air
            ++lipsMet;
            if (std::find(tookOff[c].begin(), tookOff[c].end(), k) == tookOff[c].end())
                problems.push_back(where + ": " + cars[c].current.car + " kept its wheels on the road over lip " +
                                   std::to_string(k));
        }
}

}  // namespace

// Every car that reaches a lip at speed flies, a few tenths of a second, and lands on its
// wheels: no wreck, no second hop, driving on at its speed; the perfect bot still wins
// cleanly, also in the quickest car with a charge's speed.
TEST_F(RaceTest, CarsFlyOffEveryDropAndLandCleanly) {
    std::vector<int> races = RacesWithDrops();
    EXPECT_GE(races.size(), 10u) << "drops on a handful of tracks";
    ASSERT_FALSE(races.empty());
#ifdef LINERACER_ASSERTS
    // Checked builds run many times slower: the first, a middle and the last of them.
    races = {races.front(), races[races.size() / 2], races.back()};
#endif
    std::vector<Flight> flights;
    std::vector<std::string> problems;
    int lipsMet = 0;
    for (int race : races)
        for (float maxSpeed : {0.0f, 30.0f}) FlyRace(engine(), race, maxSpeed, flights, problems, lipsMet);
    std::vector<float> seconds, vy;
    for (const Flight& f : flights) {
        if (f.lip < 0) continue;
        seconds.push_back(f.seconds);
        vy.push_back(-f.landingVy);
        // A short hop, not a jump: the fastest car off the highest kicker stays up 36 frames.
        if (f.seconds < 0.15f || f.seconds > 0.65f || f.landingVy < -5)
            problems.push_back(f.car + " flew " + std::to_string(f.seconds) + " s off a drop at " +
                               std::to_string(f.speed) + " m/s and landed at " + std::to_string(-f.landingVy) + " m/s");
    }
    EXPECT_GE(lipsMet, 2 * static_cast<int>(races.size()));
    ASSERT_FALSE(seconds.empty());
    std::printf("drops: %zu flights in %zu races, %.2f s median (%.2f-%.2f), landing at %.1f m/s down (%.1f-%.1f); "
                "%zu flights elsewhere\n",
                seconds.size(), races.size(), Median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()), Median(vy), *std::min_element(vy.begin(), vy.end()),
                *std::max_element(vy.begin(), vy.end()), flights.size() - seconds.size());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    ClearLogs();
}
