/*
 * Spawns, moves, ages and tints particles. OnEnable seeds the random generator and hands the
 * emitter to the scene's AnimationSystem; Simulate then advances the live particles, drops the
 * expired ones and, while playing, turns elapsed time into calls to Spawn. Emit uses the same
 * Spawn whether or not the emitter plays. In Local space localPositions_ holds the positions that
 * are integrated, index for index with particles_, and the world position in each Particle is
 * derived from them.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

// "emission": {"enabled": true, "rateOverTime": 20}
template <>
struct FieldCodec<ParticleSystem::EmissionModule> {
    // Keys that are absent keep what `out` already holds. Values go straight into `out`, so a
    // failure can leave earlier keys already changed.
    static bool Read(ParticleSystem::EmissionModule& out, const JsonValue& v, FieldReader& r) {
        if (!v.isObject()) {
            r.Error(std::string("expected an object {enabled, rateOverTime}, found ") + JsonValue::TypeName(v.type()));
            return false;
        }
        for (const auto& [key, value] : v.members()) {
            if (key == "enabled") {
                if (!FieldCodec<bool>::Read(out.enabled, value, r)) return false;
            } else if (key == "rateOverTime") {
                if (!FieldCodec<float>::Read(out.rateOverTime, value, r)) return false;
            } else {
                r.Error("unknown emission key \"" + key + "\"");
                return false;
            }
        }
        return true;
    }
    // The module holds plain values only, so a clone needs no remapping of references.
    static void Copy(const ParticleSystem::EmissionModule& s, ParticleSystem::EmissionModule& d, const CloneMap&) { d = s; }
};

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and private to the emitter so it never disturbs the game's draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1. Converting all 32 bits could round up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    // Calling Play on a running emitter changes nothing; only a stopped one begins a new cycle.
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Drops the unspent fraction of a particle, so a later Play does not inherit it.
    emitCarry_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    localPositions_.clear();
}

void ParticleSystem::Emit(int count) {
    // Spawning ends silently at maxParticles, and a zero or negative count does nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Transform* t = transform();
    // An angle of 0 gives a straight jet and 90 a half sphere. At 25 degrees the cosine is about
    // 0.906, so a draw of 0.5 below gives cosTheta 0.953, about 17.6 degrees off the axis.
    float angle = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
    float phi = NextRandom() * 2 * Mathf::PI;
    // Uniform over the cone's cap: cos(theta) uniform in [cos(angle), 1].
    float cosTheta = 1 - NextRandom() * (1 - std::cos(angle));
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    Vector3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // The square root spreads the starts evenly over the disc's area: a draw of 0.25 lands at half
    // the radius, which encloses a quarter of the area. Reusing phi makes a particle lean outwards
    // on the side where it starts.
    float rr = shapeRadius * std::sqrt(NextRandom());
    Vector3 offset{rr * std::cos(phi), rr * std::sin(phi), 0};

    Particle p;
    // Keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
        p.position = t->TransformPoint(offset);
        p.velocity = t->TransformDirection(dir) * startSpeed;
    } else {
        p.position = t->TransformPoint(offset);
        p.velocity = dir * startSpeed;
        // Levels the two vectors before the append, since they can differ if simulationSpace was
        // switched while particles were alive. The particle itself is pushed last, so size() is
        // still the new one's index.
        localPositions_.resize(particles_.size());
        localPositions_.push_back(offset);
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) return;
    const Vector3 gravity = Physics::gravity() * gravityModifier;
    const bool local = simulationSpace == SimulationSpace::Local;
    Transform* t = transform();
    if (local) localPositions_.resize(particles_.size());
    const Quaternion invRot = Quaternion::Inverse(t->rotation());
    // Local velocities are kept in the emitter's frame, so gravity is rotated into it; otherwise a
    // tilted emitter would also tilt the fall.
    const Vector3 localGravity = invRot * gravity;

    // Survivors are packed to the front in place. `kept` never exceeds i, so a write cannot hit an
    // entry not yet read, and the order is preserved.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        float life = p.age / p.lifetime;
        // Computed from the start value, not from the last step, so nothing compounds: startSize 2
        // with an end factor of 0.5 gives 2 x 0.75 = 1.5 at half life. Changing startSize
        // therefore also resizes live particles.
        p.size = startSize * Mathf::LerpUnclamped(1.0f, sizeOverLifetimeEnd, life);
        p.color = {startColor.r * Mathf::LerpUnclamped(1.0f, colorOverLifetimeEnd.r, life),
                   startColor.g * Mathf::LerpUnclamped(1.0f, colorOverLifetimeEnd.g, life),
                   startColor.b * Mathf::LerpUnclamped(1.0f, colorOverLifetimeEnd.b, life),
                   startColor.a * Mathf::LerpUnclamped(1.0f, colorOverLifetimeEnd.a, life)};
        if (local) {
            p.velocity += localGravity * seconds;
            Vector3 lp = localPositions_[i] + p.velocity * seconds;
            localPositions_[kept] = lp;
            p.position = t->TransformPoint(lp);
        } else {
            p.velocity += gravity * seconds;
            p.position += p.velocity * seconds;
        }
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (local) localPositions_.resize(kept);

    // Comes after the movement, so particles already out finish their lives once emission has
    // stopped.
    if (!playing_) return;
    cycleTime_ += seconds;
    if (!loop && cycleTime_ > duration) {
        playing_ = false;
        return;
    }
    // Keeps the overshoot: 5.3 s into a 5 s cycle continues at 0.3. The duration test avoids fmod
    // by zero, which yields NaN.
    if (loop && duration > 0 && cycleTime_ > duration) cycleTime_ = std::fmod(cycleTime_, duration);
    if (!emission.enabled || emission.rateOverTime <= 0) {
        emitCarry_ = 0;
        return;
    }
    // Fractions carry over: 20 per second at 1/60 s adds a third per frame, so roughly every third
    // frame spawns one. The whole count is subtracted even when maxParticles blocks some, so no
    // backlog builds up.
    emitCarry_ += emission.rateOverTime * seconds;
    int count = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(count);
    // New particles start at the emitter and have lived part of the frame already.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

namespace {
// A seed from the emitter's names and sibling places up to its scene root: the same scene
// gives the same particles whatever the process created before it (a second engine, a
// scene reloaded), where a process-wide counter would not.
uint32_t PlaceSeed(const Transform& emitter) {
    uint32_t h = 2166136261u;  // FNV-1a
    auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
    for (const Transform* t = &emitter; t; t = t->parent()) {
        mix(static_cast<uint32_t>(t->GetSiblingIndex()));
        // The cast to uint8_t gives the same hash whether char is signed or not.
        for (char c : t->gameObject()->name) mix(static_cast<uint8_t>(c));
        mix(0x2Fu);
    }
    return h;
}
}  // namespace

void ParticleSystem::OnEnable() {
    // Seeded once: on a later enable rng_ is already non-zero, so the sequence continues instead
    // of repeating.
    if (rng_ == 0) rng_ = randomSeed ? static_cast<uint32_t>(randomSeed) : PlaceSeed(*transform());
    // A xorshift state of zero stays zero for good, and the hash could come out as zero.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
    AnimationSystem::Of(*gameObject()->scene()).Add(this);
}

void ParticleSystem::OnDisable() {
    if (AnimationSystem* s = gameObject()->scene()->FindState<AnimationSystem>()) s->Remove(this);
}

// `emission` is read through the FieldCodec specialisation above, which must be declared before
// its first use. Run-time state such as rng_ and the live particles is not registered.
REGISTER_COMPONENT(ParticleSystem, "ParticleSystem") {
    r.Field("emission", &ParticleSystem::emission)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}
