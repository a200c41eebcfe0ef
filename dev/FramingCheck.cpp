/*
 * Steps a race or bonus level frame by frame and tallies how well the camera shows the car and the
 * next obstacle. PlayRace and PlayBonus start the level, find its objects through Bind or
 * BindBonus, and hand over to PlayUntil, which alternates an engine step with Sample. Sample turns
 * the car and the obstacle strip into boxes, tests them with Project and Inside, then casts lines
 * with Blocked and Covered. Results add up in byCamera and hiddenBy, which are not reset between
 * runs. Binding needs the scene's objects to exist already, and Sample relies on the car, line and
 * camera found there.
 */
#include "dev/FramingCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "bonus/WheelDriveMyAward.h"
#include "dev/BonusDevEntry.h"
#include "dev/RaceDevEntry.h"
#include "effects/Cutaway.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "race/GameControl.h"
#include "race/CamFollow.h"
#include "dev/PassHint.h"

namespace {
constexpr float kNearPlane = 0.3f;
constexpr float kLaneHalfWidth = 1.6f;
constexpr float kCarHalfLength = 2.0f;  // the hints' half lengths include the car's
constexpr float kMarkerHeight = 0.5f;   // the racing lines ride this far above the road
constexpr float kStripHeight = 3.0f;
}  // namespace

// Portrait: the coin bar and the racers' progress panel cover the top fifth, the drive
// button starts just under a third from the bottom. Landscape keeps the same bands, thinner.
const FramingCheck::Screen FramingCheck::kScreens[2] = {
    {"9:16", 9.0f / 16.0f, {0.04f, 0.30f, 0.96f, 0.76f}},
    {"16:9", 16.0f / 9.0f, {0.04f, 0.22f, 0.96f, 0.84f}},
};

// Projects the eight corners and keeps their bounding rectangle. When it returns false, `out`
// holds only the corners handled so far and must not be used.
bool FramingCheck::Project(const View& view, const Box& box, Area& out) {
    const float t = std::tan(view.fieldOfView * Mathf::Deg2Rad * 0.5f);
    const Quaternion toView = Quaternion::Inverse(view.rotation);
    // Inverted limits, so the first corner replaces all four.
    out = {1e9f, 1e9f, -1e9f, -1e9f};
    // The three low bits of i pick the signs: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                             (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                             (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
        const Vector3 local = toView * (box.center + box.rotation * corner - view.position);
        // At or behind the eye the division by depth would blow up or mirror the point, so one
        // such corner rejects the whole box.
        if (local.z < kNearPlane) return false;
        // The field of view is vertical, so only x is divided by the aspect. At 90 degrees (t = 1)
        // and aspect 0.5625, a point at (1, 1, 4) lands at x = 0.5 + 0.5 / 2.25 = 0.72 and y = 0.5
        // + 0.5 / 4 = 0.625.
        const float x = 0.5f + 0.5f * local.x / (local.z * t * view.aspect);
        const float y = 0.5f + 0.5f * local.y / (local.z * t);
        out.left = std::min(out.left, x);
        out.right = std::max(out.right, x);
        out.bottom = std::min(out.bottom, y);
        out.top = std::max(out.top, y);
    }
    return true;
}

// The whole rectangle has to fit; touching the edge still counts as inside. A box that cannot be
// projected is not inside, so Sample counts it as out.
bool FramingCheck::Inside(const View& view, const Box& box, const Area& safe) {
    Area a;
    return Project(view, box, a) && a.left >= safe.left && a.right <= safe.right && a.bottom >= safe.bottom &&
           a.top <= safe.top;
}

