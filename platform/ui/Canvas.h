#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/CanvasBatcher.h"
#include "platform/ui/CanvasItem.h"

class GameObject;

// The root of a user interface drawn over the 3D view. A root canvas covers the screen
// (or its letterboxed middle); its CanvasScaler (if any) sets how many pixels a reference
// unit is. Canvases draw in
// ascending `sortingOrder` (later enabled first among equals) and the highest one under a
// pointer gets it first. Layout, rectangles and the draw list are refreshed once per frame
// after LateUpdate, and on ForceUpdateCanvases.
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    // Pixels per reference unit.
    float scaleFactor() const { return scale_; }
    // Size of the canvas in reference units.
    Vector2 size() const;
    bool isRootCanvas() const;
    // The topmost canvas at or above the object; null when there is none.
    static Canvas* RootOf(const GameObject* go);

    // Runs layout and places every rectangle now, for code and tests that read sizes
    // right after building or changing a panel.
    static void ForceUpdateCanvases();

    // Graphics in drawing order as the last pass found them.
    const std::vector<CanvasItem>& items() const { return items_; }
    // Texture switches the canvas drew with last (its draw calls).
    int batches() const { return batcher_.batches(); }
    // Sets the root canvas's size and scale for a screen of that many pixels.
    void UpdateScale(int screenWidth, int screenHeight);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasPass;
    float scale_ = 1;
    std::vector<CanvasItem> items_;
    uint64_t enableOrder_ = 0;
    // Scratch of the drawing pass, kept to avoid allocations.
    std::vector<OverlayQuad> staging_;
    std::vector<uint32_t> graphicStarts_;
    CanvasBatcher batcher_;
};
