/*
 * Watches the running race and answers it with coin sparkles, crash debris, a near-miss flash and
 * word, finish confetti and speed lines. Start builds the shared materials, the pool of pieces and
 * the hidden screen objects; the first LateUpdate calls Collect to list the coins, obstacle parts
 * and cars. Each LateUpdate then compares their state with what was remembered from the frame
 * before and starts an effect on a change. Effects in progress run on timers and on the pool's
 * Step. The random numbers come from rng_, which the launches and the speed lines share.
 */
#include "effects/RaceEffects.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "audio/MusicControl.h"
#include "localization/I18N.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/GameControl.h"
#include "race/MotorControllerMy.h"
#include "race/RacerSlot.h"
#include "race/WheelDriveMy.h"

using Script::Localization::I18N;

REGISTER_COMPONENT(RaceEffects, "RaceEffects") {
    r.Field("spinDegreesPerSecond", &RaceEffects::spinDegreesPerSecond)
        .Field("nearMissMetres", &RaceEffects::nearMissMetres)
        .Field("sparkleCount", &RaceEffects::sparkleCount);
}

namespace {
// The player's car comes first because the other methods read cars_[0] as the player.
constexpr const char* kCars[] = {"PlayerCar", "Ai1", "Ai2"};
constexpr float kBounceSeconds = 0.6f;  // done well before the wrecked car is put back
constexpr float kFlashSeconds = 0.35f;
constexpr float kFlashAlpha = 0.38f;
constexpr float kPopSeconds = 0.8f;
constexpr float kPopHeight = 0.64f;  // of the screen, from the bottom
constexpr const char* kNearMissKey = "near_miss";

// Visits the parent before its children, so a barrier's ancestors have been seen before the
// barrier itself. The visitor must not add or remove children while the walk runs.
template <class F>
void Walk(Transform* t, const F& visit) {
    visit(t);
    for (Transform* c : t->children()) Walk(c, visit);
}

// Starts at t itself and looks at ten objects at most. Null means that no object among them
// carries the tag, and Collect then leaves the part out.
Transform* BarrierRoot(Transform* t) {
    for (int steps = 0; t && steps < 10; ++steps, t = t->parent())
        if (t->gameObject()->CompareTag("barrierParent")) return t;
    return nullptr;
}

// Streaks along the view read as speed only where the view runs with the car (the chase
// views): seen from the side, the front or high above they would rush the wrong way.
bool RunsWithTheCar(const Transform& camera, const Transform& car) {
    constexpr float kMaxTurnDeg = 12, kMaxPitchDeg = 25;
    const Vector3 look = camera.forward(), heading = car.forward();
    const Vector3 flatLook{look.x, 0, look.z}, flatHeading{heading.x, 0, heading.z};
    const float lookLength = flatLook.magnitude(), headingLength = flatHeading.magnitude();
    // A camera looking straight up or down has no direction on the ground, and the division below
    // would be by zero.
    if (lookLength < 1e-4f || headingLength < 1e-4f) return false;
    // This is the cosine of the angle between the two directions, so a larger value means a
    // smaller turn; 12 degrees is about 0.978.
    const float turn = Vector3::Dot(flatLook, flatHeading) / (lookLength * headingLength);
    // Positive when looking down. A look of -0.5 in height and 0.866 along the ground gives 30
    // degrees, too steep; looking up gives a negative pitch and passes.
    const float pitch = std::atan2(-look.y, lookLength) * 180.0f / 3.14159265f;
    return turn >= std::cos(kMaxTurnDeg * 3.14159265f / 180.0f) && pitch <= kMaxPitchDeg;
}

// Distance from a world point to the surface of a box collider (0 inside).
float DistanceToBox(const BoxCollider& box, Vector3 world) {
    const Vector3 local = box.transform()->InverseTransformPoint(world) - box.center;
    // The local point and box.size are both unscaled, so the part outside the box is scaled back
    // to world metres. With a size of 2, a scale of 3 and a local x of 1.5, the distance is (1.5 -
    // 1) * 3 = 1.5 m.
    const Vector3 scale = box.transform()->lossyScale();
    const Vector3 out{std::max(0.0f, std::abs(local.x) - 0.5f * box.size.x) * std::abs(scale.x),
                      std::max(0.0f, std::abs(local.y) - 0.5f * box.size.y) * std::abs(scale.y),
                      std::max(0.0f, std::abs(local.z) - 0.5f * box.size.z) * std::abs(scale.z)};
    return out.magnitude();
}
}  // namespace