int FramingCheck::Blocked(const SightLines& lines, Vector3 eye, const Box& box, const std::string** blocker,
                          std::string_view skip, bool moving) {
    constexpr float kIn = 2.0f / 3.0f;
    int blocked = 0;
    for (int i = 0; i < kSightLines; ++i) {
        Vector3 corner{};
        if (i > 0)
            corner = {((i - 1) & 1) ? box.halfExtents.x : -box.halfExtents.x, ((i - 1) & 2) ? box.halfExtents.y : -box.halfExtents.y,
                      ((i - 1) & 4) ? box.halfExtents.z : -box.halfExtents.z};
        const std::string* hit = lines.Blocker(eye, box.center + box.rotation * (corner * kIn), 0.05f, skip, moving);
        if (!hit) continue;
        // Only the first hit is reported, and `blocker` is left untouched when nothing is hit, so
        // callers set it to null beforehand.
        if (blocked++ == 0 && blocker) *blocker = hit;
    }
    return blocked;
}

int FramingCheck::Covered(const SightLines& lines, const View& view, const Area& safe, Vector3 target,
                          const std::string** blocker, std::string_view skip, bool moving) {
    const float t = std::tan(view.fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Distance along the view axis, not straight to the target. A target at or before the near
    // plane leaves no picture to cover, so the answer is 0.
    const float depth = (Quaternion::Inverse(view.rotation) * (target - view.position)).z;
    if (depth <= kNearPlane) return 0;
    int blocked = 0;
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            // Samples the middle of each grid cell: column 0 of the portrait area is at 0.04 +
            // 0.92 * 0.5 / 6 = 0.117. The vector built from x and y is the inverse of the formula
            // in Project.
            const float x = safe.left + (safe.right - safe.left) * (column + 0.5f) / kGridColumns;
            const float y = safe.bottom + (safe.top - safe.bottom) * (row + 0.5f) / kGridRows;
            // The point of the picture at (x, y) on the plane `depth` ahead; the road there
            // is at the target's height, so the road's headroom rule holds for it too.
            const Vector3 local{(2 * x - 1) * t * view.aspect * depth, (2 * y - 1) * t * depth, depth};
            Vector3 end = view.position + view.rotation * local;
            const float far = (end - view.position).magnitude();
            // Shortens the ray without turning it: an end 25 m away moves to 10 m on the same
            // line.
            if (far > kLensReach) end = view.position + (end - view.position) * (kLensReach / far);
            const std::string* hit = lines.Blocker(view.position, end, 0.05f, skip, moving);
            if (!hit) continue;
            if (blocked++ == 0 && blocker) *blocker = hit;
        }
    return blocked;
}

// Adds up tallies rather than distinct frames: a frame where the car is hidden and the view is
// covered adds two. Frames spoiled only by moving obstacles are not in the sum.
int FramingCheck::FramesHidden() const {
    int n = 0;
    for (const auto& [name, t] : byCamera) n += t.Hidden();
    return n;
}

int FramingCheck::FramesOut() const {
    int n = 0;
    for (const auto& [name, t] : byCamera) n += t.Out();
    return n;
}

// The car's line is found by name under the track, "Curvay" plus the car's name. Called again
// whenever the followed car changes, so everything that belongs to the car is replaced, including
// by null when it is absent.
void FramingCheck::Follow(GameObject* car, GameObject* track, PassHint* hint) {
    car_ = car;
    carBox_ = car ? car->GetComponent<BoxCollider>() : nullptr;
    motor_ = nullptr;
    if (car && track)
        if (Transform* target = track->transform()->Find("Curvay" + car->name + "/curvayTarget"))
            motor_ = target->gameObject()->GetComponent<SplineFollower>();
    hint_ = hint;
    // The strips lie along this car's line and would be wrong for another car.
    strips_.clear();
    // The track's still geometry is gathered once; a change of car in the bonus level keeps it.
    if (sight_.triangles() == 0 && track) {
        sight_.AddTrack(track->transform());
        Transform* obstacles = track->transform()->Find("Obstacles");
        obstacles_ = obstacles ? obstacles->gameObject() : nullptr;
    }
    if (hint_)
        for (const PassHintEntry& e : hint_->passes) {
            // The obstacle's root under the track: "Obstacles/Crusher2" of a race's
            // "Obstacles/Crusher2/Barrier", and the bonus level's "Obstacles/Hammer1" itself.
            const size_t first = e.barrier.find('/');
            // Cuts at the second slash. In "Obstacles/Crusher2/Barrier" the slashes are at 9 and
            // 18, so 18 characters remain: "Obstacles/Crusher2". With one slash the whole path
            // stays; with none the name is empty.
            const size_t cut = first == std::string::npos ? first : e.barrier.find('/', first + 1);
            strips_.push_back({e.distance, e.halfLength, first == std::string::npos ? std::string() : e.barrier.substr(0, cut)});
        }
}

