// The generator's clean-run check: a race played along the three lines, on small courses
// whose outcome can be worked out by hand.
#include "tools/trackgen/CleanRunCheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A straight race of `length` metres: the slowest car against two opponents 2 m/s slower.
CleanRunCheck::Course Straight(float length) {
    CleanRunCheck::Course c;
    c.racer[0] = {17.0f, 40.0f, 42.0f};
    c.racer[1] = {15.0f, 26.0f, 30.0f};
    c.racer[2] = {14.7f, 25.0f, 30.0f};
    for (float& f : c.finish) f = length;
    return c;
}

// Time from rest over `d` metres: accelerating to the top speed, then holding it.
float DriveTime(const SpeedModel& m, float d) {
    const float t = m.maxSpeed / m.accel, run = 0.5f * m.maxSpeed * t;
    return d <= run ? std::sqrt(2 * d / m.accel) : t + (d - run) / m.maxSpeed;
}

// One obstacle 150 m down every line; its parts reach 2 m either side of the crossing.
CleanRunCheck::Obstacle Across(float period, Windows player, Windows opponents) {
    CleanRunCheck::Obstacle o;
    for (float& x : o.crossing) x = 150;
    o.zone = {-12, -6};
    o.period = period;
    o.stripMin = -2;
    o.stripMax = 2;
    o.playerClear = std::move(player);
    o.lane[1] = opponents;
    o.lane[2] = std::move(opponents);
    return o;
}

Windows Open(float begin, float end) {
    Windows w;
    w.begin = {begin};
    w.end = {end};
    return w;
}

}  // namespace

TEST(CleanRunCheckTest, RacersOnOpenRoadTakeTheirDrivingTime) {
    const CleanRunCheck::Course c = Straight(300);
    const CleanRunCheck::Run run = CleanRunCheck(c).Play(0);
    for (int r = 0; r < CleanRunCheck::kRacers; ++r)
        EXPECT_NEAR(run.finish[r], DriveTime(c.racer[r], 300), 0.1f) << "racer " << r;
    const CleanRunCheck::Verdict v = CleanRunCheck(c).Check();
    EXPECT_NEAR(v.lead, DriveTime(c.racer[1], 300) - DriveTime(c.racer[0], 300), 0.1f);
    EXPECT_EQ(v.opponent, 1);
}

TEST(CleanRunCheckTest, WhatHoldsEachRacerBack) {
    // Seconds each racer loses against open road, within a range, for courses that hold
    // one of them back.
    struct Case {
        const char* what;
        float period;
        Windows player, opponents;
        float playerLoss[2], opponentLoss[2];
    };
    const Case cases[] = {
        {"all open", 2.0f, Open(0, 1), Open(0, 1), {-0.05f, 0.05f}, {-0.05f, 0.05f}},
        // Brakes for at most the closed part of a cycle, never stands longer.
        {"player strip half closed", 2.0f, Open(0, 0.5f), Open(0, 1), {0.0f, 2.0f}, {-0.05f, 0.05f}},
        // Stops in the zone for the closed part and drives off from rest.
        {"opponent lanes half closed", 4.0f, Open(0, 1), Open(0.5f, 1.0f), {-0.05f, 0.05f}, {0.0f, 4.0f}},
    };
    const CleanRunCheck::Course open = Straight(300);
    const CleanRunCheck::Run free = CleanRunCheck(open).Play(0);
    for (const Case& k : cases) {
        float most[2] = {0, 0};
        // Over many start phases, so some arrivals meet the closed part.
        for (int j = 0; j < 16; ++j) {
            CleanRunCheck::Course c = open;
            c.obstacles.push_back(Across(k.period, k.player, k.opponents));
            const CleanRunCheck::Run run = CleanRunCheck(c).Play(0.25f * static_cast<float>(j));
            const float loss[2] = {run.finish[0] - free.finish[0], run.finish[1] - free.finish[1]};
            const float* range[2] = {k.playerLoss, k.opponentLoss};
            for (int r = 0; r < 2; ++r) {
                EXPECT_GE(loss[r], range[r][0]) << k.what << ", racer " << r << ", phase " << j;
                EXPECT_LE(loss[r], range[r][1]) << k.what << ", racer " << r << ", phase " << j;
                most[r] = std::max(most[r], loss[r]);
            }
        }
        // A closed part is met at some phase.
        if (k.playerLoss[1] > 1) {
            EXPECT_GT(most[0], 0.2f) << k.what;
        }
        if (k.opponentLoss[1] > 1) {
            EXPECT_GT(most[1], 0.2f) << k.what;
        }
    }
}

TEST(CleanRunCheckTest, AShorterLineOrAChargeCanBeatTheCleanRun) {
    // The second opponent's line is 60 m shorter: it wins, and the check names it.
    CleanRunCheck::Course shorter = Straight(300);
    shorter.finish[2] = 240;
    const CleanRunCheck::Verdict v = CleanRunCheck(shorter).Check();
    EXPECT_LT(v.lead, 0);
    EXPECT_EQ(v.opponent, 2);

    // Charge strips on the opponents' lines only take seconds off their times.
    CleanRunCheck::Course charged = Straight(300);
    charged.boosts[1] = {50, 120, 200};
    const CleanRunCheck::Run plain = CleanRunCheck(Straight(300)).Play(0);
    const CleanRunCheck::Run run = CleanRunCheck(charged).Play(0);
    EXPECT_NEAR(run.finish[0], plain.finish[0], 1e-4f);
    EXPECT_LT(run.finish[1], plain.finish[1] - 0.3f);
    EXPECT_NEAR(run.finish[2], plain.finish[2], 1e-4f);

    // An absent racer cannot come closest.
    CleanRunCheck::Course final = shorter;
    final.present[2] = false;
    EXPECT_EQ(CleanRunCheck(final).Check().opponent, 1);
    EXPECT_GT(CleanRunCheck(final).Check().lead, 0);
}
