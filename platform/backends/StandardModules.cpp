/*
 * Equips a new engine with its sound backend and its modules. The order of the AddModule calls
 * matters, as the header explains.
 */
#include "platform/backends/StandardModules.h"

#include <memory>

#include "platform/anim/AnimationModule.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/HapticDevice.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/sdk/SdkModule.h"
#include "platform/ui/UiModule.h"

void InstallStandardModules(Engine& engine) {
    const bool windowed = !engine.config().headless;
    // When no sound device can be opened, SetAudio is not called and the engine keeps the backend
    // it already has.
    if (windowed)
        if (std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice()) engine.SetAudio(std::move(device));
    engine.AddModule(std::make_unique<SdkModule>(engine));
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AnimationModule>());
    // A headless engine passes null here, so vibrations are only counted.
    engine.AddModule(std::make_unique<AudioModule>(engine, windowed ? CreateSdlHapticDevice() : nullptr));
    engine.AddModule(std::make_unique<RenderModule>());
    engine.AddModule(std::make_unique<UiModule>());
}
