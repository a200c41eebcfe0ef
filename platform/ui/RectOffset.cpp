/*
 * Reads padding from JSON as four numbers or as named sides, and reports other shapes as errors.
 */
#include "platform/ui/RectOffset.h"

bool FieldCodec<RectOffset>::Read(RectOffset& out, const JsonValue& v, FieldReader& r) {
    if (v.isArray() && v.size() == 4) {
        float* f[4] = {&out.left, &out.right, &out.top, &out.bottom};
        // Sides are written as they are read, so a failure leaves the earlier ones changed.
        for (size_t i = 0; i < 4; ++i)
            if (!FieldCodec<float>::Read(*f[i], v[i], r)) return false;
        return true;
    }
    if (v.isObject()) {
        // Sides not named keep the value already in out.
        for (const auto& [key, value] : v.members()) {
            float* f = key == "left" ? &out.left : key == "right" ? &out.right : key == "top" ? &out.top
                     : key == "bottom" ? &out.bottom : nullptr;
            if (!f) {
                r.Error("unknown padding side \"" + key + "\"");
                return false;
            }
            if (!FieldCodec<float>::Read(*f, value, r)) return false;
        }
        return true;
    }
    r.Error("padding is [left, right, top, bottom] or an object of sides");
    return false;
}
