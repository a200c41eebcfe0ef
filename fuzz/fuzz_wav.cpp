// Sound files.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::SharedEngine();
    // The loader takes a path, so each input overwrites the same scratch file.
    AudioClip::LoadWav(FuzzSupport::ScratchFile(data, size, ".wav"));
    return 0;
}
