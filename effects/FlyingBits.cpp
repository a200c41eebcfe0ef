/*
 * Keeps a fixed ring of box-shaped scene objects that are switched on when thrown, moved by hand,
 * and switched off when their time is up. Init builds the ring and has to come before Launch,
 * which does nothing on an empty pool. Launch gives the pieces their random motion, and Step must
 * then be called with the frame time to move, shrink and retire them.
 */
#include "effects/FlyingBits.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

float EffectRandom(uint32_t& state) {
    // Xorshift turns a zero state into zero again, so a zero seed would give 0 on each call.
    if (state == 0) state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly, so the largest result stays just below 1 and is not
    // rounded up to it.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void FlyingBits::Init(Transform* parent, int capacity) {
    bits_.resize(static_cast<size_t>(std::max(capacity, 0)));
    for (Bit& b : bits_) {
        GameObject* go = GameObject::Create("Bit", parent);
        auto* filter = go->AddComponent<MeshFilter>();
        filter->primitive = "box";
        b.renderer = go->AddComponent<MeshRenderer>();
        b.transform = go->transform();
        go->SetActive(false);
    }
}

void FlyingBits::Launch(const Throw& t, uint32_t& rng) {
    if (bits_.empty()) return;
    for (int i = 0; i < t.count; ++i) {
        // The ring moves on without looking at `live`, so a piece still flying is simply thrown
        // again. A count above the capacity overwrites the first pieces of the same throw.
        Bit& b = bits_[next_];
        next_ = (next_ + 1) % bits_.size();
        auto jitter = [&] { return (EffectRandom(rng) * 2 - 1) * t.spread; };
        b.velocity = t.velocity + Vector3{jitter(), jitter(), jitter()};
        b.spin = {EffectRandom(rng) * 720 - 360, EffectRandom(rng) * 720 - 360, EffectRandom(rng) * 720 - 360};
        const float grow = 0.6f + 0.8f * EffectRandom(rng);
        b.scale = t.size * grow;
        b.age = 0;
        // Between 0.7 and 1.3 times the given lifetime, so 1.2 s becomes 0.84 to 1.56 s and the
        // pieces do not vanish together.
        b.lifetime = t.lifetime * (0.7f + 0.6f * EffectRandom(rng));
        b.gravity = t.gravity;
        b.drag = t.drag;
        b.live = true;
        // With an empty palette a piece keeps the material of its last throw.
        if (!t.palette.empty())
            b.renderer->material = t.palette[std::min(t.palette.size() - 1, static_cast<size_t>(EffectRandom(rng) * t.palette.size()))];
        b.transform->SetPosition(t.origin + Vector3{jitter(), jitter(), jitter()} * 0.08f);
        b.transform->SetLocalScale(b.scale);
        b.transform->gameObject()->SetActive(true);
    }
}

void FlyingBits::Step(float seconds) {
    for (Bit& b : bits_) {
        if (!b.live) continue;
        b.age += seconds;
        if (b.age >= b.lifetime) {
            b.live = false;
            b.transform->gameObject()->SetActive(false);
            continue;
        }
        b.velocity.y -= b.gravity * seconds;
        // Held at zero so that a long frame stops the piece and does not reverse it: a drag of 1.2
        // over a whole second would give a factor of -0.2.
        b.velocity = b.velocity * std::max(0.0f, 1 - b.drag * seconds);
        b.transform->SetPosition(b.transform->position() + b.velocity * seconds);
        b.transform->SetLocalRotation(b.transform->localRotation() * Quaternion::Euler(b.spin * seconds));
        // Shrink away over the last quarter of the life rather than pop out.
        const float left = (b.lifetime - b.age) / (0.25f * b.lifetime);
        // For a lifetime of 1.2 s, left is 1 at age 0.9 and 0.5 at age 1.05; before that it is
        // above 1 and the clamp keeps the full size.
        b.transform->SetLocalScale(b.scale * std::clamp(left, 0.0f, 1.0f));
    }
}

int FlyingBits::liveCount() const {
    return static_cast<int>(std::count_if(bits_.begin(), bits_.end(), [](const Bit& b) { return b.live; }));
}
