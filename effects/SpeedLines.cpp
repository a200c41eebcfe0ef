#include "effects/SpeedLines.h"

#include <algorithm>
#include <cmath>

#include "effects/FlyingBits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kNear = 1.5f, kFar = 16.0f;  // metres ahead of the lens
constexpr float kRush = 38.0f;               // metres per second towards the lens
constexpr float kLength = 4.0f, kThickness = 0.025f;
constexpr float kFade = 4.0f;                // strength per second
constexpr float kLateral = 7.0f;             // metres ahead where a streak meets the picture's edge
}  // namespace

void SpeedLines::Init(Transform* camera, Material* material, int count) {
    streaks_.resize(static_cast<size_t>(std::max(count, 0)));
    uint32_t rng = 0x5EED1234u;
    for (Streak& s : streaks_) {
        GameObject* go = GameObject::Create("SpeedLine", camera);
        auto* filter = go->AddComponent<MeshFilter>();
        filter->primitive = "box";
        go->AddComponent<MeshRenderer>()->material = material;
        s.transform = go->transform();
        Respawn(s, rng, true);
        go->SetActive(false);
    }
}

void SpeedLines::Respawn(Streak& s, uint32_t& rng, bool anywhere) {
    s.angle = EffectRandom(rng) * 6.2831853f;
    s.reach = 0.5f + 0.45f * EffectRandom(rng);  // clear of the car in the middle
    s.depth = anywhere ? kNear + (kFar - kNear) * EffectRandom(rng) : kFar - 2 * EffectRandom(rng);
}

void SpeedLines::Step(float seconds, bool on, float tanX, float tanY, uint32_t& rng) {
    strength_ = std::clamp(strength_ + (on ? kFade : -kFade) * seconds, 0.0f, 1.0f);
    const bool show = strength_ > 0;
    if (show != shown_) {
        shown_ = show;
        for (Streak& s : streaks_) s.transform->gameObject()->SetActive(show);
    }
    if (!show) return;
    for (Streak& s : streaks_) {
        s.depth -= kRush * seconds;
        if (s.depth < kNear) Respawn(s, rng, false);
        // Parallel to the view: perspective draws it as a ray out from the centre that
        // grows as it nears the lens.
        s.transform->SetLocalPosition({std::cos(s.angle) * tanX * s.reach * kLateral,
                                       std::sin(s.angle) * tanY * s.reach * kLateral, s.depth});
        const float t = kThickness * strength_;
        s.transform->SetLocalScale({t, t, kLength});
    }
}
