/*
 * Hands the fuzz harnesses one engine per process and a scratch file for path-based readers, both
 * under the temporary folder with the process id in their names, so parallel processes do not
 * share paths.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace FuzzSupport {

Engine& SharedEngine() {
    // Never destroyed: it must outlive the engine's own statics, which go first at exit.
    static Engine* engine = [] {
        // Comes before the engine is built, so the setting already holds during its start-up.
        Debug::SetQuiet(true);
        std::string dir = std::filesystem::temp_directory_path().string() + "/lineracer-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        EngineConfig config;
        config.userDir = dir;
        config.configDir = dir;
        config.assetsRoot = LINERACER_FUZZ_ASSETS;
        config.logToFile = false;
        config.seed = 1;
        return new Engine(config);
    }();
    return *engine;
}

const std::string& ScratchFile(const uint8_t* data, size_t size, const std::string& extension) {
    static std::string path;
    path = std::filesystem::temp_directory_path().string() + "/lineracer-fuzz-" + std::to_string(getpid()) + extension;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace FuzzSupport
