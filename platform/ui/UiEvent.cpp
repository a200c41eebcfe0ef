/*
 * Reads the persistent calls of a UiEvent from JSON and copies them when their owner is cloned.
 * Method names are checked while reading, but targets are only paths at that point and are filled
 * in later through the reader's deferred references.
 */
#include "platform/ui/UiEvent.h"

namespace ui_event_detail {

bool ReadCalls(std::vector<PersistentCall>& out, const JsonValue& v, FieldReader& r) {
    if (!v.isArray()) {
        r.Error(std::string("expected an array of calls, found ") + JsonValue::TypeName(v.type()));
        return false;
    }
    out.clear();
    out.resize(v.size());  // sized once: the deferred references point into it
    for (size_t i = 0; i < v.size(); ++i) {
        const JsonValue& c = v[i];
        const JsonValue* target = c.isObject() ? c.Find("target") : nullptr;
        const JsonValue* method = c.isObject() ? c.Find("method") : nullptr;
        if (!target || !method || !method->isString()) {
            r.Error("a call needs \"target\" (object path) and \"method\" (\"Type.Method\")");
            return false;
        }
        PersistentCall& call = out[i];
        call.method = method->asString();
        // Checked at load, so a misspelt name is an error in the panel file instead of a failure
        // at the first click.
        if (!UiMethodRegistry::Find(call.method)) {
            r.Error("no UI method named \"" + call.method + "\" (REGISTER_UI_METHOD)");
            return false;
        }
        std::string path;
        if (!codec_detail::ReadPath(*target, r, path)) return false;
        Ref<GameObject>* slot = &call.target;
        // The callback keeps a raw pointer into the vector, which must not be resized or destroyed
        // before the references are resolved.
        r.DeferRef(path, [slot](GameObject* go) { *slot = go; });
        if (const JsonValue* a = c.Find("arg")) {
            call.hasArgument = true;
            // Integers are tested before other numbers, so 2 is kept as an int and 2.5 as a float.
            if (a->isBool()) call.argument = a->asBool();
            else if (a->isInteger()) call.argument = static_cast<int>(a->asInt64());
            else if (a->isNumber()) call.argument = static_cast<float>(a->asDouble());
            else if (a->isString()) call.argument = a->asString();
            else {
                r.Error("\"arg\" is a number, a bool or a string");
                return false;
            }
        }
    }
    return true;
}

// The plain copy brings over methods and arguments but still aims at the source's targets, so each
// live target is then replaced through the clone map; one that is gone becomes null.
void CopyCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst, const CloneMap& map) {
    dst = src;
    for (size_t i = 0; i < src.size(); ++i) {
        GameObject* t = src[i].target.get();
        dst[i].target = t ? static_cast<GameObject*>(map.Map(t)) : nullptr;
    }
}

}  // namespace ui_event_detail
