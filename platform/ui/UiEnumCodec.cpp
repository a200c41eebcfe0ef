/*
 * Turns a JSON name or number into an index into the caller's list of names; on failure it reports
 * through the reader and leaves the output untouched.
 */
#include "platform/ui/UiEnumCodec.h"

bool UiEnumCodec::Read(int& out, const JsonValue& v, FieldReader& r, std::initializer_list<std::string_view> names) {
    if (v.isInteger()) {
        int64_t i = v.asInt64();
        if (i < 0 || i >= static_cast<int64_t>(names.size())) {
            r.Error("value " + std::to_string(i) + " is out of range");
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (v.isString()) {
        int i = 0;
        for (std::string_view n : names) {
            // The match is exact, case included, and the position is the value: with "Left",
            // "Right" the text "Right" gives 1.
            if (n == v.asString()) {
                out = i;
                return true;
            }
            ++i;
        }
        std::string known;
        for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        r.Error("unknown value \"" + v.asString() + "\" (one of " + known + ")");
        return false;
    }
    r.Error(std::string("expected a name or a number, found ") + JsonValue::TypeName(v.type()));
    return false;
}
