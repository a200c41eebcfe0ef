#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Engine;
class GameObject;
class GlRenderBackend;

// Pictures of the screens in a real hidden window, for the look tests: grabs the frame,
// counts the pixels near a colour inside an object's rectangle, checks that every visible
// text fits its box, and keeps the pictures in $LINERACER_SCREENSHOTS when it is set.
class WindowShots {
public:
    // False, with the reason, when no GL window can be made (the test skips then).
    bool Attach(Engine& engine, int width, int height, std::string& error);
    // Grabs the frame drawn last; saved as <name>_<tag>.png when pictures are kept.
    bool Capture(Engine& engine, const std::string& name, const std::string& tag);
    // Pixels of the object's rectangle close to the colour (r, g, b); -1 without the object.
    int Near(const GameObject* go, int r, int g, int b) const;
    // Every visible text below `root` fits its box as laid out now (at least `atLeast` texts).
    static void ExpectTextsFit(const GameObject* root, const std::string& tag, int atLeast = 4);
    // The strict check of the headless screens at the smallest window: every visible text
    // below `root` fits its box, shows at 13 pixels or more at the canvas `scale`, and
    // overlaps no other text but its own parent or child. Returns how many texts it checked.
    static size_t ExpectTextsReadable(const GameObject* root, float scale, const std::string& where);

    int width() const { return w_; }
    int height() const { return h_; }

private:
    GlRenderBackend* gl_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};
