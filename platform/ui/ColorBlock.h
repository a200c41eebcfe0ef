#pragma once
#include "platform/core/Color.h"
#include "platform/core/ComponentRegistry.h"

// The tints a selectable puts on its target graphic in each state (multiplied with the
// graphic's own colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// "colors": {"normalColor": "#FFFFFF", "pressedColor": ..., "disabledColor": ...}
template <>
struct FieldCodec<ColorBlock> {
    static bool Read(ColorBlock& out, const JsonValue& v, FieldReader& r);
    static void Copy(const ColorBlock& s, ColorBlock& d, const CloneMap&) { d = s; }
};
