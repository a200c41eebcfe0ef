#pragma once
#include "platform/core/Engine.h"

// False while no frame of the running engine will ever be seen (headless races, bots,
// benchmarks): the effects then build nothing and tick nothing.
inline bool FramesDrawn() {
    const Engine* engine = Engine::Current();
    return !engine || !engine->drawsNothing();
}
