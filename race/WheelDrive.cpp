/*
 * Drives a wheeled vehicle from the input axes. Start collects the wheel colliders and gives each
 * a visible shape; Update then applies steering, torque and hand brake, and moves the shapes to
 * follow the simulated wheels. A wheel's local z decides its role.
 */
#include "race/WheelDrive.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(WheelDrive, "WheelDrive") {
    r.Field("maxAngle", &WheelDrive::maxAngle)
        .Field("maxTorque", &WheelDrive::maxTorque)
        .Field("brakeTorque", &WheelDrive::brakeTorque)
        .Field("wheelShape", &WheelDrive::wheelShape)
        .Field("criticalSpeed", &WheelDrive::criticalSpeed)
        .Field("stepsBelow", &WheelDrive::stepsBelow)
        .Field("stepsAbove", &WheelDrive::stepsAbove)
        .Field("driveType", &WheelDrive::driveType);
}

void WheelDrive::Start() {
    m_Wheels.clear();
    for (WheelCollider* wheel : GetComponentsInChildren<WheelCollider>(true)) {
        m_Wheels.emplace_back(wheel);
        if (wheelShape) Object::Instantiate(wheelShape, wheel->transform());
    }
}

void WheelDrive::Update() {
    if (m_Wheels.empty()) return;
    // Substeps are a setting of the whole vehicle, so one wheel is enough to pass them on.
    if (WheelCollider* first = m_Wheels[0].get()) first->ConfigureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);
    const float angle = maxAngle * Input::GetAxis("Horizontal");
    const float torque = maxTorque * Input::GetAxis("Vertical");
    const float handBrake = Input::GetKey(KeyCode::X) ? brakeTorque : 0.0f;
    for (const Ref<WheelCollider>& ref : m_Wheels) {
        WheelCollider* wheel = ref.get();
        if (!wheel) continue;
        const float z = wheel->transform()->localPosition().z;
        if (z > 0) wheel->steerAngle = angle;
        if (z < 0) {
            wheel->brakeTorque = handBrake;
            if (driveType != DriveType::FrontWheelDrive) wheel->motorTorque = torque;
        }
        // A wheel at exactly z 0 is driven as a front wheel but neither steers nor brakes. A drive
        // type that is neither front nor rear passes both tests and powers all wheels.
        if (z >= 0 && driveType != DriveType::RearWheelDrive) wheel->motorTorque = torque;
        if (wheelShape && wheel->transform()->childCount() > 0) {
            Vector3 p;
            Quaternion q;
            wheel->GetWorldPose(p, q);
            // Takes the first child for the shape, so a wheel must not have another child ahead of
            // it.
            wheel->transform()->GetChild(0)->SetPositionAndRotation(p, q);
        }
    }
}
