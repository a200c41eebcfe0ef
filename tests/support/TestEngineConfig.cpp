/*
 * Fills an engine configuration for a run without a window, with data and settings in separate
 * subfolders of the given folder.
 */
#include "tests/support/TestEngineConfig.h"

#include "platform/backends/StandardModules.h"

EngineConfig TestEngineConfig(const TempDir& dir, uint64_t seed) {
    EngineConfig c;
    c.assetsRoot = LINERACER_TEST_ASSETS;
    c.userDir = dir.path() + "/data";
    c.configDir = dir.path() + "/config";
    c.seed = seed;
    c.headless = true;
    c.logToFile = false;
    c.installModules = InstallStandardModules;
    return c;
}
