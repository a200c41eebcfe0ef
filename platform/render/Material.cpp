/*
 * Fills a Material from a parsed JSON object and supplies the shared fallback material. Each
 * member is matched by key, checked for type and written straight into the caller's object.
 * Failures come back as a message plus false, and textures are resolved through a function the
 * caller passes in.
 */
#include "platform/render/Material.h"

#include "platform/core/JsonValue.h"

// Stops at the first bad member, so `out` keeps whatever was read before it. Keys that are absent
// leave the current values alone.
bool Material::FromJson(const JsonValue& doc, Material& out, std::string& error,
                        Texture2D* (*loadTexture)(const std::string& path)) {
    if (!doc.isObject()) {
        error = "a material is a JSON object";
        return false;
    }
    for (const auto& [key, v] : doc.members()) {
        if (key == "name") {
            if (!v.isString()) { error = "\"name\" must be a string"; return false; }
            out.name = v.asString();
        } else if (key == "color") {
            if (v.isString()) {
                auto c = ColorUtility::Parse(v.asString());
                if (!c) { error = "\"color\" is not a colour: " + v.asString(); return false; }
                out.color = *c;
            } else if (v.isArray() && (v.size() == 3 || v.size() == 4)) {
                // Starting from 1 makes a three-entry array opaque: [0.5, 0, 0] becomes (0.5, 0,
                // 0, 1).
                float f[4] = {1, 1, 1, 1};
                for (size_t i = 0; i < v.size(); ++i) {
                    if (!v[i].isNumber()) { error = "\"color\" entries must be numbers"; return false; }
                    f[i] = static_cast<float>(v[i].asDouble());
                }
                out.color = {f[0], f[1], f[2], f[3]};
            } else {
                error = "\"color\" must be \"#RRGGBB[AA]\" or [r, g, b(, a)]";
                return false;
            }
        } else if (key == "texture") {
            if (!v.isString()) { error = "\"texture\" must be a resource path"; return false; }
            // An empty path or a missing loader clears the texture; a null from the loader is
            // stored without an error.
            out.texture = v.asString().empty() || !loadTexture ? nullptr : loadTexture(v.asString());
        } else if (key == "shading") {
            if (v.isString() && v.asString() == "flat") out.shading = Shading::Flat;
            else if (v.isString() && v.asString() == "smooth") out.shading = Shading::Smooth;
            else { error = "\"shading\" must be \"flat\" or \"smooth\""; return false; }
        } else if (key == "unlit") {
            if (!v.isBool()) { error = "\"unlit\" must be true or false"; return false; }
            out.unlit = v.asBool();
        } else if (key == "castShadows") {
            if (!v.isBool()) { error = "\"castShadows\" must be true or false"; return false; }
            out.castShadows = v.asBool();
        } else {
            error = "unknown material field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

Material* Material::Default() {
    // Built on the first call and never deleted; all callers share this one object.
    static auto* material = new Material("Default-Material", Color{0.8f, 0.8f, 0.8f, 1});
    return material;
}
