#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/MeshContext.h"
#include "platform/ui/UiQuad.h"

class Canvas;
class RectTransform;

// Something drawn on a canvas (an image, a text). Drawn in hierarchy order: a parent
// before its children, siblings in order. With `raycastTarget` it catches pointers, and
// hides what lies below it from them.
class Graphic : public Behaviour, public ILayoutElement {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas above (or on) this object; null outside a canvas.
    Canvas* canvas() const;
    // Pixels per reference unit of that canvas (1 outside a canvas).
    float canvasScale() const;

    // Run-time multipliers that widgets set (not saved): the selectable's state tint and a
    // fade (toggle marks).
    void SetStateTint(Color c) { stateTint_ = c; }
    Color stateTint() const { return stateTint_; }
    void SetAlphaMultiplier(float a) { alphaMultiplier_ = a; }
    float alphaMultiplier() const { return alphaMultiplier_; }

    // The quads for this rectangle and scale, rebuilt only when an input changed.
    const std::vector<UiQuad>& Mesh(const MeshContext& ctx);
    int meshBuilds() const { return meshBuilds_; }
    // Whether a point in the local rectangle catches the pointer (all of it by default).
    virtual bool HitTest(float /*localX*/, float /*localY*/) const { return true; }

protected:
    // Everything the quads depend on, hashed; equal hashes reuse the last quads.
    virtual uint64_t MeshHash(const MeshContext& ctx) const = 0;
    virtual void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) = 0;

private:
    std::vector<UiQuad> mesh_;
    uint64_t meshHash_ = 0;
    bool meshValid_ = false;
    int meshBuilds_ = 0;
    Color stateTint_ = Color::white();
    float alphaMultiplier_ = 1;
};

// Fields shared by every graphic ("color", "raycastTarget"); subclasses Inherit<Graphic>().
template <>
void ComponentReflection<Graphic>::Describe(ComponentTypeBuilder<Graphic>& r);
