#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Image;
class Scrollbar;
class SplineFollower;
class WheelDriveMy;

// One racer's progress bar: the share of its line covered, with a helmet in its colour.
class ScrJinDuTiao : public Behaviour {
public:
    Ref<WheelDriveMy> target;
    // The car body by scene name ("PlayerCar", "Ai1", "Ai2") when the panel file cannot
    // reference it.
    std::string targetName;
    Ref<Scrollbar> scrollbar;
    Ref<Image> touKui;
    float allLength = 0;

    void OnEnable() override;
    void Update() override;

private:
    Ref<SplineFollower> follower_;  // found once per showing, not every frame
};
