/*
 * Packs images into pages in rows called shelves. Allocate tries the existing pages in order, then
 * adds one while under the limit, and hands back a slot that Write fills with texels. Slots hold
 * plain texture pointers, which stay good as pages_ grows because each texture lives on the heap.
 * Clear makes every slot handed out before it reusable, so images must be allocated and written
 * again.
 */
#include "platform/ui/TextureAtlas.h"

#include <array>
#include <cstring>

#include "platform/render/Texture2D.h"

namespace {
// The page fill 0xRRGGBBAA as the bytes of one texel.
std::array<uint8_t, 4> TexelOf(uint32_t rgba) {
    return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
            static_cast<uint8_t>(rgba)};
}
}  // namespace

TextureAtlas::TextureAtlas(int pageSize, int padding, int maxPages, uint32_t fillRgba)
    : pageSize_(pageSize), padding_(padding), maxPages_(maxPages), fill_(fillRgba) {}

TextureAtlas::~TextureAtlas() = default;

Texture2D* TextureAtlas::page(int i) const { return pages_[static_cast<size_t>(i)].texture.get(); }

// mipmaps and coverageOnly are read only here, so a change to them affects later pages, not
// existing ones.
void TextureAtlas::AddPage() {
    Page p;
    p.texture = std::make_unique<Texture2D>();
    if (coverageOnly) p.texture->SetFormat(Texture2D::Format::Alpha8);
    p.texture->ResizeFilled(pageSize_, pageSize_, TexelOf(fill_).data());
    p.texture->repeat = false;
    p.texture->smooth = true;
    p.texture->mipmaps = mipmaps;
    p.texture->name = "UI atlas";
    pages_.push_back(std::move(p));
}

bool TextureAtlas::AllocateIn(Page& page, int w, int h, Slot& out) {
    int pw = w + padding_ * 2, ph = h + padding_ * 2;
    // The lowest shelf that fits without wasting much height.
    for (Shelf& s : page.shelves) {
        // Accepts a shelf at most about a quarter too tall: one 40 high takes padded heights from
        // 29 to 40.
        if (ph <= s.height && ph * 4 >= s.height * 3 - 4 && s.x + pw <= pageSize_) {
            out = {page.texture.get(), s.x + padding_, s.y + padding_};
            s.x += pw;
            return true;
        }
    }
    if (page.nextY + ph > pageSize_ || pw > pageSize_) return false;
    page.shelves.push_back({page.nextY, ph, pw});
    out = {page.texture.get(), padding_, page.nextY + padding_};
    page.nextY += ph;
    return true;
}

bool TextureAtlas::Allocate(int w, int h, Slot& out) {
    if (w <= 0 || h <= 0) return false;
    for (Page& p : pages_)
        if (AllocateIn(p, w, h, out)) return true;
    if (static_cast<int>(pages_.size()) >= maxPages_) return false;
    AddPage();
    // This still fails when the image plus its padding exceeds the page: with size 256 and padding
    // 1, the largest side is 254.
    return AllocateIn(pages_.back(), w, h, out);
}

void TextureAtlas::Write(const Slot& slot, int w, int h, const uint8_t* texels) {
    Texture2D& t = *slot.texture;
    auto& px = t.pixels();
    const size_t bpp = static_cast<size_t>(t.bytesPerTexel());
    const size_t stride = static_cast<size_t>(t.width()) * bpp, row = static_cast<size_t>(w) * bpp;
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(slot.y + y) * stride + static_cast<size_t>(slot.x) * bpp],
                    texels + static_cast<size_t>(y) * row, row);
    // Only the rows just written are marked; w and h must not exceed the allocated size, as
    // nothing here checks them.
    t.MarkRowsModified(slot.y, slot.y + h);
}

void TextureAtlas::Clear() {
    // Pages stay (quads of this frame may still point at them); only their space is freed.
    const std::array<uint8_t, 4> texel = TexelOf(fill_);
    for (Page& p : pages_) {
        p.shelves.clear();
        p.nextY = 0;
        p.texture->ResizeFilled(pageSize_, pageSize_, texel.data());
    }
}
