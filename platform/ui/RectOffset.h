#pragma once
#include "platform/core/ComponentRegistry.h"

// Padding inside a layout group, reference units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// "padding": [left, right, top, bottom] or {"left": 8, "top": 4, ...}
template <>
struct FieldCodec<RectOffset> {
    static bool Read(RectOffset& out, const JsonValue& v, FieldReader& r);
    static void Copy(const RectOffset& s, RectOffset& d, const CloneMap&) { d = s; }
};
