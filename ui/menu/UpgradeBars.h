#pragma once

class Slider;

// The two pairs of bars of the chosen car, now and after its next upgrade: top speed
// against 16.8..25 and acceleration against 38..82 (the DataManager's bar ends).
class UpgradeBars {
public:
    static void Fill(Slider* speed, Slider* speedNext, Slider* addSpeed, Slider* addSpeedNext);
};
