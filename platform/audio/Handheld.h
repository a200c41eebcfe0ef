#pragma once

// The device in the player's hand.
class Handheld {
public:
    // One vibration pulse: SDL rumble on a device that offers it, otherwise nothing.
    static void Vibrate();
    // Pulses asked for since the current engine started (tests and bots read it).
    static int vibrationCount();
};
