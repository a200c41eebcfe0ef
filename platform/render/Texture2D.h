#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

// An RGBA8 image (".png" assets, or made in code). Rows run top to bottom. The renderer
// uploads it on first use and again after MarkModified().
class Texture2D final : public Asset {
public:
    Texture2D();
    Texture2D(int width, int height, Color fill = Color::white());
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes.
    std::vector<uint8_t>& pixels() { DecodePending(); return pixels_; }
    const std::vector<uint8_t>& pixels() const { DecodePending(); return pixels_; }
    void Resize(int width, int height);
    // Resize, every texel one RGBA value; the texels are laid out when first read, so a
    // page nobody draws (headless) costs no memory or time.
    void ResizeFilled(int width, int height, const uint8_t rgba[4]);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void MarkModified() { MarkRowsModified(0, height_); }
    // Only rows top..bottom-1 changed: the renderer re-sends just those where it can.
    void MarkRowsModified(int top, int bottom);

    // Bilinear filtering when true, nearest when false (pixel-art UI).
    bool smooth = true;
    // Repeat outside 0..1 (road stripes) when true, clamp when false.
    bool repeat = true;
    // With smooth: a mip chain for drawing smaller than the image (made on the CPU at upload).
    bool mipmaps = true;

    // Decodes PNG (or any format stb_image reads); false with a reason.
    static bool Decode(const std::vector<uint8_t>& fileBytes, Texture2D& out, std::string& error);
    // Checks the file and reads its size now, and decodes the texels when something first
    // reads them: an engine that draws nothing loads its pictures for their sizes alone.
    static bool DecodeOnFirstUse(std::vector<uint8_t> fileBytes, Texture2D& out, std::string& error);

    uint64_t uid() const { return uid_; }
    uint64_t version() const { return version_; }
    // As for Mesh: set by the renderer; only uploaded textures report their destruction.
    void MarkUploaded() const {
        uploaded_ = true;
        dirtyTop_ = height_;
        dirtyBottom_ = 0;
    }
    // Rows changed since the last upload (top >= bottom: none).
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    static std::vector<uint64_t> TakeReleasedUids();

private:
    void DecodePending() const {
        if (!encoded_.empty() || fillPending_) DecodeNow();
    }
    void DecodeNow() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // the file, until its texels are first read
    mutable bool fillPending_ = false;      // ResizeFilled's texel, until first read
    uint8_t fill_[4] = {};
    uint64_t uid_;
    uint64_t version_ = 1;
    mutable bool uploaded_ = false;
    mutable int dirtyTop_ = 0, dirtyBottom_ = 0;
};
