#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/ui/EventHandlers.h"

struct InputState;

// Routes pointers to the user interface of the current scene. A press goes to the topmost
// raycast target under the pointer (the last drawn, on the highest canvas) and from there
// up to the first handler; whatever lies below that target never sees it. Mouse and
// touches work alike, each touch as its own pointer; tests drive a virtual pointer through
// the same calls.
class EventSystem {
public:
    // Pixels a pressed pointer travels before it drags instead of clicking.
    static constexpr float kDragThreshold = 10;

    // The topmost raycast target under a screen point; null when the UI has none there.
    static GameObject* RaycastTopmost(Vector2 screenPoint);
    // True when the pointer is over a raycast target (game code ignores such touches).
    static bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouse);

    static GameObject* currentSelectedGameObject();
    // Deselects the old object and selects the new one (input fields take focus).
    static void SetSelectedGameObject(GameObject* go);

    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    // A cancelled release (a touch the system took away) never clicks.
    static void PointerUp(int pointerId, Vector2 position, bool cancelled = false);
    // The mouse and touches of this frame (the UI module calls it once per frame).
    static void ProcessInput(const InputState& input);
    // The pointer's state, or null when the event system does not know it.
    static PointerEventData* GetPointer(int pointerId);

    // The first object from `go` up through its parents with an active handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (!Handlers<H>(t->gameObject()).empty()) return t->gameObject();
        return nullptr;
    }
    // Calls every active handler of type H on `go`; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (!go) return false;
        std::vector<H*> handlers = Handlers<H>(go);
        for (H* h : handlers) call(*h);
        return !handlers.empty();
    }
    // Execute on the first handler object from `go` upwards; returns that object.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        Execute<H>(target, call);
        return target;
    }

private:
    template <class H>
    static std::vector<H*> Handlers(GameObject* go) {
        std::vector<H*> out;
        if (!go || !go->activeInHierarchy()) return out;
        for (const auto& c : go->components()) {
            H* h = dynamic_cast<H*>(c.get());
            if (!h) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
            out.push_back(h);
        }
        return out;
    }
    static PointerEventData& Pointer(int pointerId);
    static void UpdateHover(PointerEventData& p, GameObject* hit);
};
