#pragma once
#include <string>

#include "platform/core/Vector3.h"
#include "tools/trackgen/Node.h"
#include "tools/trackgen/Rng.h"
#include "tools/trackgen/Theme.h"

// The landmarks and smaller props of a theme, built from a few primitives each: low and
// bright, readable from the chase camera at a glance.
class SceneryKit {
public:
    SceneryKit(const Theme& theme, Rng& rng) : theme_(theme), rng_(rng) {}

    struct Prop {
        float radius = 2;   // ground it covers, metres
        float height = 4;   // how tall it stands
        bool landmark = false;
    };
    // Draws what stands next: a landmark now and then, the theme's small props otherwise.
    Prop Next(float scale);
    // Adds the drawn prop at `base` (on the ground), turned by `yaw` degrees.
    void Add(Node& parent, const Prop& prop, Vector3 base, float scale, float yaw);

    // The theme's material for a part: "Ground", "Pillar", "Foliage", "Trunk", "Rock",
    // "Accent", "Accent2", "Glow", "Liquid".
    std::string Material(const char* part) const;

private:
    void Landmark(Node& n, float s);
    void Small(Node& n, float s);
    void Tree(Node& n, float s, bool pine);
    Node& Part(Node& n, const char* name, const char* primitive, Vector3 pos, Vector3 size, const char* material,
               Vector3 euler = {});

    const Theme& theme_;
    Rng& rng_;
    bool landmark_ = false;
    int variant_ = 0;
};