bool FramingCheck::Bind() {
    GameObject* track = GameObject::Find("Track");
    Follow(GameObject::Find("PlayerCar"), track, track ? track->GetComponent<PassHint>() : nullptr);
    if (GameObject* main = GameObject::Find("Main Camera")) brain_ = main->GetComponent<CameraBrain>();
    // Hints are not required: without them there are no strips, and only the car and the view are
    // judged.
    return car_ && carBox_ && motor_ && brain_;
}

bool FramingCheck::BindBonus() {
    GameObject* rig = GameObject::Find("CameraRig");
    rig_ = rig ? rig->GetComponent<CamFollow>() : nullptr;
    if (GameObject* main = GameObject::Find("Main Camera")) brain_ = main->GetComponent<CameraBrain>();
    // Clearing the car makes the next Sample see the rig's current copy as new and call Follow for
    // it.
    car_ = nullptr;
    return rig_ && brain_;
}

// Both ends of a strip count as inside, and the first match wins where strips overlap. Needs
// motor_ to be set.
std::string FramingCheck::Crossing() const {
    const float x = motor_->AbsolutePosition();
    for (const Strip& s : strips_)
        if (x >= s.distance - s.halfLength && x <= s.distance + s.halfLength) return s.obstacle;
    return {};
}

void FramingCheck::PlaceObstacles(Vector3 eye, const Box& car) {
    constexpr float kReach = 40;  // no part reaches further from its obstacle's root
    // Obstacles move, so last frame's positions must go before the new ones are added, even when
    // there are none to add.
    sight_.ClearMoving();
    if (!obstacles_) return;
    const Vector3 forward = car.rotation * Vector3::forward();
    // Decides part by part what goes into the sight lines. A part without bounds is kept, since
    // the cutaway test cannot be made for it.
    const auto drawn = [&](const MeshRenderer& r) {
        Cutaway::Box part;
        return !Cutaway::Bounds(r, part) || !Cutaway::InTheWay(eye, car.center, forward, part);
    };
    // Distance is measured to the root, so the limit is 100 m: a part reaching 40 m towards the
    // eye is still included when it comes within 60 m.
    for (Transform* o : obstacles_->transform()->children())
        if ((o->position() - eye).magnitude() < kReach + 60) sight_.AddMoving(o, "Obstacles/" + o->gameObject()->name, drawn);
}

bool FramingCheck::StillToCome(const std::string& blocker, const Box& car) const {
    constexpr std::string_view kPrefix = "Obstacles/";
    // Looks for the prefix at position 0 only. Scenery and other still things fail here and are
    // never "to come".
    if (!obstacles_ || blocker.rfind(kPrefix, 0) != 0) return false;
    Transform* root = obstacles_->transform()->Find(blocker.substr(kPrefix.size()));
    return root && Vector3::Dot(root->position() - car.center, car.rotation * Vector3::forward()) > 0;
}

