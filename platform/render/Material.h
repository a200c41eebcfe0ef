#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

class JsonValue;
class Texture2D;

// How a surface looks: a base colour, an optional texture and the shading model.
// Material assets (".material.json") are shared: swap the one a MeshRenderer points at
// rather than editing a loaded one, unless every user should change.
//   {"color": "#D03030", "texture": "Textures/road", "shading": "flat", "unlit": false, "castShadows": true}
class Material final : public Asset {
public:
    enum class Shading { Smooth, Flat };

    Material() = default;
    explicit Material(std::string displayName, Color c = Color::white()) : color(c) { name = std::move(displayName); }

    Color color = Color::white();   // multiplied with the texture and the vertex colours; alpha < 1 blends
    Texture2D* texture = nullptr;   // optional; owned by the resource cache
    Shading shading = Shading::Flat;
    bool unlit = false;             // ignore sun and ambient (effects, sky cards)
    bool castShadows = true;        // false for parts whose shadow another part already casts

    // Reads the JSON form; content errors go to `error` (the caller names the file).
    // `loadTexture` resolves the texture path (null when missing).
    static bool FromJson(const JsonValue& doc, Material& out, std::string& error,
                         Texture2D* (*loadTexture)(const std::string& path));

    // Light grey, for renderers without a material.
    static Material* Default();
};
