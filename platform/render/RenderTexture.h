#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"

class JsonValue;
class Texture2D;

// A picture that a camera draws into (with its own depth buffer) and that the UI shows.
// Loaded by path from "<path>.rendertexture.json" ({"width": 512, "height": 512}) so the
// camera and the image that name it share one, or made in code. Headless nothing is drawn
// into it; it stays clear.
class RenderTexture final : public Asset {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Changes the size; the renderer remakes its buffers on the next frame.
    void Resize(int width, int height);

    // What images and materials bind to show it: a 1 x 1 clear texture until a renderer
    // has drawn into it, then the renderer's colour buffer in its place. Owned here.
    Texture2D* colorBuffer() const { return color_.get(); }

    // Images that show it now. A camera draws into a picture only while one is shown, so a
    // closed panel's showroom costs nothing.
    int viewers() const { return viewers_; }
    void AddViewer() { ++viewers_; }
    void RemoveViewer() {
        if (viewers_ > 0) --viewers_;
    }

    // Reads {"width", "height"} (whole pixels, 1 to 4096); false with a reason.
    static bool FromJson(const JsonValue& doc, int& width, int& height, std::string& error);

    static constexpr int kMaxSize = 4096;

private:
    int width_, height_;
    int viewers_ = 0;
    std::unique_ptr<Texture2D> color_;
};
