/*
 * Shakes a haptic device or, failing that, a game controller through SDL. No device is opened
 * until the first Pulse, and the open handle is then kept for later pulses. When a pulse fails,
 * the handle is closed and the next Pulse searches again. Open sets at most one of haptic_ and
 * pad_.
 */
#include <SDL.h>

#include "platform/audio/HapticDevice.h"
#include "platform/backends/core/SdlInitLock.h"

namespace {

constexpr float kStrength = 0.8f;   // of full rumble
constexpr Uint32 kPulseMs = 300;    // a phone's default notification buzz is about this long

class SdlHapticDevice final : public HapticDevice {
public:
    SdlHapticDevice() {
        SdlInitLock lock;
        ready_ = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
    }

    ~SdlHapticDevice() override {
        // The handles must be closed before the subsystems they belong to are shut down.
        Close();
        SdlInitLock lock;
        // Only a successful start is undone, since SDL counts the starts and stops of each
        // subsystem.
        if (ready_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }

    void Pulse() override {
        if (!ready_) return;
        if (!haptic_ && !pad_) Open();
        if (haptic_ && SDL_HapticRumblePlay(haptic_, kStrength, kPulseMs) == 0) return;
        if (pad_) {
            // SDL takes pad strength as 0 to 65535, so 0.8 becomes 52428 for both motors.
            Uint16 level = static_cast<Uint16>(kStrength * 0xFFFF);
            if (SDL_GameControllerRumble(pad_, level, level, kPulseMs) == 0) return;
        }
        // The device went away: look again next time.
        Close();
    }

private:
    void Open() {
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // The device is kept only if rumble is supported and its set-up succeeds, which
            // SDL_HapticRumblePlay requires; otherwise it is closed at once and the loop tries the
            // next.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
            else if (h) SDL_HapticClose(h);
        }
        if (haptic_) return;
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) pad_ = c;
            else if (c) SDL_GameControllerClose(c);
        }
    }

    void Close() {
        if (haptic_) SDL_HapticClose(haptic_);
        if (pad_) SDL_GameControllerClose(pad_);
        haptic_ = nullptr;
        pad_ = nullptr;
    }

    bool ready_ = false;
    SDL_Haptic* haptic_ = nullptr;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticDevice> CreateSdlHapticDevice() { return std::make_unique<SdlHapticDevice>(); }
