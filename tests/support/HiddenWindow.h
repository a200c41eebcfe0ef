#pragma once
#include <string>

class Engine;
class GlRenderBackend;

// Gives the engine a real hidden SDL window and GL renderer (Xvfb in the test run, SDL's
// offscreen driver without any display). Returns the renderer, or null with the reason in
// `error` when no GL 3.3 context can be made: windowed tests skip themselves then.
GlRenderBackend* AttachHiddenWindow(Engine& engine, int width, int height, std::string& error);
