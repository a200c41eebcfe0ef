/*
 * Keeps a picture as laid-out texels, as a PNG file still to be decoded, or as one fill colour
 * still to be spread, with width and height valid in each case. Reads and writes of texels go
 * through DecodePending, which calls DecodeNow when they are not laid out yet. The functions that
 * replace the picture drop the previous source and then mark all rows modified, which raises the
 * version the renderer compares. Uids of destroyed textures that had been uploaded collect in a
 * locked list shared by the process until TakeReleasedUids empties it.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cmath>
#include <cstring>

#include "platform/core/Debug.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Pictures and meshes may be made on the thread that opens the window (its warm-up).
std::atomic<uint64_t> g_nextUid{1};
// Guards the list below, since a texture may be destroyed on a different thread from the one that
// collects the uids.
std::mutex& ReleasedLock() {
    static auto* lock = new std::mutex();  // leaked with the list below
    return *lock;
}
std::vector<uint64_t>& Released() {
    // Leaked on purpose: textures may die during static teardown.
    static auto* released = new std::vector<uint64_t>();
    return *released;
}

// Rounds half away from zero as lround does, without the library call: pictures painted
// texel by texel (banners, atlases) spend most of their time here.
uint8_t Byte(float v) {
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    const float x = v * 255.0f;
    const int whole = static_cast<int>(x);
    // For 0.5, x is 127.5, whole is 127 and the remainder 0.5 rounds it up to 128.
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace

Texture2D::Texture2D() : uid_(g_nextUid++) {}

Texture2D::Texture2D(int width, int height, Color fill) : uid_(g_nextUid++) {
    Resize(width, height);
    const uint8_t texel[4] = {Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], texel, 4);
}

// A texture that was never uploaded has nothing for the renderer to free, so its uid is not
// reported.
Texture2D::~Texture2D() {
    if (uploaded_) {
        std::lock_guard<std::mutex> hold(ReleasedLock());
        Released().push_back(uid_);
    }
}

// Grows the dirty range to cover the new rows as well as those not yet uploaded. After an upload
// of a 64-row picture the range is 64 to 0, meaning none; marking 10 to 20 gives 10 to 20, and
// marking 30 to 32 next gives 10 to 32. The clamp also pulls an old range inside a picture that
// has shrunk.
void Texture2D::MarkRowsModified(int top, int bottom) {
    ++version_;
    dirtyTop_ = std::clamp(std::min(dirtyTop_, top), 0, height_);
    dirtyBottom_ = std::clamp(std::max(dirtyBottom_, bottom), 0, height_);
}

// The new picture is transparent black and old texels are not kept. Negative sizes count as 0.
void Texture2D::Resize(int width, int height) {
    encoded_.clear();
    fillPending_ = false;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // Must follow the new height_, which sets the last row marked.
    MarkModified();
}

void Texture2D::ResizeFilled(int width, int height, const uint8_t rgba[4]) {
    encoded_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.clear();
    // clear() alone would keep the old buffer's memory, and this path exists to hold none until
    // the first read.
    pixels_.shrink_to_fit();
    std::memcpy(fill_, rgba, 4);
    fillPending_ = true;
    MarkModified();
}

// Does not mark anything modified: after a batch of writes the caller calls MarkModified or
// MarkRowsModified once. Coordinates outside the picture are ignored.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    DecodePending();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Lays the texels out even in a const read, which is why the buffers are mutable. The first
    // read thus changes the object and must not race with another.
    DecodePending();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

namespace {
// PNG stores its numbers with the most significant byte first.
uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Walks the PNG's chunks before the decoder sees them: a header of sane size first, every
// chunk inside the file, no empty image-data chunk (the decoder copies from a null buffer
// for it). Returns "" or what is wrong.
std::string CheckPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr uint32_t kMaxSide = 16384;
    // 8 bytes of signature plus the 25 of a complete header chunk: length 4, type 4, data 13,
    // checksum 4. This makes the fixed offsets read below valid.
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG file";
    size_t at = 8;
    bool first = true, sawData = false;
    while (at + 12 <= bytes.size()) {
        uint32_t length = Be32(&bytes[at]);
        const uint8_t* type = &bytes[at + 4];
        // The loop condition guarantees at + 12 <= size, so the subtraction cannot wrap. The 12
        // bytes are the length, type and checksum around the data.
        if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "the file does not start with its header";
            uint32_t w = Be32(&bytes[at + 8]), h = Be32(&bytes[at + 12]);
            // At the limit, 16384 x 16384 x 4 is 2^30 bytes, which still fits a signed 32-bit int.
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return "picture size out of range";
            first = false;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length == 0) return "an empty image-data chunk";
            sawData = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return sawData ? "" : "no image data";
        at += 12 + length;
    }
    return "the file ends before its last chunk";
}
}  // namespace

// Decodes at once. On failure the output texture is left as it was, because it is written only
// after the decoder has succeeded.
bool Texture2D::Decode(const std::vector<uint8_t>& fileBytes, Texture2D& out, std::string& error) {
    if (std::string why = CheckPng(fileBytes); !why.empty()) {
        error = "cannot decode image: " + why;
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for 4 channels whatever the file holds, so the buffer is w * h * 4
    // bytes.
    stbi_uc* data = stbi_load_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    out.width_ = w;
    out.height_ = h;
    out.encoded_.clear();
    out.fillPending_ = false;
    out.pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    out.MarkModified();
    return true;
}

bool Texture2D::DecodeOnFirstUse(std::vector<uint8_t> fileBytes, Texture2D& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (std::string why = CheckPng(fileBytes); !why.empty()) {
        error = "cannot decode image: " + why;
        return false;
    }
    // Reads only the picture's properties, so damaged image data is not noticed until DecodeNow.
    if (!stbi_info_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &w, &h, &channels)) {
        error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    out.width_ = w;
    out.height_ = h;
    // Empty texels beside a kept file are what DecodePending recognises as still to decode. The
    // fill flag must be cleared too, as DecodeNow would serve it first.
    out.pixels_.clear();
    out.fillPending_ = false;
    out.encoded_ = std::move(fileBytes);
    out.MarkModified();
    return true;
}

// Runs once per pending source: the fill flag is cleared or the file is swapped out before the
// work, so a failed decode is not tried again on each read.
void Texture2D::DecodeNow() const {
    if (fillPending_) {
        fillPending_ = false;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], fill_, 4);
        return;
    }
    std::vector<uint8_t> bytes;
    // The file's memory moves into the local and is freed on return.
    bytes.swap(encoded_);
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    if (data && w == width_ && h == height_) {
        pixels_.assign(data, data + size);
    } else {
        // The header was sound but the image data is not: keep the size, show nothing.
        Debug::LogError("Texture " + name + ": cannot decode image: " +
                        (data ? "its size differs from its header" : stbi_failure_reason()));
        pixels_.assign(size, 0);
    }
    stbi_image_free(data);
}

// Swapping under the lock hands each uid out once and leaves the list empty.
std::vector<uint64_t> Texture2D::TakeReleasedUids() {
    std::vector<uint64_t> out;
    std::lock_guard<std::mutex> hold(ReleasedLock());
    out.swap(Released());
    return out;
}
