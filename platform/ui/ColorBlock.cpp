/*
 * Fills a ColorBlock from a JSON object, one key at a time. Absent keys leave their values in the
 * block untouched, so a partial object overrides only what it names. The first unknown key or
 * failed value ends the read with false, and keys read before it stay applied.
 */
#include "platform/ui/ColorBlock.h"

bool FieldCodec<ColorBlock>::Read(ColorBlock& out, const JsonValue& v, FieldReader& r) {
    if (!v.isObject()) {
        r.Error(std::string("expected an object of state colours, found ") + JsonValue::TypeName(v.type()));
        return false;
    }
    for (const auto& [key, value] : v.members()) {
        Color* target = key == "normalColor"        ? &out.normalColor
                        : key == "highlightedColor" ? &out.highlightedColor
                        : key == "pressedColor"     ? &out.pressedColor
                        : key == "selectedColor"    ? &out.selectedColor
                        : key == "disabledColor"    ? &out.disabledColor
                                                    : nullptr;
        // A null target means the key names no colour; colorMultiplier is the one other key
        // accepted.
        if (target) {
            if (!FieldCodec<Color>::Read(*target, value, r)) return false;
        } else if (key == "colorMultiplier") {
            if (!FieldCodec<float>::Read(out.colorMultiplier, value, r)) return false;
        } else {
            r.Error("unknown state colour \"" + key + "\"");
            return false;
        }
    }
    return true;
}
