#pragma once
#include <string>

class Engine;

// The reference sheet of the UI toolkit: every widget in its states (normal, pressed,
// disabled, on, off, focused, open), the icons and stock shapes, fills, bars, lists and
// sample texts in English and Chinese. Anyone changing the look compares against it.
struct UiGallery {
    // Replaces the engine's scene with the sheet, runs a few frames and saves the PNG.
    // Opens a hidden 1080 x 960 window first when the engine has none. False, with one
    // log line, when GL is unavailable or the file cannot be written.
    static bool Render(Engine& engine, const std::string& pngPath);
    // Builds the sheet into the engine's current (empty) scene.
    static void Build();
    // Puts the widgets into the states the sheet shows (needs one canvas pass first).
    static void SetStates();
};
