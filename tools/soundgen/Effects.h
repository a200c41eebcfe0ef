#pragma once

#include "tools/soundgen/Synth.h"

// One recipe per sound effect of the game. Each returns raw samples; levels are
// balanced afterwards by the caller, so a recipe only cares about its own mix.
namespace soundgen {

Buffer BrakeSqueal();
Buffer CoinPickup();
Buffer Crash();
Buffer Upgrade();
Buffer ChargeWhoosh();
Buffer CarBoxFanfare();
Buffer StageSuccess();
Buffer StageFail();
Buffer UiClick();
Buffer ShieldHum();
Buffer EngineLoop();  // seamless loop
Buffer CoinArrival();
Buffer Reward();
Buffer HammerThud();
Buffer NearMissSwish();

}  // namespace soundgen
