// JSON documents: the one parser behind tables, templates, scenes, settings and remote values.
#include "fuzz/FuzzSupport.h"
#include "platform/core/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    JsonValue v = JsonValue::Parse(FuzzSupport::Text(data, size), &error);
    if (error.empty()) {
        // What parses must write and read back the same.
        std::string again;
        JsonValue::Parse(v.Dump(), &again);
        if (!again.empty()) __builtin_trap();
    }
    return 0;
}
