#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class CamFollow;
class GameObject;
class MeshRenderer;

// Keeps the obstacle the car has just left behind out of the picture: while a part of it
// stands between the main camera and the car it follows, or right at the lens, the part
// is not drawn; it comes back a moment after it is clear. Only renderers are touched, so
// colliders, animators and every result of the race stay as they are. Where no frame is
// ever drawn it switches itself off before its first frame.
class Cutaway : public Behaviour {
public:
    // A part's bounds in world space.
    struct Box {
        Vector3 center;
        Vector3 halfExtents;
        Quaternion rotation = Quaternion::identity();
    };
    // Hidden: parts that reach within this many metres of the lens, and parts this close to
    // the sight lines from the lens to the car's middle (about the car's half width and a
    // bit) and to the road `kLookAheadMetres` ahead of it, where the next obstacle stands.
    static constexpr float kLensMetres = 6.0f;
    static constexpr float kSightMetres = 1.6f;
    static constexpr float kLookAheadMetres = 20.0f;
    // Only parts wholly this far behind the car's middle (in metres along its heading) are
    // ever hidden: the obstacles still to come are what the player times.
    static constexpr float kBehindMetres = 2.5f;
    // A cut-away part stays hidden this long after it is clear, so a part brushing the
    // sight line does not flicker.
    float holdSeconds = 0.25f;

    // Whether `part` is cut away with the lens at `eye` and the car's middle at `car`,
    // the car heading along `forward`.
    static bool InTheWay(Vector3 eye, Vector3 car, Vector3 forward, const Box& part);
    // `renderer`'s mesh bounds as placed this frame; false when it draws no mesh.
    static bool Bounds(const MeshRenderer& renderer, Box& out);

    void Start() override;
    void LateUpdate() override;

    // Parts not drawn right now; for tests.
    int hidden() const;

private:
    struct Part {
        Ref<MeshRenderer> renderer;
        float lastInWay = -1;  // seconds; -1 while drawn
    };
    void Collect();
    GameObject* Followed() const;

    std::vector<Part> parts_;
    Ref<CamFollow> rig_;  // the bonus level's rig: the copy it follows changes
    Ref<GameObject> camera_;
    bool collected_ = false;
};
