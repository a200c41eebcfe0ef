/*
 * Holds the size of a camera's target picture, clamped to 1 to kMaxSize per side, and checks the
 * size a JSON file asks for.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/core/Color.h"
#include "platform/core/JsonValue.h"
#include "platform/render/Texture2D.h"

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, kMaxSize)), height_(std::clamp(height, 1, kMaxSize)),
      color_(std::make_unique<Texture2D>(1, 1, Color::clear())) {
    color_->repeat = false;
}

// Defined here because the header only forward-declares Texture2D, and unique_ptr needs the
// complete type to delete it.
RenderTexture::~RenderTexture() = default;

void RenderTexture::Resize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxSize);
    height_ = std::clamp(height, 1, kMaxSize);
    color_->MarkModified();
}

bool RenderTexture::FromJson(const JsonValue& doc, int& width, int& height, std::string& error) {
    auto size = [&](const char* key, int& out) {
        const JsonValue* v = doc.Find(key);
        // The range tests come before the cast so that a huge number is never converted to int;
        // 512.5 then casts to 512, differs and is refused.
        if (!v || !v->isNumber() || v->asDouble() < 1 || v->asDouble() > kMaxSize ||
            v->asDouble() != static_cast<int>(v->asDouble())) {
            error = std::string("\"") + key + "\" must be a whole number of pixels from 1 to " + std::to_string(kMaxSize);
            return false;
        }
        out = static_cast<int>(v->asDouble());
        return true;
    };
    if (!doc.isObject()) {
        error = "a render texture file must be a JSON object";
        return false;
    }
    // Width is checked first, so it may already be written when height fails.
    return size("width", width) && size("height", height);
}
