#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

class Engine;
class GameObject;
class GlRenderBackend;

namespace cargen {

// An RGBA8 image, rows top to bottom, straight (not premultiplied) alpha.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Takes cut-out pictures of objects with the game's renderer: the scene is drawn twice,
// on black and on white, and the difference gives each pixel's coverage, so edges and
// see-through parts come out right without a key colour. Drawn at twice the size and
// halved for smooth edges. Without OpenGL it draws with the software rasteriser.
class PictureStudio {
public:
    explicit PictureStudio(Engine& engine) : engine_(engine) {}

    // Opens a hidden window of twice the picture size; false means software drawing.
    bool Open(int pictureWidth, int pictureHeight, std::string& why);
    bool usesGl() const { return gl_ != nullptr; }

    // Starts an empty scene with a camera and the studio lights.
    void NewScene();
    // Aims the camera from `viewDirection` (towards the subject) so every visible mesh
    // under `subject` fills `fill` of the frame, within a centred box of the given size.
    void Frame(const GameObject& subject, Vector3 viewDirection, float fill, int boxWidth, int boxHeight);
    // The cut-out, cropped to the centred box.
    Picture Shoot(int boxWidth, int boxHeight);

    // A flat dark copy: same coverage, one colour.
    static Picture Silhouette(const Picture& p, uint8_t r, uint8_t g, uint8_t b);
    // Writes the picture as a sprite, edges bled, with its settings file beside it.
    static bool WritePng(const std::string& path, const Picture& p);

private:
    std::vector<uint8_t> Capture();

    Engine& engine_;
    GlRenderBackend* gl_ = nullptr;
    int width_ = 0, height_ = 0;  // drawing size, twice the picture
};

}  // namespace cargen