// Relies on strips_ being in order of distance, as the first strip not yet reached settles the
// answer. For a strip at 100 with half length 5 and an approach of 20, a box is given from 75 up
// to just before 95.
bool FramingCheck::ObstacleAhead(Box& out, std::string& name) const {
    const float x = motor_->AbsolutePosition();
    Spline* line = motor_->line();
    if (!line) return false;
    for (const Strip& s : strips_) {
        // Once the car is in the strip the decision is made: from then on the car counts.
        if (x >= s.distance - s.halfLength) continue;
        if (x < s.distance - s.halfLength - approach) return false;
        // The strip the parts sweep across the player's lane, from the road up.
        const Vector3 a = line->PositionAt(s.distance - 1), b = line->PositionAt(s.distance + 1);
        const Vector3 middle = line->PositionAt(s.distance);
        // Takes the car's share back out of the hint: a half length of 5 gives 2 * (5 - 2) = 6 m.
        // The floor of 1 m keeps a short hint from giving a flat or negative box.
        const float length = std::max(1.0f, 2 * (s.halfLength - kCarHalfLength));
        // The line runs 0.5 m above the road, so the centre is raised by 1.5 - 0.5 = 1 m and the
        // box spans from the road to 3 m above it.
        out.center = middle + Vector3{0, 0.5f * kStripHeight - kMarkerHeight, 0};
        out.halfExtents = {kLaneHalfWidth, 0.5f * kStripHeight, 0.5f * length};
        // Heading from a 2 m stretch of the line with the height left out, so the box stays
        // upright on slopes.
        out.rotation = Quaternion::LookRotation(Vector3{b.x - a.x, 0, b.z - a.z});
        name = s.obstacle;
        return true;
    }
    return false;
}

// A bound rig_ selects the bonus level's rules, otherwise the race's. Each early return leaves all
// tallies untouched, so `frames` counts only frames that were judged.
void FramingCheck::Sample() {
    if (CamFollow* rig = rig_.get()) {
        // The bonus level: the copy the camera follows, while it drives.
        GameObject* followed = rig->player.get();
        if (followed != car_.get()) {
            GameObject* track = GameObject::Find("Track");
            Transform* line = followed && track ? track->transform()->Find("Curvay" + followed->name) : nullptr;
            Follow(followed, track, line ? line->gameObject()->GetComponent<PassHint>() : nullptr);
        }
        if (!car_ || !motor_ || !brain_) return;
        const auto* body = car_->GetComponent<WheelDriveMyAward>();
        // Waiting at the start of the line, or with its driving component disabled, the copy is
        // not being played and the frame is not counted.
        if (!body || !body->enabled() || motor_->AbsolutePosition() <= 0) return;
    } else {
        if (!car_ || !motor_ || !brain_) return;
        GameObject* control = GameObject::Find("Control");
        GameControl* game = control ? control->GetComponent<GameControl>() : nullptr;
        if (!game || !game->gameGo) return;
    }
    Camera* camera = brain_->GetComponent<Camera>();
    VirtualCamera* live = brain_->activeVirtualCamera();
    if (!camera || !live) return;

    Transform* body = car_->transform();
    const Vector3 scale = body->lossyScale();
    // The collider's size is in the car's own units, so it is halved and scaled to world size; its
    // centre goes through the full transform.
    Box car{body->TransformPoint(carBox_->center),
            {0.5f * carBox_->size.x * scale.x, 0.5f * carBox_->size.y * scale.y, 0.5f * carBox_->size.z * scale.z},
            body->rotation()};
    Box obstacle;
    std::string looked;
    const bool hasObstacle = ObstacleAhead(obstacle, looked);

    Tally& t = byCamera[live->gameObject()->name];
    t.frames++;
    for (int s = 0; s < 2; ++s) {
        // Position, rotation and field of view are the same for both screens; only the aspect
        // differs.
        const View view{brain_->transform()->position(), brain_->transform()->rotation(), camera->fieldOfView,
                        kScreens[s].aspect};
        if (!Inside(view, car, kScreens[s].safe)) t.carOut[s]++;
        if (hasObstacle && !Inside(view, obstacle, kScreens[s].safe)) t.obstacleOut[s]++;
    }
    // The obstacle the car crosses sweeps around it by design; any other one, like
    // scenery, must not stand between the camera and what the player watches.
    const Vector3 eye = brain_->transform()->position();
    // Must run before the sight lines are cast with `moving` set, or they would meet the obstacles
    // where they stood at the previous sample.
    PlaceObstacles(eye, car);
    const std::string crossing = Crossing();
    const View portrait{eye, brain_->transform()->rotation(), camera->fieldOfView, kScreens[0].aspect};
    // Still things first; where they leave all three clear, the other obstacles.
    for (const bool moving : {false, true}) {
        const std::string* blocker[3] = {nullptr, nullptr, nullptr};
        // Each test skips one obstacle by name: the one being crossed for the car and the view,
        // and the looked-at one for itself, whose own parts would otherwise count as hiding it.
        // Both thresholds are above zero, so a hit always comes with a blocker name.
        const bool hit[3] = {
            Blocked(sight_, eye, car, &blocker[0], crossing, moving) >= kHiddenLines,
            hasObstacle && Blocked(sight_, eye, obstacle, &blocker[1], looked, moving) >= kHiddenLines,
            Covered(sight_, portrait, kScreens[0].safe, car.center, &blocker[2], crossing, moving) >= kCoveredLines};
        if (!hit[0] && !hit[1] && !hit[2]) continue;
        static const char* const what[3] = {"car behind ", "obstacle behind ", "view covered by "};
        // With obstacles about, the first thing found may still be a pillar the obstacle adds to.
        for (int k = 0; k < 3; ++k)
            if (hit[k])
                hiddenBy[what[k] + *blocker[k] + (moving && blocker[k]->rfind("Obstacles/", 0) != 0 ? " and an obstacle" : "")]++;
        // Counts the frame once however many of the three tests hit; the break below does the same
        // for obstacles still ahead.
        if (moving) {
            t.obstacleInWay++;
            for (int k = 0; k < 3; ++k)
                if (hit[k] && StillToCome(*blocker[k], car)) {
                    t.obstacleAheadInWay++;
                    break;
                }
        } else {
            // Unlike the moving case, each hit is counted separately, so one frame can raise all
            // three. The break that follows skips the moving pass, which keeps the two groups of
            // frames apart.
            t.carHidden += hit[0];
            t.obstacleHidden += hit[1];
            t.covered += hit[2];
        }
        break;
    }
}

