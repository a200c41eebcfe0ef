#pragma once
#include "platform/core/Behaviour.h"

namespace ThirdSdk {

// Placed in the first scene: brings the process-wide services into being in a fixed
// order (the data before any SDK wrapper), and forwards the application's pause and
// resume to the advertising network and the play-time counter.
class ThirdSdkManager : public Behaviour {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    // Quitting ends the foreground time too (a desktop window closes without a pause).
    void OnApplicationQuit() override;
};

}  // namespace ThirdSdk
