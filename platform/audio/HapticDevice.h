#pragma once
#include <memory>

// Something that can shake the player's hand: a phone's vibrator, a pad's rumble.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // One short pulse; nothing, silently, when no device offers rumble right now.
    virtual void Pulse() = 0;
};

// Rumble through SDL: the first haptic device or game controller that offers it, looked
// up again whenever none is open, so a pad plugged in later works.
std::unique_ptr<HapticDevice> CreateSdlHapticDevice();
