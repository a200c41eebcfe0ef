// soundgen: writes every sound of the game as a 16-bit mono WAV into one folder.
// Usage: soundgen OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Wav.h"

namespace {

struct Sound {
  const char* name;  // file name without ".wav"; the game asks for "Audio/" + name
  soundgen::Buffer (*make)();
  float loudness;    // dBFS, K-weighted loudest 400 ms; music and loops sit under the effects
};

// Names keep the case the game's resource paths use ("Audio/Brake_2").
const Sound kSounds[] = {
    {"Brake_2", soundgen::BrakeSqueal, -19.0f},
    {"gold", soundgen::CoinPickup, -17.0f},
    {"crash", soundgen::Crash, -14.0f},
    {"up", soundgen::Upgrade, -16.0f},
    {"charge_use", soundgen::ChargeWhoosh, -16.0f},
    {"open_car_box", soundgen::CarBoxFanfare, -15.0f},
    {"stage_success", soundgen::StageSuccess, -15.0f},
    {"stage_fail", soundgen::StageFail, -16.0f},
    {"ui_click", soundgen::UiClick, -21.0f},
    {"shield_use", soundgen::ShieldHum, -17.0f},
    {"car_drive", soundgen::EngineLoop, -23.0f},
    {"get_coin", soundgen::CoinArrival, -18.0f},
    {"get_reward", soundgen::Reward, -16.0f},
    {"barrier_hammer", soundgen::HammerThud, -16.0f},
    {"near_miss", soundgen::NearMissSwish, -18.0f},
    {"bgm_main", soundgen::MenuMusic, -22.0f},
    {"bgm_playing", soundgen::RaceMusic, -21.0f},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const Sound& sound : kSounds) {
    soundgen::Buffer samples = sound.make();
    soundgen::Normalize(samples, sound.loudness);
    if (!soundgen::WriteWav((dir / (std::string(sound.name) + ".wav")).string(), samples)) return 1;
  }
  return 0;
}
