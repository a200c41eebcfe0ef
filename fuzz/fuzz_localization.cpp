// The localisation files.
#include "fuzz/FuzzSupport.h"
#include "localization/I18N.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int problems = 0;
    // The entries and the problem count are dropped; malformed text is an ordinary input here.
    Script::Localization::I18N::Parse(FuzzSupport::Text(data, size), "fuzz", &problems);
    return 0;
}
