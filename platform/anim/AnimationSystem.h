#pragma once
#include <vector>

#include "platform/core/SceneState.h"

class Animator;
class ParticleSystem;
class Scene;

// The animated things of one scene, advanced once per frame after LateUpdate (so they
// read the poses and parameters the frame's updates left), in the order they were
// enabled. The renderer reads particleSystems() to draw the live particles.
class AnimationSystem final : public SceneState {
public:
    static AnimationSystem& Of(Scene& scene);

    // Particles only feed the renderer: an engine that draws nothing leaves them out.
    void Tick(float seconds, bool simulateParticles = true);

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // Enabled particle systems on active objects.
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    int animatorCount() const;

private:
    std::vector<Animator*> animators_;  // null: removed while ticking
    std::vector<ParticleSystem*> particles_;
    bool ticking_ = false;
};
