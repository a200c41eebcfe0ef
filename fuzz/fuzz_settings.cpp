// The player's settings file.
#include "fuzz/FuzzSupport.h"
#include "platform/sdk/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Parsing alone would leave the typed getters untried, so three keys are then read as text,
    // number and whole number.
    Settings s = Settings::Parse(FuzzSupport::Text(data, size), "fuzz");
    (void)s.GetString("remoteConfig.source", "");
    (void)s.GetNumber("remoteConfig.latencySeconds", 0);
    (void)s.GetInt("remoteConfig.fetchesPerHour", 0);
    return 0;
}
