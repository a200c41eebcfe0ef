/*
 * Turns object paths into pointer events at the centre of on-screen controls. Press looks the
 * object up, checks that a ray at its centre reaches it, and records a finger in held_; Release
 * sends the matching pointer-up and drops the record. The other calls build on these two and on
 * the rule that a path is held by at most one finger.
 */
#include "dev/PointerDriver.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

GameObject* PointerDriver::Find(std::string_view path) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    const size_t slash = path.find('/');
    // "Canvas/PanelGame/BtnDrive" splits into the root "Canvas" and the remainder
    // "PanelGame/BtnDrive". Several roots may share a name, so a failed lookup under one goes on
    // to the next.
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : e->scene().roots()) {
        if (root->gameObject()->name != rootName) continue;
        if (slash == std::string_view::npos) return root->gameObject();
        if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

Vector2 PointerDriver::CenterOf(GameObject* go) {
    Canvas::ForceUpdateCanvases();
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->worldRect().center() : Vector2{};
}

std::string PointerDriver::Obstacle(GameObject* go, std::string_view path) {
    const std::string where(path);
    if (!go) return "no object at " + where;
    if (!go->activeInHierarchy()) return where + " is not active";
    if (!go->GetComponent<RectTransform>()) return where + " has no RectTransform";
    GameObject* hit = EventSystem::RaycastTopmost(CenterOf(go));
    if (!hit) return "nothing catches the pointer at " + where;
    // A hit on a child, such as a label on a button, still counts as reaching the control.
    if (!hit->transform()->IsChildOf(go->transform())) return where + " is covered by " + hit->transform()->HierarchyPath();
    return {};
}

int PointerDriver::FreeFinger() const {
    // Takes the first free id downwards: with -200 and -202 in use it returns -201.
    for (int id = kFirstFinger;; --id)
        if (std::none_of(held_.begin(), held_.end(), [id](const Finger& f) { return f.pointerId == id; })) return id;
}

bool PointerDriver::Press(std::string_view path) {
    if (IsHeld(path)) return true;
    GameObject* go = Find(path);
    error_ = Obstacle(go, path);
    if (!error_.empty()) return false;
    Finger f{std::string(path), FreeFinger(), CenterOf(go)};
    // Recorded before the event goes out, so IsHeld is already true for handlers that run during
    // it.
    held_.push_back(f);
    EventSystem::PointerDown(f.pointerId, f.at);
    return true;
}

bool PointerDriver::Release(std::string_view path) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Finger& f) { return f.path == path; });
    if (it == held_.end()) {
        error_ = std::string(path) + " is not held";
        return false;
    }
    // Copied because erasing destroys the entry. The finger lifts where it went down, even if the
    // control has since moved or vanished.
    const Finger f = *it;
    held_.erase(it);
    EventSystem::PointerUp(f.pointerId, f.at);
    return true;
}

bool PointerDriver::Hold(std::string_view path, bool down) {
    if (down == IsHeld(path)) return true;
    return down ? Press(path) : Release(path);
}

bool PointerDriver::Tap(std::string_view path) {
    // On a control that is already held, Press sends nothing and the tap just lifts the existing
    // finger.
    if (!Press(path)) return false;
    return Release(path);
}

bool PointerDriver::IsHeld(std::string_view path) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Finger& f) { return f.path == path; });
}

void PointerDriver::ReleaseAll() {
    while (!held_.empty()) Release(std::string(held_.back().path));
}

void PointerDriver::ReleaseUnder(std::string_view prefix) {
    // Paths are collected first because Release erases from held_, which would upset a loop over
    // it.
    std::vector<std::string> paths;
    for (const Finger& f : held_)
        if (std::string_view(f.path).starts_with(prefix)) paths.push_back(f.path);
    for (const std::string& p : paths) Release(p);
}

void PointerDriver::Forget() { held_.clear(); }
