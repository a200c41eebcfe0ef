#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/FlyingBits.h"
#include "effects/SpeedLines.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class BoxCollider;
class GameControl;
class GameObject;
class Image;
class Text;
class Material;
class MotorControllerMy;
class ParticleSystem;
class Transform;
class WheelDriveMy;

// The race's pictures beyond its rules: coins that spin and sparkle when taken, speed
// lines at top speed, a flash when the player scrapes past an obstacle, debris and a
// bounce when a car is wrecked, confetti when the player finishes. It only
// watches the race and moves things nothing else reads; where no frame is ever drawn it
// switches itself off before its first frame.
class RaceEffects : public Behaviour {
public:
    float spinDegreesPerSecond = 200;
    float nearMissMetres = 2.2f;  // from the car's middle to an obstacle part's surface
    int sparkleCount = 18;

    void Start() override;
    void LateUpdate() override;

    // What the effects have shown so far; for tests and the look sheet.
    int sparkles() const { return sparkles_; }
    int nearMisses() const { return nearMisses_; }
    int wrecks() const { return wrecks_; }
    bool confettiThrown() const { return confetti_; }
    int flyingBits() const { return bits_.liveCount(); }
    float speedLines() const { return speedLines_.strength(); }

private:
    struct Coin {
        Ref<GameObject> object;
        Transform* spin = nullptr;  // the coin's picture, under the object
        bool taken = false;
    };
    struct Part {
        Ref<GameObject> object;
        BoxCollider* box = nullptr;
        size_t obstacle = 0;  // index into obstacles_
    };
    struct Obstacle {
        Transform* root = nullptr;  // tagged "barrierParent"
        bool close = false;         // the player is within reach of a part
        float nearest = 0;          // metres from the player to its nearest part, this frame
        float lastFlash = -100;     // seconds
    };
    struct Car {
        Ref<WheelDriveMy> body;
        Transform* model = nullptr;
        bool wrecked = false;
        float backAt = -100;  // seconds: when the car was last put back after a wreck
        float bounce = -1;  // seconds into the wreck bounce, -1 when none
        Vector3 modelPosition;
        Material* shell = nullptr;
    };

    void Collect();
    Material* MakeMaterial(const char* name, float r, float g, float b, float a = 1, bool unlit = false);
    void SpinAndSparkle(float dt);
    void WatchCars(float dt);
    void WatchNearMiss(float now);
    void WatchFinish();
    void Flash(float dt);
    void ShowNearMissWord();

    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<Coin> coins_;
    std::vector<Part> parts_;
    std::vector<Obstacle> obstacles_;
    std::vector<Car> cars_;
    Ref<GameControl> gameControl_;
    Ref<MotorControllerMy> motor_;
    Ref<GameObject> camera_;
    Ref<Image> flash_;
    Ref<Text> popText_;  // the near miss's word
    Ref<ParticleSystem> sparkle_;
    FlyingBits bits_;
    SpeedLines speedLines_;
    std::vector<Material*> debris_, confettiColours_;
    float flashLeft_ = 0;
    float popLeft_ = 0;  // seconds the word is still shown
    bool popKeyMissing_ = false;
    uint32_t rng_ = 0x2468ACEu;
    int sparkles_ = 0, nearMisses_ = 0, wrecks_ = 0;
    bool confetti_ = false;
    bool collected_ = false;
};
