#pragma once
#include <string>

class Engine;

// The reference picture of the renderer: every primitive and a road ribbon, a material
// swap, a row of posts fading into the fog, exhaust particles, a car's blob shadow, all
// seen through a virtual camera. Anyone changing the look compares against it.
struct RenderTestCard {
    // Replaces the engine's scene with the card, runs a few frames and saves the PNG.
    // Opens a hidden window first when the engine has none. False, with one log line,
    // when GL is unavailable or the file cannot be written.
    static bool Render(Engine& engine, const std::string& pngPath);
    // Builds the card's objects into the engine's current (empty) scene.
    static void Build();
};
