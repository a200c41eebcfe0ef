#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Engine;

// Shared by the harnesses: a quiet headless engine on a temporary user folder and the
// build's assets, made once per fuzzing process.
namespace FuzzSupport {
Engine& SharedEngine();
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
// Writes the input to a scratch file (for readers that take a path); returns its path.
const std::string& ScratchFile(const uint8_t* data, size_t size, const std::string& extension);
}  // namespace FuzzSupport