// The list owns the material. The returned pointer stays good while the list grows, since only the
// owning pointers move and not the materials.
Material* RaceEffects::MakeMaterial(const char* name, float r, float g, float b, float a, bool unlit) {
    materials_.push_back(std::make_unique<Material>(name, Color(r, g, b, a)));
    materials_.back()->unlit = unlit;
    return materials_.back().get();
}

void RaceEffects::Start() {
    if (!Engine::FramesDrawn()) {
        SetEnabled(false);
        return;
    }
    debris_ = {MakeMaterial("Debris", 0.22f, 0.23f, 0.26f), MakeMaterial("DebrisSteel", 0.62f, 0.65f, 0.70f),
               MakeMaterial("DebrisGlass", 0.75f, 0.90f, 1.0f, 1, true)};
    confettiColours_ = {MakeMaterial("ConfettiRed", 1.0f, 0.30f, 0.43f, 1, true),
                        MakeMaterial("ConfettiGold", 1.0f, 0.82f, 0.25f, 1, true),
                        MakeMaterial("ConfettiCyan", 0.25f, 0.85f, 1.0f, 1, true),
                        MakeMaterial("ConfettiGreen", 0.45f, 0.95f, 0.45f, 1, true),
                        MakeMaterial("ConfettiWhite", 1.0f, 1.0f, 1.0f, 1, true)};
    // Enough for one wreck of each of the three cars and the finish together: 3 * 14 + 2 * 50 =
    // 142 pieces. Beyond 160 the oldest are reused.
    bits_.Init(transform(), 160);

    GameObject* sparkle = GameObject::Create("CoinSparkle", transform());
    sparkle->transform()->SetEulerAngles({-90, 0, 0});  // the cone opens upwards
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->loop = false;
    // With no rate of its own and no loop, the system is left to the bursts that SpinAndSparkle
    // emits, so one system serves all the coins.
    ps->emission.rateOverTime = 0;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 4.5f;
    ps->startSize = 0.45f;
    ps->sizeOverLifetimeEnd = 0.15f;
    ps->startColor = Color(1.0f, 0.96f, 0.62f, 1);
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->gravityModifier = 0.35f;
    ps->shapeAngle = 80;
    ps->shapeRadius = 0.4f;
    ps->maxParticles = 240;
    sparkle_ = ps;

    if (GameObject* control = GameObject::Find("Control")) gameControl_ = control->GetComponent<GameControl>();
    if (GameObject* cam = GameObject::Find("Main Camera")) {
        camera_ = cam;
        // Set up only together with camera_, and LateUpdate steps the lines only while that camera
        // exists.
        speedLines_.Init(cam->transform(), MakeMaterial("SpeedLine", 1, 1, 1, 0.45f, true), 10);
    }
    if (GameObject* canvas = GameObject::Find("Canvas")) {
        GameObject* go = GameObject::Create("NearMissFlash", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
        go->transform()->SetAsFirstSibling();  // under every panel
        auto* img = go->AddComponent<Image>();
        img->color = Color(0.75f, 1.0f, 1.0f, 0);
        img->raycastTarget = false;
        flash_ = img;
        // Off until a near miss; WatchNearMiss switches it on and Flash switches it off when the
        // time has run out.
        go->SetActive(false);

        // A word over the picture with the flash, above the car and under the progress panel.
        GameObject* pop = GameObject::Create("NearMissText", canvas->transform());
        pop->transform()->SetSiblingIndex(1);  // over the flash, under every panel
        auto* prt = pop->AddComponent<RectTransform>();
        prt->SetAnchorMin({0.5f, kPopHeight});
        prt->SetAnchorMax({0.5f, kPopHeight});
        prt->SetSizeDelta({560, 96});
        auto* text = pop->AddComponent<Text>();
        text->fontSize = 50;
        text->fontStyle = FontStyle::Bold;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(0.85f, 1.0f, 1.0f, 1);
        text->outlineWidth = 3;
        text->outlineColor = Color(0.05f, 0.30f, 0.40f, 1);
        text->raycastTarget = false;
        popText_ = text;
        pop->SetActive(false);
    }
}

void RaceEffects::Collect() {
    // Set first, so a scene without a track is not searched again on later frames. The lists then
    // stay empty and the watchers find nothing to do.
    collected_ = true;
    GameObject* track = GameObject::Find("Track");
    if (!track) return;
    if (Transform* line = track->transform()->Find("CurvayPlayerCar/curvayTarget"))
        motor_ = line->gameObject()->GetComponent<MotorControllerMy>();
    Walk(track->transform(), [&](Transform* t) {
        GameObject* go = t->gameObject();
        if (go->CompareTag("gold")) {
            // SpinAndSparkle uses the Spin child without a test, so a coin without one is not
            // listed. A coin already inactive now starts as taken, or it would sparkle on the
            // first frame.
            if (Transform* spin = t->Find("Spin")) coins_.push_back({go, spin, !go->activeInHierarchy()});
        } else if (go->CompareTag("barrier") && go->name != "Cube_Down") {
            auto* box = go->GetComponent<BoxCollider>();
            Transform* root = BarrierRoot(t);
            // WatchNearMiss reads both the box and the root without testing them, so a part is
            // kept only when it has both.
            if (!box || !root) return;
            // Parts under the same root share one obstacle, so driving past a barrier built of
            // several boxes counts as one near miss.
            auto it = std::find_if(obstacles_.begin(), obstacles_.end(), [&](const Obstacle& o) { return o.root == root; });
            if (it == obstacles_.end()) {
                obstacles_.push_back({root});
                it = obstacles_.end() - 1;
            }
            // The obstacle is stored as an index because a pointer into obstacles_ would break
            // when the list grows.
            parts_.push_back({go, box, static_cast<size_t>(it - obstacles_.begin())});
        }
    });
    GameControl* gc = gameControl_.get();
    for (const char* name : kCars) {
        GameObject* go = GameObject::Find(name);
        auto* body = go ? go->GetComponent<WheelDriveMy>() : nullptr;
        if (!body) continue;
        Car car;
        car.body = body;
        // The hop moves the holder of the car's model, never the body the physics moves.
        if (GameObject* holder = gc ? RacerSlot::Of(name).carHolder(*gc).get() : nullptr) car.model = holder->transform();
        // The shell's material is added to the debris palette in WatchCars, so some pieces carry
        // the car's own look. If several renderers match, the last one found wins.
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true))
            if (r->gameObject()->name == "cheshen") car.shell = r->material;
        cars_.push_back(car);
    }
}

