#pragma once
#include <cstdint>
#include <vector>

class Material;
class Transform;

// Thin streaks rushing past the camera at top speed, parallel to the view around its
// middle, so perspective spreads them out from the centre of the picture.
class SpeedLines {
public:
    // Creates the streaks as hidden children of the camera's object.
    void Init(Transform* camera, Material* material, int count = 14);
    // `on`: the car is at top speed. `tanX`, `tanY`: half the view's width and height at
    // one metre ahead.
    void Step(float seconds, bool on, float tanX, float tanY, uint32_t& rng);
    // 0 hidden .. 1 fully shown.
    float strength() const { return strength_; }

private:
    struct Streak {
        Transform* transform = nullptr;  // owned by the scene, under the camera
        float angle = 0, reach = 1, depth = 0;
    };
    void Respawn(Streak& s, uint32_t& rng, bool anywhere);

    std::vector<Streak> streaks_;
    float strength_ = 0;
    bool shown_ = false;
};
