#pragma once
#include <cstdint>
#include <string>
#include <vector>

// PNG output for screenshots and the render-test card.
struct PngFile {
    // RGBA8 rows top to bottom; creates missing parent folders. False when it cannot write.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};
