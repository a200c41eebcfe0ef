/*
 * Folds values byte by byte into one running 64-bit hash through chained Add calls. The typed
 * overloads end in the raw byte version, so the result depends on the order of the calls.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"

// FNV-1a over the inputs of a graphic's quads: equal hashes mean the cached quads still hold.
class UiHash {
public:
    UiHash& Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
        return *this;
    }
    // Hashes the bits, so 0.0f and -0.0f differ although they compare equal.
    UiHash& Add(float v) { return Add(&v, sizeof v); }
    UiHash& Add(int v) { return Add(&v, sizeof v); }
    UiHash& Add(uint64_t v) { return Add(&v, sizeof v); }
    UiHash& Add(bool v) { return Add(static_cast<int>(v)); }
    // Hashes the address, not what it points to. A bare char pointer also lands here, so pass text
    // as a string_view.
    UiHash& Add(const void* ptr) { return Add(&ptr, sizeof ptr); }
    UiHash& Add(Vector2 v) { return Add(v.x).Add(v.y); }
    UiHash& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    UiHash& Add(const Rect& r) { return Add(r.x).Add(r.y).Add(r.width).Add(r.height); }
    // The length keeps neighbouring strings apart: "ab", "c" and "a", "bc" would otherwise feed
    // the same bytes.
    UiHash& Add(std::string_view s) { return Add(s.data(), s.size()).Add(static_cast<int>(s.size())); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};
