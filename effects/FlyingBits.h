#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

class Material;
class MeshRenderer;
class Transform;

// A pool of small pieces thrown into the air to fall, tumble and vanish: the debris of a
// crash, the confetti of a finish. They are plain meshes moved here, not physics bodies,
// so nothing they do can reach the race.
class FlyingBits {
public:
    struct Throw {
        Vector3 origin;            // world metres
        Vector3 velocity;          // metres per second, the mean of the throw
        float spread = 3;          // metres per second of random velocity on each axis
        int count = 10;
        float lifetime = 1.2f;     // seconds
        float gravity = 9.81f;     // metres per second squared
        float drag = 0;            // share of the velocity lost per second (confetti floats)
        Vector3 size{0.3f, 0.3f, 0.3f};
        std::vector<Material*> palette;  // one drawn per piece
    };

    // Creates `capacity` hidden pieces under `parent`.
    void Init(Transform* parent, int capacity);
    // Throws up to `t.count` pieces, reusing the oldest when the pool is full.
    void Launch(const Throw& t, uint32_t& rng);
    void Step(float seconds);
    int liveCount() const;

private:
    struct Bit {
        Transform* transform = nullptr;  // owned by the scene, under the pool's parent
        MeshRenderer* renderer = nullptr;
        Vector3 velocity, spin, scale;
        float age = 0, lifetime = 0, gravity = 0, drag = 0;
        bool live = false;
    };
    std::vector<Bit> bits_;
    size_t next_ = 0;
};

// Uniform in [0, 1) from a small xorshift state: effects draw from their own state so they
// never take a number from the game's random sequence.
float EffectRandom(uint32_t& state);