void RaceEffects::LateUpdate() {
    // The track and the cars are in place once the race has been built.
    if (!collected_) Collect();
    const float dt = Time::deltaTime();
    SpinAndSparkle(dt);
    // Runs before the near-miss and finish checks because both read cars_[0].wrecked, and the
    // first also backAt. With an old value, a car wrecked on this frame could still be credited
    // with a near miss. The pieces launched by the watchers are stepped afterwards, in the same
    // frame.
    WatchCars(dt);
    WatchNearMiss(Time::time());
    WatchFinish();
    bits_.Step(dt);
    Flash(dt);

    bool top = false;
    // The speed lines need a started race, a player who is not wrecked and an enabled motor within
    // 0.05 of its MaxSpeed. The margin keeps a speed just short of the limit from switching them
    // off.
    if (GameControl* gc = gameControl_.get(); gc && gc->gameGo && !cars_.empty() && !cars_[0].wrecked)
        if (MotorControllerMy* m = motor_.get(); m && m->enabled()) top = m->mySpeed >= m->MaxSpeed - 0.05f;
    if (GameObject* cam = camera_.get()) {
        // top can be true only after cars_ was found not empty, so cars_[0] exists here.
        if (top) {
            WheelDriveMy* body = cars_[0].body.get();
            top = body && RunsWithTheCar(*cam->transform(), *body->transform());
        }
        const Camera* c = cam->GetComponent<Camera>();
        Engine* engine = Engine::Current();
        // A missing engine or a window of no height falls back to 9:16, which also avoids dividing
        // by zero.
        const float aspect = engine && engine->window().height() > 0
                                 ? static_cast<float>(engine->window().width()) / static_cast<float>(engine->window().height())
                                 : 9.0f / 16.0f;
        // Half the height of the view one metre from the camera; multiplied by the aspect it is
        // half the width. A field of view of 60 degrees gives 0.577, and at 9:16 a half width of
        // about 0.325.
        const float tanY = std::tan(0.5f * (c ? c->fieldOfView : 60.0f) * 3.14159265f / 180.0f);
        speedLines_.Step(dt, top, tanY * aspect, tanY, rng_);
    }
}

void RaceEffects::SpinAndSparkle(float dt) {
    const float turn = spinDegreesPerSecond * dt;
    for (Coin& coin : coins_) {
        if (coin.taken) continue;
        GameObject* go = coin.object.get();
        // activeSelf is the coin's own switch, so turning off a parent does not count as taking
        // the coin. A destroyed coin has no position left to sparkle at, but it is still counted.
        if (!go || !go->activeSelf()) {
            coin.taken = true;
            if (go && sparkle_) {
                sparkle_->transform()->SetPosition(go->transform()->position());
                sparkle_->Emit(sparkleCount);
            }
            ++sparkles_;
            continue;
        }
        coin.spin->SetLocalRotation(coin.spin->localRotation() * Quaternion::Euler({0, turn, 0}));
    }
}

