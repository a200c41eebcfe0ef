/*
 * Reads PassHint's list of passes from JSON, one object per obstacle. The codec for a single entry
 * has to be specialised above the registration, which is where the field's type first needs it.
 */
#include "dev/PassHint.h"

#include "platform/core/ComponentRegistry.h"

template <>
struct FieldCodec<PassHintEntry> {
    // Keys may come in any order, and a missing one leaves the member as it was: a fresh entry
    // given only a distance keeps halfLength 2 and period 1. On false, `out` may already hold the
    // keys read before the failure.
    static bool Read(PassHintEntry& out, const JsonValue& v, FieldReader& r) {
        if (!v.isObject()) {
            r.Error(std::string("expected a pass entry object {distance, halfLength, begin, end, period, barrier, "
                                "phaseAtStart}, found ") +
                    JsonValue::TypeName(v.type()));
            return false;
        }
        for (const auto& [key, value] : v.members()) {
            bool ok = true;
            if (key == "distance") ok = FieldCodec<float>::Read(out.distance, value, r);
            else if (key == "halfLength") ok = FieldCodec<float>::Read(out.halfLength, value, r);
            else if (key == "begin") ok = FieldCodec<std::vector<float>>::Read(out.begin, value, r);
            else if (key == "end") ok = FieldCodec<std::vector<float>>::Read(out.end, value, r);
            else if (key == "period") ok = FieldCodec<float>::Read(out.period, value, r);
            else if (key == "barrier") ok = FieldCodec<std::string>::Read(out.barrier, value, r);
            else if (key == "phaseAtStart") ok = FieldCodec<float>::Read(out.phaseAtStart, value, r);
            else {
                r.Error("unknown pass entry key \"" + key + "\"");
                return false;
            }
            if (!ok) return false;
        }
        // Windows are paired by index, so two begins with one end are refused; none of either
        // passes here.
        if (out.begin.size() != out.end.size()) {
            r.Error("a pass entry needs as many \"begin\" as \"end\" fractions");
            return false;
        }
        return true;
    }
    static void Copy(const PassHintEntry& s, PassHintEntry& d, const CloneMap&) { d = s; }
};

REGISTER_COMPONENT(PassHint, "PassHint") { r.Field("passes", &PassHint::passes); }
