// Scenes and templates: the object-tree format, compiled and built into a live scene.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = FuzzSupport::SharedEngine();
    if (engine.LoadSceneFromJson(std::string(FuzzSupport::Text(data, size)), "fuzz")) engine.StepFrames(2);
    return 0;
}