void RaceEffects::WatchCars(float dt) {
    for (Car& car : cars_) {
        WheelDriveMy* body = car.body.get();
        if (!body) continue;
        GameObject* fx = body->teXiao.get();
        const bool wrecked = fx && fx->activeSelf();
        // Only the change from off to on counts as a wreck; while the effect object stays active,
        // nothing is launched again.
        if (wrecked && !car.wrecked) {
            ++wrecks_;
            const Transform* t = body->transform();
            FlyingBits::Throw debris;
            debris.origin = t->position() + Vector3{0, 0.8f, 0};
            debris.velocity = t->forward() * 3.0f + Vector3{0, 5.5f, 0};
            debris.spread = 3.5f;
            debris.count = 14;
            debris.lifetime = 1.0f;
            debris.gravity = 14;
            debris.size = {0.34f, 0.12f, 0.24f};
            debris.palette = debris_;
            // Added to this throw's copy of the palette, so debris_ itself keeps its three
            // materials and the next car does not inherit this one's.
            if (car.shell) debris.palette.push_back(car.shell);
            bits_.Launch(debris, rng_);
            if (car.model) {
                // The resting place is kept because the hop sets the position from it on each
                // frame and does not add to the last one.
                car.modelPosition = car.model->localPosition();
                car.bounce = 0;
            }
        }
        // Starts the 0.3 s in which WatchNearMiss ignores a car that has just been put back.
        if (car.wrecked && !wrecked) car.backAt = Time::time();
        car.wrecked = wrecked;
        // A negative bounce means that no hop is running.
        if (car.bounce < 0 || !car.model) continue;
        // One hop with a tumble, back in place before the car is put back on its line.
        car.bounce += dt;
        // k runs from 0 to 1 and the sine rises and falls once over it. At 0.3 s k is 0.5 and hop
        // is 1: the model is 1.1 m up and tilted by -28 and 18 degrees.
        const float k = std::min(car.bounce / kBounceSeconds, 1.0f);
        const float hop = std::sin(k * 3.14159265f);
        car.model->SetLocalPosition(car.modelPosition + Vector3{0, 1.1f * hop, 0});
        car.model->SetLocalRotation(Quaternion::Euler({-28 * hop, 0, 18 * hop}));
        if (k >= 1) {
            // The sine of the rounded pi is not exactly zero, so the pose is set outright to leave
            // no remainder behind.
            car.model->SetLocalPosition(car.modelPosition);
            car.model->SetLocalRotation(Quaternion::identity());
            car.bounce = -1;
        }
    }
}

void RaceEffects::WatchNearMiss(float now) {
    if (cars_.empty() || parts_.empty()) return;
    WheelDriveMy* player = cars_[0].body.get();
    if (!player) return;
    // A wrecked car, and one just put back on its line, passes nothing.
    if (cars_[0].wrecked || now - cars_[0].backAt < 0.3f) {
        // Forgets the obstacles the car was close to, or the one it crashed into would count as a
        // near miss once the car is clear of it.
        for (Obstacle& o : obstacles_) o.close = false;
        return;
    }
    // Came within reach of a part and got clear again without a wreck: a near miss.
    const Vector3 middle = player->transform()->position() + Vector3{0, 0.5f, 0};
    // Obstacles whose parts are all skipped below keep this huge distance. They therefore count as
    // clear, and one that was close a moment ago can still complete its near miss.
    for (Obstacle& o : obstacles_) o.nearest = 1e9f;
    for (const Part& part : parts_) {
        Obstacle& o = obstacles_[part.obstacle];
        GameObject* go = part.object.get();
        if (!go || !go->activeInHierarchy() || !part.box->enabled()) continue;
        // A cheap first test on squared distances, 900 for 30 m, spares the box calculation for
        // parts far away. It measures from the obstacle's root, not from the part.
        if ((o.root->position() - middle).sqrMagnitude() > 30 * 30) continue;
        o.nearest = std::min(o.nearest, DistanceToBox(*part.box, middle));
    }
    for (Obstacle& o : obstacles_) {
        if (!o.close) {
            // Being close only arms the obstacle. A distance of 0 means the car's middle is inside
            // the box and does not arm it, and neither does an obstacle that flashed within the
            // last 2 seconds.
            o.close = o.nearest > 0 && o.nearest < nearMissMetres && now - o.lastFlash > 2;
            continue;
        }
        // The extra metre keeps a car hovering at the limit from setting it off: with a limit of 2
        // m the obstacle is armed below 2 m and the near miss counts from 3 m on.
        if (o.nearest < nearMissMetres + 1) continue;
        o.close = false;
        o.lastFlash = now;
        ++nearMisses_;
        flashLeft_ = kFlashSeconds;
        if (Image* img = flash_.get()) img->gameObject()->SetActive(true);
        ShowNearMissWord();
        if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->near_miss());
    }
}

