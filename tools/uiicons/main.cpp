// spritebleed: makes a drawn icon ready to ship as a sprite.
// Usage: spritebleed PNG PIXELS_PER_UNIT
//   bleeds the picture's edges in place and writes its settings file beside it, so the
//   game loads it as it is.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/SpriteBleed.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: spritebleed PNG PIXELS_PER_UNIT\n");
        return 2;
    }
    const std::string path = argv[1];
    const float pixelsPerUnit = std::strtof(argv[2], nullptr);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D picture;
    std::string error;
    if (!in.good() && bytes.empty()) error = "cannot be read";
    else Texture2D::Decode(bytes, picture, error);
    if (!error.empty()) {
        std::fprintf(stderr, "spritebleed: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    SpriteBleed::Apply(picture.pixels(), picture.width(), picture.height());
    if (!PngFile::Write(path, picture.width(), picture.height(), picture.pixels()) ||
        !SpriteBleed::WriteSettings(path, pixelsPerUnit)) {
        std::fprintf(stderr, "spritebleed: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
