/*
 * Puts one track template into an empty scene and gives the track tests their ways of looking into
 * it. LoadTrack returns the instance, and the search helpers walk its hierarchy through
 * Descendants, filtering by name or tag. ColliderBoxes turns tagged box colliders into world boxes
 * that Overlap can compare, while RoadUnder asks the physics world through a ray and so needs the
 * frame that LoadTrack runs. WindowProblem and IsHexColourName look only at the values passed in.
 */
#include "tests/game/tracks/TrackTestSupport.h"

#include <cctype>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

GameObject* TrackTest::LoadTrack(const std::string& templatePath) {
    LoadSceneJson(R"({"objects": []})");
    auto* prefab = Resources::Load<Prefab>(templatePath);
    if (!prefab) {
        // Marks the test as failed without stopping it, so a caller looping over templates can
        // skip this one and go on.
        ADD_FAILURE() << templatePath << " does not load";
        return nullptr;
    }
    GameObject* track = Object::Instantiate(prefab);
    track->name = "Track";
    Step(1);
    return track;
}

std::vector<GameObject*> Descendants(GameObject* root) {
    std::vector<GameObject*> out;
    // A std::function is used because a lambda cannot call itself by name. Each parent is added
    // before its children.
    std::function<void(Transform*)> walk = [&](Transform* t) {
        for (Transform* c : t->children()) {
            out.push_back(c->gameObject());
            walk(c);
        }
    };
    walk(root->transform());
    return out;
}

std::vector<GameObject*> Named(GameObject* root, const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* g : Descendants(root))
        if (g->name == name) out.push_back(g);
    return out;
}

std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : Descendants(root))
        if (g->tag == tag) out.push_back(g);
    return out;
}

bool IsHexColourName(const std::string& name) {
    if (name.size() != 6) return false;
    // The cast is needed because isxdigit is undefined for negative values, which bytes of
    // non-ASCII names can be. Upper and lower case digits both pass.
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string WindowProblem(const std::vector<float>& begin, const std::vector<float>& end) {
    if (begin.size() != end.size()) return "begin and end differ in length";
    for (size_t i = 0; i < begin.size(); ++i) {
        // Only the outer limits are tested here; with the next check, begin below end, both values
        // are held inside 0..1. The negated form also reports a NaN.
        if (!(begin[i] >= 0 && end[i] <= 1)) return "window " + std::to_string(i) + " leaves 0..1";
        if (!(begin[i] < end[i])) return "window " + std::to_string(i) + " does not begin below its end";
        // Touching windows are allowed: 0.1 to 0.5 followed by 0.5 to 0.9 passes, but a second one
        // beginning at 0.4 is reported.
        if (i > 0 && !(end[i - 1] <= begin[i])) return "windows " + std::to_string(i) + " unsorted or overlapping";
    }
    return "";
}

// Separating axis test: two boxes are apart exactly when some axis among their six face normals
// and nine edge cross products shows a gap. Boxes that merely touch count as overlapping.
bool Overlap(const WorldBox& a, const WorldBox& b) {
    const Vector3 ua[3] = {a.rotation * Vector3::right(), a.rotation * Vector3::up(), a.rotation * Vector3::forward()};
    const Vector3 ub[3] = {b.rotation * Vector3::right(), b.rotation * Vector3::up(), b.rotation * Vector3::forward()};
    const float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
    const Vector3 d = b.center - a.center;
    auto separated = [&](Vector3 axis) {
        // Parallel edges give a cross product near zero with no usable direction. Skipping it
        // loses nothing, as the face normals cover that case.
        if (axis.sqrMagnitude() < 1e-10f) return false;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::fabs(Vector3::Dot(ua[i], axis));
            rb += hb[i] * std::fabs(Vector3::Dot(ub[i], axis));
        }
        // The axis need not have unit length, because both sides of the comparison grow with it
        // alike.
        return std::fabs(Vector3::Dot(d, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(ua[i]) || separated(ub[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(ua[i], ub[j]))) return false;
    return true;
}

std::vector<WorldBox> ColliderBoxes(GameObject* root, const std::string& tag) {
    std::vector<WorldBox> out;
    for (GameObject* g : Descendants(root)) {
        if (g->tag != tag || !g->activeInHierarchy()) continue;
        auto* box = g->GetComponent<BoxCollider>();
        if (!box || !box->enabled()) continue;
        Transform* t = g->transform();
        // Half the scaled size: a size of 2 under a scale of 3 gives a half extent of 3.
        out.push_back({t->TransformPoint(box->center), t->rotation(), Vector3::Scale(box->size, t->lossyScale()) * 0.5f});
    }
    return out;
}

bool RoadUnder(Vector3 p, float& roadY, std::string* what) {
    RaycastHit hit;
    // Starting 2.5 above the point with a length of 8, the ray reaches 5.5 below it. Only the hit
    // it returns is judged, so an object lying over the road makes the answer false.
    if (!Physics::Raycast(p + Vector3{0, 2.5f, 0}, Vector3::down(), hit, 8.0f)) {
        if (what) *what = "nothing";
        return false;
    }
    Transform* parent = hit.collider ? hit.collider->transform()->parent() : nullptr;
    if (what) *what = hit.collider ? hit.collider->gameObject()->name + " at y " + std::to_string(hit.point.y) : "?";
    // Road pieces are children of "Road", so the parent's name decides. On false, roadY keeps its
    // old value.
    if (!parent || parent->gameObject()->name != "Road") return false;
    roadY = hit.point.y;
    return true;
}
