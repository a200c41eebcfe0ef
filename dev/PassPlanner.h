#pragma once
#include <vector>

// The bot's timing maths: when to let go of the drive button so that the car crosses an
// obstacle's strip while the strip is clear. Pure functions over the player's speed
// model (accelerate while held, brake while released, capped at the top speed).
class PassPlanner {
public:
    struct DriveModel {
        float maxSpeed = 19;
        float accelerated = 40;  // per second squared, while held
        float deceleration = 40; // per second squared, while released
    };
    // One strip ahead, in line distances, with the obstacle's phase as the car will meet it.
    struct Strip {
        float distanceIn = 0;   // the car's follower point enters reach of the parts here
        float distanceOut = 0;  // and leaves it here
        std::vector<float> begin, end;  // clear while begin[i] < phase < end[i] (mod 1)
        float phaseNow = 0;     // phase met by the car position of now (unwrapped is fine)
        float phaseRate = 1;    // cycles per second
    };

    // Seconds until the car, at distance x0 with speed v0, reaches distance x when it
    // brakes for `release` seconds and then holds the button. Infinity when it never does.
    static float TimeToReach(const DriveModel& m, float x0, float v0, float release, float x);
    // True when the phase stays inside one clear window for the whole crossing, widened
    // by `margin` seconds at both ends.
    static bool Clear(const Strip& s, float tIn, float tOut, float margin);
    // The shortest braking time (a multiple of `step`) before holding that crosses `first`
    // clear, and `second` too when it follows too closely to stop in between (null: none).
    // -1 when nothing within `horizon` seconds works.
    static float PlanRelease(const DriveModel& m, float x0, float v0, const Strip& first, const Strip* second,
                             float margin, float step, float horizon);
};
