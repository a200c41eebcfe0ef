#include "platform/render/PngFile.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// zlib's fastest level deflates a screenshot three times faster than stb's own compressor
// and still comes out smaller (the write sits between the last frame and the exit).
unsigned char* Deflate(const unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), 1) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
// Rows stored unfiltered: stb tries all five filters on every row otherwise, which more
// than doubles the time of a screenshot (taken before the game exits) for files that
// come out no smaller on flat UI colours.
const bool kFastWrites = [] {
    stbi_write_force_png_filter = 0;
    return true;
}();
}  // namespace

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
