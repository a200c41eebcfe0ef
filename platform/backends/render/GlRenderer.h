#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RenderFrame;

// Draws RenderFrames with OpenGL 3.3 core (shaders kept GLES 3.0-portable). Needs a current
// GL context for its whole life; every GL call of the renderer lives in its source file.
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
        int shadowCasters = 0;    // drawn into the sun's shadow map
        int shadowReceivers = 0;  // drawn with the shader that looks the map up
        int uploads = 0;          // meshes and pictures sent to the GPU
        bool sceneCovered = false;  // a screen over the whole window hid the 3D view
    };

    // Null, with the reason in `error`, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    virtual ~GlRenderer() = default;

    virtual void Draw(const RenderFrame& frame) = 0;
    // Warms the driver for the next part of what the first frame did not need; call once a
    // frame after that one is on screen. False once everything is warm (later calls do nothing).
    virtual bool WarmUpNext() = 0;
    // Reads the current back buffer, rows top to bottom, RGBA8.
    virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
    virtual const Stats& stats() const = 0;
    // Waits until the GPU has finished every command (benchmarks time whole frames).
    virtual void Finish() = 0;
};
