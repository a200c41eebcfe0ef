#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// One live particle as the renderer draws it.
struct Particle {
    Vector3 position;   // world metres
    Vector3 velocity;   // metres per second, in the simulation space
    float size = 1;     // metres, after size over life
    Color color;        // after colour over life
    float age = 0;      // seconds
    float lifetime = 1; // seconds
};

// A particle emitter, simulated once per frame after LateUpdate. The game drives it
// mostly through emission.rateOverTime (an exhaust trail switches between 0, 20 and 150
// particles per second); particles already out live on when the rate drops. Particles
// leave along the object's +Z inside a cone, fall with gravityModifier x gravity, and
// grow and tint linearly over their life towards the *OverLifetime end values.
class ParticleSystem final : public Behaviour {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };
    enum class SimulationSpace { Local = 0, World = 1 };

    EmissionModule emission;
    float duration = 5.0f;          // seconds of one emission cycle
    bool loop = true;               // start the next cycle at the end of one
    bool playOnAwake = true;        // start playing when enabled
    float startLifetime = 5.0f;     // seconds
    float startSpeed = 5.0f;        // metres per second
    float startSize = 1.0f;         // metres
    Color startColor = Color::white();
    float sizeOverLifetimeEnd = 1.0f;               // size factor at the end of a life
    Color colorOverLifetimeEnd = Color::white();    // colour factor at the end of a life
    float gravityModifier = 0.0f;
    float shapeAngle = 25.0f;       // cone half angle, degrees
    float shapeRadius = 0.0f;       // metres: particles start in a disc of this radius
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 1000;
    int randomSeed = 0;             // 0: derived from the emitter's place in its scene, same every run

    void Play();
    // Stops emitting; with `clear` also removes the live particles.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emission.enabled; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles, positions in world space. Read-only; valid until the next step.
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by `seconds` (the engine calls it every frame; tests may call it).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();
    float NextRandom();  // [0, 1)

    std::vector<Particle> particles_;
    std::vector<Vector3> localPositions_;  // local-space simulation only, parallel to particles_
    float emitCarry_ = 0;
    float cycleTime_ = 0;
    bool playing_ = false;
    uint32_t rng_ = 0;
};