bool FramingCheck::PlayRace(Engine& engine, int race, uint64_t seed) {
    RaceDevEntry::Options o;
    o.race = race;
    o.autoplay = true;
    o.skill = 1;
    o.seed = seed;
    if (!RaceDevEntry::Start(engine, o)) return false;
    GameObject* dev = GameObject::Find("RaceDev");
    Ref<RaceRecorder> recorder = dev ? dev->GetComponent<RaceRecorder>() : nullptr;
    // The recorder is what tells that the race is over, so without it there is nothing to wait
    // for.
    if (!recorder) return false;
    // A recorder gone with its scene ends the run undecided.
    return PlayUntil(engine, Bind(), [&] { return !recorder || recorder->outcome().decided; }) && recorder;
}

bool FramingCheck::PlayUntil(Engine& engine, bool bound, const std::function<bool()>& decided) {
    // The limit is in game time: a frame time of 0.02 s allows 15000 frames.
    const int maxFrames = static_cast<int>(300 / engine.config().fixedFrameTime);
    // Sampling follows the step so that it sees the camera where that frame left it. An unbound
    // run is still played to its end but returns false.
    for (int frame = 0; frame < maxFrames && !decided(); ++frame) {
        engine.StepFrames(1);
        if (bound) Sample();
    }
    return bound && decided();
}

bool FramingCheck::PlayBonus(Engine& engine, int bonus, uint64_t seed) {
    BonusDevEntry::Options o;
    o.bonus = bonus;
    o.autoplay = true;
    o.seed = seed;
    if (!BonusDevEntry::Start(engine, o)) return false;
    engine.StepFrames(1);  // the bonus scene loads
    GameObject* dev = GameObject::Find("BonusDev");
    Ref<BonusRecorder> recorder = dev ? dev->GetComponent<BonusRecorder>() : nullptr;
    // Looked up after the step above, because the objects of the bonus scene exist only once it
    // has loaded; BindBonus depends on the same step.
    if (!recorder) return false;
    // A recorder gone with its scene ends the run undecided.
    return PlayUntil(engine, BindBonus(), [&] { return !recorder || recorder->outcome().decided; }) && recorder;
}
