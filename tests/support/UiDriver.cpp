/*
 * Turns object paths into pointer and text events and reports whether they reached the control.
 * Press, Release, Click and Drag take the same route: Target checks that the object exists, is
 * active and has a rectangle, Landed casts a ray at its centre, and the event then goes to that
 * point through the EventSystem. Type and SelectOption build on Click, while Key goes to the field
 * that is selected already. Failures leave their reason in one string that all calls share.
 */
#include "tests/support/UiDriver.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

// A later success does not clear this, so it is worth reading only after a call has failed.
std::string g_error;

std::string PathOf(const GameObject* go) { return go ? go->transform()->HierarchyPath() : "nothing"; }

// A hit on something below the target counts as well, such as the label drawn on a button.
bool Inside(const GameObject* hit, const GameObject* target) {
    return hit && target && hit->transform()->IsChildOf(target->transform());
}

// Checks that the control can be pressed at all; sets the error otherwise.
GameObject* Target(const std::string& path) {
    GameObject* go = UiDriver::Find(path);
    if (!go) {
        g_error = "no object at " + path;
        return nullptr;
    }
    if (!go->activeInHierarchy()) {
        g_error = path + " is not active";
        return nullptr;
    }
    if (!go->GetComponent<RectTransform>()) {
        g_error = path + " has no RectTransform";
        return nullptr;
    }
    return go;
}

// Compares the topmost hit at the control's centre with the control, and tells one that is covered
// from one where nothing catches the pointer.
bool Landed(GameObject* target, const std::string& path) {
    GameObject* hit = EventSystem::RaycastTopmost(UiDriver::CenterOf(path));
    if (Inside(hit, target)) return true;
    g_error = hit ? path + " is covered by " + PathOf(hit) : "nothing catches the pointer at " + path;
    return false;
}

}  // namespace

const std::string& UiDriver::lastError() { return g_error; }

GameObject* UiDriver::Find(const std::string& path) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (Transform* root : e->scene().roots()) {
        if (root->gameObject()->name != rootName) continue;
        if (slash == std::string::npos) return root->gameObject();
        // When this root has no such child, the search goes on, since another root may have the
        // same name.
        if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

Vector2 UiDriver::CenterOf(const std::string& path) {
    // Brings the layout up to date first, so a change made since the last frame already counts in
    // the rectangle. An object that is absent or has no RectTransform gives a default Vector2.
    Canvas::ForceUpdateCanvases();
    GameObject* go = Find(path);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->worldRect().center() : Vector2{};
}

GameObject* UiDriver::HitAt(const std::string& path) { return EventSystem::RaycastTopmost(CenterOf(path)); }

void UiDriver::PressAt(Vector2 screen) {
    Canvas::ForceUpdateCanvases();
    EventSystem::PointerDown(PointerEventData::kHarness, screen);
}

void UiDriver::ReleaseAt(Vector2 screen) {
    Canvas::ForceUpdateCanvases();
    EventSystem::PointerUp(PointerEventData::kHarness, screen);
}

bool UiDriver::Press(const std::string& path) {
    GameObject* go = Target(path);
    if (!go) return false;
    // Checked before the press, because the press itself can change what lies at that point.
    bool landed = Landed(go, path);
    // Sent even when the control is covered: whatever lies on top gets the press, as it would from
    // a player, and only the return value tells the difference.
    PressAt(CenterOf(path));
    return landed;
}

bool UiDriver::Release(const std::string& path) {
    GameObject* go = Target(path);
    if (!go) return false;
    bool landed = Landed(go, path);
    ReleaseAt(CenterOf(path));
    return landed;
}

bool UiDriver::Click(const std::string& path) {
    GameObject* go = Target(path);
    if (!go) return false;
    bool landed = Landed(go, path);
    // The point is taken once, so the release goes where the press went even if the press moved
    // the control.
    Vector2 at = CenterOf(path);
    PressAt(at);
    ReleaseAt(at);
    return landed;
}

bool UiDriver::Drag(const std::string& path, Vector2 pixels, int steps) {
    GameObject* go = Target(path);
    if (!go) return false;
    bool landed = Landed(go, path);
    Vector2 start = CenterOf(path);
    PressAt(start);
    // At least one move is made, which also keeps the division below from having a zero divisor.
    steps = std::max(steps, 1);
    // Each position is reckoned from the start, so rounding does not add up. With pixels (80, 0)
    // and 8 steps the moves go to 10, 20 and so on up to 80 from the start, and the last is
    // already at the release point.
    for (int i = 1; i <= steps; ++i) EventSystem::PointerMove(PointerEventData::kHarness, start + pixels * (static_cast<float>(i) / static_cast<float>(steps)));
    ReleaseAt(start + pixels);
    return landed;
}

std::string UiDriver::ReadText(const std::string& path) {
    GameObject* go = Find(path);
    if (!go) {
        g_error = "no object at " + path;
        return {};
    }
    // The order matters: an InputField's own text wins over a Text on the same object, and the
    // Texts below are tried last.
    if (auto* f = go->GetComponent<InputField>()) return f->text();
    if (auto* t = go->GetComponent<Text>()) return t->text;
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->text;
    g_error = path + " shows no text";
    return {};
}

bool UiDriver::IsInteractable(const std::string& path) {
    GameObject* go = Find(path);
    auto* s = go ? go->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
}

bool UiDriver::Type(const std::string& path, const std::string& utf8) {
    bool landed = Click(path);
    GameObject* go = Find(path);
    auto* f = go ? go->GetComponent<InputField>() : nullptr;
    if (!f || !f->isFocused()) {
        // Written only when the click landed; otherwise the reason left by the click stays.
        if (landed) g_error = path + " did not take the focus";
        return false;
    }
    f->ProcessEvent(TextInputEvent::Commit(utf8));
    return landed;
}

bool UiDriver::Key(TextInputEvent::Key key, bool shift) {
    // Takes no path: the key goes to the selected object, so a field must have been focused
    // before, for example by Type.
    GameObject* go = EventSystem::currentSelectedGameObject();
    auto* f = go ? go->GetComponent<InputField>() : nullptr;
    if (!f || !f->isFocused()) {
        g_error = "no text field has the focus";
        return false;
    }
    f->ProcessEvent(TextInputEvent::KeyPress(key, shift));
    return true;
}

bool UiDriver::SelectOption(const std::string& dropdownPath, int index) {
    GameObject* go = Find(dropdownPath);
    auto* d = go ? go->GetComponent<Dropdown>() : nullptr;
    if (!d) {
        g_error = dropdownPath + " has no Dropdown";
        return false;
    }
    if (!Click(dropdownPath) || !d->isExpanded()) {
        if (g_error.empty()) g_error = dropdownPath + " did not open";
        return false;
    }
    Canvas* root = Canvas::RootOf(go);
    // The list is looked up under the root canvas, not under the drop-down. With a root canvas at
    // "Canvas", index 2 gives "Canvas/Dropdown List/Item 2".
    std::string item = root->gameObject()->transform()->HierarchyPath() + "/Dropdown List/Item " + std::to_string(index);
    return Click(item);
}