void RaceEffects::ShowNearMissWord() {
    Text* text = popText_.get();
    if (!text) return;
    // Looked up each time, so a language changed in the settings shows at the next one.
    if (I18N::dictionary().empty()) I18N::I18NUpdate();
    const std::optional<std::string> word = I18N::GetInst()->GetValue(kNearMissKey);
    if (!word) {
        // Logged only the first time, since this runs at each near miss. The flash and the sound
        // do not depend on the word.
        if (!popKeyMissing_) Debug::LogError(std::string("Near miss: no text for the key \"") + kNearMissKey + "\"");
        popKeyMissing_ = true;
        return;
    }
    text->text = *word;
    // Flash runs later in the same LateUpdate and sets scale, height and alpha from this timer, so
    // a restarted word does not show its old pose.
    popLeft_ = kPopSeconds;
    text->gameObject()->SetActive(true);
}

void RaceEffects::WatchFinish() {
    // One celebration per component: confetti_ is set below and not cleared here.
    if (confetti_ || cars_.empty()) return;
    WheelDriveMy* player = cars_[0].body.get();
    // A finished car stops its own driving and goes kinematic for its finish animation; a
    // wrecked one stops too but tumbles on as a physics body.
    if (!player || player->enabled() || cars_[0].wrecked) return;
    const Rigidbody* rb = player->GetComponent<Rigidbody>();
    if (!rb || !rb->isKinematic) return;
    confetti_ = true;
    // Two bursts beside the car as it crosses, so every finish view has them in sight.
    const Transform* car = player->transform();
    // side is -1 on the left and 1 on the right. Each burst starts 2.6 m out, and its sideways
    // speed has the opposite sign, so the pieces drift in towards the car's line at 1.5 m per
    // second.
    for (int side = -1; side <= 1; side += 2) {
        FlyingBits::Throw c;
        c.origin = car->position() + car->right() * (side * 2.6f) + Vector3{0, 0.6f, 0};
        c.velocity = car->forward() * 5.0f + car->right() * (-side * 1.5f) + Vector3{0, 10.0f, 0};
        c.spread = 2.6f;
        c.count = 50;
        c.lifetime = 2.8f;
        c.gravity = 6;
        c.drag = 1.2f;
        c.size = {0.3f, 0.03f, 0.22f};
        c.palette = confettiColours_;
        bits_.Launch(c, rng_);
    }
}

void RaceEffects::Flash(float dt) {
    if (popLeft_ > 0) {
        // Grows in, then rises and fades.
        popLeft_ = std::max(0.0f, popLeft_ - dt);
        if (Text* text = popText_.get()) {
            const float age = kPopSeconds - popLeft_;
            // Full strength until the last 0.3 s, then an even fade; with 0.15 s left the alpha is
            // 0.5.
            text->color.a = std::min(1.0f, popLeft_ / 0.3f);
            // The word starts at 1.35 times its size and settles to 1 over the first 0.12 s; at
            // 0.06 s it stands at 1.175.
            const float grow = 1 + 0.35f * std::max(0.0f, 1 - age / 0.12f);
            text->transform()->SetLocalScale({grow, grow, 1});
            // Rises by 70 units per second, which makes 56 over the whole 0.8 s.
            if (auto* rt = text->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, 70 * age});
            if (popLeft_ == 0) text->gameObject()->SetActive(false);
        }
    }
    // The flash has its own shorter timer, so this return comes after the word has been handled;
    // otherwise the word would freeze when the flash ended.
    if (flashLeft_ <= 0) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    Image* img = flash_.get();
    if (!img) return;
    // Fades evenly from 0.38 to nothing: halfway through, with 0.175 s left, the alpha is 0.19.
    img->color.a = kFlashAlpha * flashLeft_ / kFlashSeconds;
    if (flashLeft_ == 0) img->gameObject()->SetActive(false);
}
