/*
 * Turns mouse and touch input into handler calls on the objects of the UI. ProcessInput compares
 * each frame's input with the stored pointers and calls PointerDown, PointerMove and PointerUp,
 * which raycast for the object under the pointer, update hovering and then send the events. What a
 * press found is kept in its PointerEventData until the release, so later moves and the release go
 * to the same objects. Pointers, selection and the last mouse state live in the current UiWorld;
 * without one, these calls do nothing.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPass.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiWorld.h"

namespace {

// Counts t itself as its own ancestor; a null t gives false.
bool IsAncestorOrSelf(Transform* ancestor, Transform* t) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace

GameObject* EventSystem::RaycastTopmost(Vector2 p) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    CanvasPass::Settle(e->scene());
    std::vector<Canvas*> roots = CanvasPass::SortedRoots(e->scene());
    // Both loops run backwards because what is drawn later lies on top, so the first item that
    // passes every test is the answer.
    for (auto c = roots.rbegin(); c != roots.rend(); ++c) {
        const std::vector<CanvasItem>& items = (*c)->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            Graphic* g = it->graphic.get();
            if (!g || !g->raycastTarget || !it->blocksRaycasts || !g->isActiveAndEnabled()) continue;
            if (!it->screenRect().Contains(p) || (it->clipped && !it->clip.Contains(p))) continue;
            // Turns the point into an unscaled offset from the pivot: pivot 100, scale 2 and point
            // 150 give 25. A zero scale gives 0 instead of a division by zero.
            float lx = it->scale.x != 0 ? (p.x - it->pivot.x) / it->scale.x : 0;
            float ly = it->scale.y != 0 ? (p.y - it->pivot.y) / it->scale.y : 0;
            // A graphic can refuse a point inside its rectangle; the search then goes on to what
            // lies beneath.
            if (!g->HitTest(lx, ly)) continue;
            return g->gameObject();
        }
    }
    return nullptr;
}

// Raycasts afresh at the pointer's last position. A mouse that has no pointer entry yet is looked
// up from Input, while an unknown finger counts as not over the UI.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (PointerEventData* p = GetPointer(pointerId)) return RaycastTopmost(p->position) != nullptr;
    if (pointerId == PointerEventData::kMouse) return RaycastTopmost(Input::mousePosition()) != nullptr;
    return false;
}

GameObject* EventSystem::currentSelectedGameObject() {
    UiWorld* w = UiWorld::Current();
    return w ? w->selected.get() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    UiWorld* w = UiWorld::Current();
    if (!w) return;
    GameObject* old = w->selected.get();
    if (old == go) return;
    // Stored before the handlers run, so they read the new selection, and a handler that selects
    // the same object again returns at once. Null only deselects.
    w->selected = go;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

PointerEventData* EventSystem::GetPointer(int pointerId) {
    UiWorld* w = UiWorld::Current();
    if (!w) return nullptr;
    for (auto& p : w->pointers)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

// Creates the entry on first use and needs a current UiWorld, which the callers check. Entries sit
// behind unique_ptr, so a reference stays valid when a handler causes another pointer to be added.
PointerEventData& EventSystem::Pointer(int pointerId) {
    if (PointerEventData* p = GetPointer(pointerId)) return *p;
    UiWorld* w = UiWorld::Current();
    auto p = std::make_unique<PointerEventData>();
    p->pointerId = pointerId;
    w->pointers.push_back(std::move(p));
    return *w->pointers.back();
}

// Objects that hold both the old and the new target are left alone. Moving from A/B to A/C sends
// exit to B and enter to C, and nothing to A. With a null hit there is no common ancestor, so the
// whole old chain gets exits.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.get();
    if (old == hit) return;
    Transform* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t && hit; t = t->parent())
        if (IsAncestorOrSelf(t, hit->transform())) {
            common = t;
            break;
        }
    p.pointerEnter = hit;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    for (Transform* t = hit ? hit->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    if (!UiWorld::Current()) return;
    PointerEventData& p = Pointer(pointerId);
    // A second press without a release ends the first as cancelled, so its handlers are let go but
    // do not click.
    if (p.pressed) PointerUp(pointerId, p.position, true);
    p.delta = position - p.position;
    p.position = position;
    p.pressPosition = position;
    p.pressed = true;
    p.dragging = false;
    p.used = false;
    GameObject* hit = RaycastTopmost(position);
    p.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);

    // Pressing anything that is not the selected object's own handler drops the selection.
    GameObject* selected = currentSelectedGameObject();
    // Done before the down handlers, so one that selects its own object is not undone here. A
    // press on a child of the selected object keeps the selection, as the search climbs to it.
    if (selected && GetEventHandler<ISelectHandler>(hit) != selected) SetSelectedGameObject(nullptr);

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // The click handler stands in when nothing takes the down event. PointerUp clicks only if the
    // press object is also the click handler, so a child that takes the down event but not clicks
    // keeps its parent from clicking.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    double now = Time::unscaledTime();
    if (press && press == p.pointerPress.get() && now - p.clickTime < 0.3) ++p.clickCount;
    else p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = press;
    p.rawPointerPress = hit;
    p.eligibleForClick = true;
    // Chosen at the press and kept, so the drag stays with this object wherever the pointer goes.
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    if (!UiWorld::Current()) return;
    PointerEventData& p = Pointer(pointerId);
    p.delta = position - p.position;
    p.position = position;
    GameObject* hit = RaycastTopmost(position);
    p.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);
    if (!p.pressed) return;
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    // Measured in a straight line from the press position, not along the path: an offset of (6, 8)
    // has length 10 and starts the drag, (6, 7) does not. The same move then also sends the first
    // OnDrag.
    if (!p.dragging && (position - p.pressPosition).magnitude() >= kDragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // Dragging something other than the pressed control (a list under its buttons)
        // takes the press away: the button is released and will not click.
        if (GameObject* press = p.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress = nullptr;
            p.eligibleForClick = false;
        }
    }
    if (p.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position, bool cancelled) {
    if (!UiWorld::Current()) return;
    PointerEventData& p = Pointer(pointerId);
    // Brings hover and drag up to the release point first. This move can itself start a drag and
    // take the press away, which is why the press object is read afterwards.
    if (position != p.position) PointerMove(pointerId, position);
    if (!p.pressed) return;
    GameObject* hit = RaycastTopmost(position);
    p.pointerCurrentRaycast = hit;
    GameObject* press = p.pointerPress.get();
    // After a drag took the press away this is null and nothing is sent, so the control does not
    // get a second OnPointerUp.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    if (!cancelled && press && press == clickHandler && p.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared after the handlers, so that they still see the state of the press.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    // A finger that lifts is gone: it no longer hovers anything.
    if (pointerId != PointerEventData::kMouse) UpdateHover(p, nullptr);
}

void EventSystem::ProcessInput(const InputState& input) {
    UiWorld* w = UiWorld::Current();
    if (!w) return;
    Vector2 mouse = input.mousePosition;
    PointerEventData* m = GetPointer(PointerEventData::kMouse);
    bool down = input.mouse[0];
    // Only a change of the button sends a press or release, and each handles its own position, so
    // no separate move is needed in that frame.
    if (down && !w->mouseWasDown) PointerDown(PointerEventData::kMouse, mouse);
    else if (!down && w->mouseWasDown) PointerUp(PointerEventData::kMouse, mouse);
    else if (!m || m->position != mouse) PointerMove(PointerEventData::kMouse, mouse);
    w->mouseWasDown = down;

    for (const Touch& t : input.touches) {
        // Keeping the low 30 bits makes finger ids non-negative; the search for lost fingers below
        // skips negative ids.
        int id = static_cast<int>(t.fingerId & 0x3FFFFFFF);
        PointerEventData* p = GetPointer(id);
        bool pressed = p && p->pressed;
        switch (t.phase) {
            case Touch::Began:
                PointerDown(id, t.position);
                break;
            case Touch::Moved:
            case Touch::Stationary:
                // A finger first seen in the middle of its touch starts with a press.
                if (!pressed) PointerDown(id, t.position);
                else if (p->position != t.position) PointerMove(id, t.position);
                break;
            case Touch::Ended:
            case Touch::Canceled:
                // A tap shorter than a frame ends before it was ever seen pressed.
                if (!pressed) PointerDown(id, t.position);
                PointerUp(id, t.position, t.phase == Touch::Canceled);
                break;
        }
    }
    // A finger that is gone without an end phase (the frame rolled it away) lifts.
    std::vector<int> lifted;
    // Ids are gathered first and released afterwards, because PointerUp runs handlers that could
    // change the pointer list during the loop.
    for (const auto& p : w->pointers) {
        if (p->pointerId < 0 || !p->pressed) continue;
        bool present = false;
        for (const Touch& t : input.touches) present = present || static_cast<int>(t.fingerId & 0x3FFFFFFF) == p->pointerId;
        if (!present) lifted.push_back(p->pointerId);
    }
    // Released where it was last seen, as an ordinary release and not a cancelled one.
    for (int id : lifted) PointerUp(id, GetPointer(id)->position);
}
