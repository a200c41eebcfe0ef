#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Prefab;
class WheelCollider;

enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

// Drives a wheel-collider car from the keyboard axes (a test bench for car bodies; the
// race never uses it).
class WheelDrive : public Behaviour {
public:
    float maxAngle = 30;       // degrees of steer
    float maxTorque = 300;     // newton-metres
    float brakeTorque = 30000; // newton-metres of the hand brake (X)
    Prefab* wheelShape = nullptr;
    float criticalSpeed = 5;   // metres per second where the sub-stepping changes
    int stepsBelow = 5;
    int stepsAbove = 1;
    DriveType driveType = DriveType::RearWheelDrive;
    std::vector<Ref<WheelCollider>> m_Wheels;

    void Start() override;
    void Update() override;
};
