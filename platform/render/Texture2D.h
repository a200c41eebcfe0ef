#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

// An RGBA8 image (".png" assets, or made in code), or a coverage-only one drawn as white
// with that alpha (glyph pages: a quarter of the memory). Rows run top to bottom. The
// renderer uploads it on first use and again after MarkModified().
class Texture2D final : public Asset {
public:
    enum class Format : uint8_t { Rgba8, Alpha8 };

    Texture2D();
    Texture2D(int width, int height, Color fill = Color::white());
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerTexel() const { return format_ == Format::Alpha8 ? 1 : 4; }
    // width * height * bytesPerTexel() bytes. Writable texels are the picture's own from
    // then on: the file it was decoded from is let go.
    std::vector<uint8_t>& pixels() {
        DecodePending();
        encoded_.clear();
        encoded_.shrink_to_fit();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const { DecodePending(); return pixels_; }
    void Resize(int width, int height);
    // Resize, every texel one RGBA value (only its alpha for Alpha8); the texels are laid
    // out when first read, so a page nobody draws (headless) costs no memory or time.
    void ResizeFilled(int width, int height, const uint8_t rgba[4]);
    // Takes effect at the next Resize / ResizeFilled.
    void SetFormat(Format format) { format_ = format; }
    // Drops the texels when they can be made again (a decoded file, an untouched fill):
    // the renderer calls it once they are uploaded; a later read decodes them anew.
    void ReleaseTexels() const;
    // False while the texels are released (or not laid out yet).
    bool holdsTexels() const { return !pixels_.empty(); }
    // True when reading the texels costs nothing the renderer would not spend anyway: they
    // are laid out, or the texture was never uploaded (its first upload lays them out).
    bool texelsAtHand() const { return holdsTexels() || !uploaded_; }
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
    // `keepFile`: the texels may be released after upload and decoded again when read.
    static bool Decode(const std::vector<uint8_t>& fileBytes, Texture2D& out, std::string& error,
                       bool keepFile = false);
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
        if ((pixels_.empty() && !encoded_.empty()) || fillPending_) DecodeNow();
    }
    void DecodeNow() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    // The file, while it still describes the texels (until they are written to).
    mutable std::vector<uint8_t> encoded_;
    mutable bool fillPending_ = false;      // ResizeFilled's texel, until first read
    uint8_t fill_[4] = {};
    Format format_ = Format::Rgba8;
    uint64_t uid_;
    uint64_t version_ = 1;
    mutable bool uploaded_ = false;
    mutable int dirtyTop_ = 0, dirtyBottom_ = 0;
};
