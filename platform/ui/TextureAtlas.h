#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class Texture2D;

// Packs small images into square texture pages, shelf by shelf, so the UI draws from few
// textures (fewer batches). Pages are owned here and live as long as the atlas.
class TextureAtlas {
public:
    struct Slot {
        Texture2D* texture = nullptr;
        int x = 0, y = 0;  // texels, from the page's top-left
    };

    // `fillRgba`: the colour of unused texels (white and clear keeps tinted glyph edges clean).
    TextureAtlas(int pageSize, int padding, int maxPages, uint32_t fillRgba);
    ~TextureAtlas();

    // Pages drawn only at their own size (glyphs) need no mip chain: cheaper updates.
    bool mipmaps = true;
    // Pages of one coverage byte a texel, drawn as white (glyphs), instead of RGBA.
    bool coverageOnly = false;

    // A free region of w x h texels; false when every page is full.
    bool Allocate(int w, int h, Slot& out);
    // Copies rows of texels in the page's format (RGBA, or coverage) into a slot and marks
    // the page for upload.
    static void Write(const Slot& slot, int w, int h, const uint8_t* texels);
    // Frees all space; the page textures stay valid.
    void Clear();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSize() const { return pageSize_; }
    Texture2D* page(int i) const;

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::unique_ptr<Texture2D> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool AllocateIn(Page& page, int w, int h, Slot& out);
    void AddPage();

    int pageSize_, padding_, maxPages_;
    uint32_t fill_;
    std::vector<Page> pages_;
};
