#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneState.h"
#include "platform/ui/PointerEventData.h"

class Canvas;
class GameObject;
class Scene;
class Selectable;
class UiLayoutController;

// The user-interface state of one scene: live canvases, selectables and layout
// controllers (each joins on enable, leaves on disable), the event system's pointers and
// selection.
class UiWorld final : public SceneState {
public:
    std::vector<Canvas*> canvases;
    std::vector<Selectable*> selectables;
    std::vector<UiLayoutController*> layoutControllers;
    std::vector<std::unique_ptr<PointerEventData>> pointers;
    Ref<GameObject> selected;
    bool mouseWasDown = false;  // the input state's own previous flag is rolled before tests write it
    uint64_t enableCounter = 0;
    int layoutPass = 0;
    // An engine that draws nothing owes the canvas pass until a raycast needs its result.
    bool canvasPassOwed = false;

    // The UI state of the object's scene (created on first use).
    static UiWorld* Of(const GameObject* go);
    // The current scene's UI state; null without an engine.
    static UiWorld* Current();

    template <class T>
    static void Join(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void Leave(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
};
