/*
 * Keeps a scene's animators and particle systems, advances them in Tick and registers the loaders
 * for clips and controllers. The lists hold plain pointers they don't own, so an object must be
 * removed before it goes away. Tick runs the animators first, then the particles; meanwhile
 * ticking_ makes Remove blank a slot instead of shifting the list under the loop.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

AnimationSystem& AnimationSystem::Of(Scene& scene) { return scene.State<AnimationSystem>(); }

int AnimationSystem::animatorCount() const {
    // Slots blanked during a tick are not counted.
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator* a) {
    // A repeated Add is ignored, so nothing advances twice a frame. An animator removed and added
    // again during a tick no longer finds its blanked slot and goes to the end of the order.
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    if (ticking_) *it = nullptr;
    else animators_.erase(it);
}

void AnimationSystem::Add(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) particles_.push_back(p);
}

void AnimationSystem::Remove(ParticleSystem* p) {
    auto it = std::find(particles_.begin(), particles_.end(), p);
    if (it == particles_.end()) return;
    if (ticking_) *it = nullptr;
    else particles_.erase(it);
}

void AnimationSystem::Tick(float seconds, bool simulateParticles) {
    // Event handlers may enable or disable animators: removals leave holes that are
    // closed afterwards, additions wait for the next frame.
    ticking_ = true;
    // Walk by index up to the count at the start: an Add from a handler may move the vector's
    // storage.
    const size_t animators = animators_.size();
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i]) a->Evaluate(seconds);
    // Counted after the animators have run, so a particle system added by one of their handlers is
    // already simulated this frame.
    const size_t systems = simulateParticles ? particles_.size() : 0;
    for (size_t i = 0; i < systems; ++i)
        if (ParticleSystem* p = particles_[i]) p->Simulate(seconds);
    ticking_ = false;
    std::erase(animators_, nullptr);
    std::erase(particles_, nullptr);
}

namespace {

// Logs its own errors, so the loaders below add none when it returns false.
bool ReadDocument(const std::string& file, const std::string& path, JsonValue& doc) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        Debug::LogError("Cannot read " + path);
        return false;
    }
    std::string error;
    doc = JsonValue::Parse(text.str(), &error);
    if (!error.empty()) {
        Debug::LogError(path + ": " + error);
        return false;
    }
    return true;
}

// The constant exists for its initialiser, which registers both loaders during static
// initialisation.
const bool kAnimationInstalled = [] {
    Resources::RegisterLoader<AnimationClip>({".clip.json"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        JsonValue doc;
        if (!ReadDocument(file, path, doc)) return nullptr;
        std::string error;
        auto clip = AnimationClip::FromJson(doc, error);
        if (!clip) Debug::LogError(path + ".clip.json: " + error);
        return clip;
    });
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        JsonValue doc;
        if (!ReadDocument(file, path, doc)) return nullptr;
        std::string error;
        auto ctl = AnimatorController::FromJson(doc, error);
        if (!ctl) Debug::LogError(path + ".controller.json: " + error);
        return ctl;
    });
    return true;
}();

}  // namespace
