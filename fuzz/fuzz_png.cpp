// Pictures (sprites, car pictures), through the same check and decoder the game uses.
#include "fuzz/FuzzSupport.h"
#include "platform/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Texture2D texture;
    std::string error;
    Texture2D::Decode(std::vector<uint8_t>(data, data + size), texture, error);
    return 0;
}
