#pragma once

// Frame time of the current engine. Scaled values follow the time scale; a scale of 0
// freezes scaled time (and everything that waits on it) while unscaled time runs on.
class Time {
public:
    static float deltaTime();           // seconds, scaled; inside FixedUpdate the fixed step
    static float unscaledDeltaTime();   // seconds
    static float fixedDeltaTime();      // seconds of scaled time per physics step (0.02)
    static float time();                // scaled seconds since the engine started
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    // Wall-clock seconds since the Unix epoch (UTC), and the local UTC offset in seconds.
    static double UtcNow();
    static long LocalUtcOffsetSeconds();
};
