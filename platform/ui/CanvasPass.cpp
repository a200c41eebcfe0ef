/*
 * Turns the canvases of a scene into a flat list of placed graphics, and that list into screen
 * quads. Update scales the roots, runs the layout controllers, walks each hierarchy into its
 * canvas's items and last refreshes the selectables; each step reads what the one before it wrote.
 * Emit works from the stored items, so it shows the placement of the last Update. Owe and Settle
 * put an Update off until something needs it, through a flag in UiWorld.
 */
#include "platform/ui/CanvasPass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayoutController.h"
#include "platform/ui/UiWorld.h"

namespace {

// What a parent hands down to its children. Passed by value, so changes made for one branch never
// reach its siblings.
struct VisitState {
    Vector2 pivot, scale;
    Rect clip;
    bool clipped;
    float alpha;
    bool blocks;
    bool interactable;
    const Rect* rect;  // the parent's rectangle; null when it has none
};

// What a component is to the pass, found once per component type (a dynamic_cast per
// component and frame costs more than the rest of the pass).
enum class Kind : uint8_t { Other, Rect, Graphic, Group, Mask };

// Every component of every canvas object is asked each frame: remember the answer per
// class (the type registry does not cover every class, and a cast per ask is dear).
Kind KindOf(Component* c) {
    // Keyed by the type's own record: hashing type_index would hash its name each time.
    static std::unordered_map<const std::type_info*, Kind> known;
    // typeid of the object gives its dynamic class, so a class derived from Graphic gets its own
    // entry and still comes out as Graphic. The static_casts in Visit rely on this answer.
    const std::type_info* type = &typeid(*c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    Kind k = dynamic_cast<RectTransform*>(c) ? Kind::Rect
             : dynamic_cast<Graphic*>(c)     ? Kind::Graphic
             : dynamic_cast<CanvasGroup*>(c) ? Kind::Group
             : dynamic_cast<RectMask2D*>(c)  ? Kind::Mask
                                             : Kind::Other;
    known.emplace(type, k);
    return k;
}

void Visit(Transform* t, VisitState parent, bool isRoot, std::vector<CanvasItem>& items) {
    GameObject* go = t->gameObject();
    // An inactive object takes everything below it out of the list. A disabled graphic, further
    // down, drops only itself.
    if (!go->activeSelf()) return;
    RectTransform* rt = nullptr;
    // Found ahead of the main loop because a graphic or mask may stand before the RectTransform in
    // the component list and needs its rectangle.
    for (const auto& c : go->components())
        if (KindOf(c.get()) == Kind::Rect) {
            rt = static_cast<RectTransform*>(c.get());
            break;
        }
    if (rt) rt->SyncIn(parent.rect);
    VisitState s = parent;
    Vector3 lp = t->localPosition(), ls = t->localScale();
    // The root starts from its world position and scale; the rest add up from the parent. A parent
    // pivot of 100 with scale 2 and a local position of 30 give 160. Rotation plays no part.
    if (isRoot) {
        Vector3 p = t->position(), sc = t->lossyScale();
        s.pivot = {p.x, p.y};
        s.scale = {sc.x, sc.y};
    } else {
        s.pivot = {parent.pivot.x + parent.scale.x * lp.x, parent.pivot.y + parent.scale.y * lp.y};
        s.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    }
    Rect local = rt ? rt->RectIn(parent.rect) : Rect{};
    VisitState below = s;
    // Points into this call's stack, which is fine because the children are visited before it
    // returns. Without a RectTransform the children get null, not the rectangle from further up.
    below.rect = rt ? &local : nullptr;
    size_t firstGraphic = items.size();
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        switch (KindOf(comp)) {
            case Kind::Graphic: {
                auto* g = static_cast<Graphic*>(comp);
                if (!g->enabled()) break;
                CanvasItem item;
                item.graphic = g;
                item.pivot = s.pivot;
                item.scale = s.scale;
                item.rect = local;
                items.push_back(item);
                break;
            }
            case Kind::Group: {
                auto* group = static_cast<CanvasGroup*>(comp);
                if (!group->enabled()) break;
                // Drops what the groups above contributed, but not the clip: masks from above
                // still apply.
                if (group->ignoreParentGroups) below.alpha = 1, below.blocks = true, below.interactable = true;
                // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags below can only
                // be turned off on the way down.
                below.alpha *= group->alpha;
                below.blocks = below.blocks && group->blocksRaycasts;
                below.interactable = below.interactable && group->interactable;
                break;
            }
            case Kind::Mask: {
                if (!static_cast<RectMask2D*>(comp)->enabled() || !rt) break;
                CanvasItem probe;
                probe.pivot = s.pivot;
                probe.scale = s.scale;
                probe.rect = local;
                Rect r = probe.screenRect();
                // Nested masks narrow each other. If the intersection comes out empty, clipped
                // stays set all the same.
                below.clip = below.clipped ? Rect::Intersect(below.clip, r) : r;
                below.clipped = true;
                break;
            }
            default: break;
        }
    }
    // The object's own graphics take its groups; its mask clips only what is below.
    for (size_t i = firstGraphic; i < items.size(); ++i) {
        // Filled in after the loop, since a CanvasGroup may follow the graphic in the component
        // list.
        items[i].alpha = below.alpha;
        items[i].blocksRaycasts = below.blocks;
        items[i].interactable = below.interactable;
        items[i].clip = s.clip;
        items[i].clipped = s.clipped;
    }
    // Parent first, then children in order, so children draw over their parent and later siblings
    // over earlier ones.
    for (Transform* child : t->children()) Visit(child, below, false, items);
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

std::vector<Canvas*> CanvasPass::SortedRoots(Scene& scene) {
    std::vector<Canvas*> roots;
    UiWorld* world = scene.FindState<UiWorld>();
    if (!world) return roots;
    for (Canvas* c : world->canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Ascending, so the canvas with the highest sortingOrder draws last and ends up on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return roots;
}

void CanvasPass::Update(Scene& scene, int screenWidth, int screenHeight) {
    UiWorld* world = scene.FindState<UiWorld>();
    if (!world) return;
    // Cleared before the work starts, so a Settle reached from within does not begin a second
    // pass.
    world->canvasPassOwed = false;
    std::vector<Canvas*> roots = SortedRoots(scene);
    // The layout controllers measure against the root rectangles, so these must have their new
    // size first.
    for (Canvas* c : roots) c->UpdateScale(screenWidth, screenHeight);
    RunLayout(scene);
    for (Canvas* c : roots) Collect(*c);
    // A selectable's look follows its state and the groups above it; nobody sees it in
    // an engine that draws nothing.
    if (!Engine::FramesDrawn()) return;
    // Loops over a copy, so the iteration stays valid if the world's list changes during a
    // refresh.
    std::vector<Selectable*> selectables = world->selectables;
    for (Selectable* s : selectables) s->RefreshState();
}

void CanvasPass::Owe(Scene& scene) {
    if (UiWorld* world = scene.FindState<UiWorld>()) world->canvasPassOwed = true;
}

// Runs at most one Update per mark, because Update clears the flag; further calls in the same
// frame cost next to nothing.
void CanvasPass::Settle(Scene& scene) {
    UiWorld* world = scene.FindState<UiWorld>();
    Engine* engine = Engine::Current();
    if (world && world->canvasPassOwed && engine) Update(scene, engine->window().width(), engine->window().height());
}

void CanvasPass::RunLayout(Scene& scene) {
    UiWorld* world = scene.FindState<UiWorld>();
    if (!world || world->layoutControllers.empty()) return;
    struct Entry {
        UiLayoutController* c;
        int depth;
        bool self;
    };
    std::vector<Entry> order;
    for (UiLayoutController* c : world->layoutControllers) {
        if (!c->isActiveAndEnabled()) continue;
        int depth = 0;
        for (Transform* t = c->transform()->parent(); t; t = t->parent()) ++depth;
        order.push_back({c, depth, c->isSelfController()});
    }
    // Parents go before children, so a child's controller sees the size its parent was given. At
    // equal depth those that report isSelfController go first.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.self && !b.self;
    });
    ++world->layoutPass;
    for (const Entry& e : order) e.c->SetLayoutHorizontal();
    // Each axis runs under its own pass number. All horizontal work is finished before any
    // vertical work, so heights may depend on final widths.
    ++world->layoutPass;
    for (const Entry& e : order) e.c->SetLayoutVertical();
}

void CanvasPass::Collect(Canvas& canvas) {
    canvas.items_.clear();
    // The walk starts unclipped, fully opaque and with no parent rectangle.
    VisitState root{{}, {1, 1}, {}, false, 1, true, true, nullptr};
    Visit(canvas.transform(), root, true, canvas.items_);
}

void CanvasPass::Emit(Scene& scene, GlyphAtlas* glyphs, std::vector<OverlayQuad>& out) {
    const size_t start = out.size();
    // One retry at most, so the loop ends whatever the atlas does.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t generation = glyphs ? glyphs->generation() : 0;
        // Drops the quads of a failed attempt but keeps what the caller already had in the list.
        out.resize(start);
        for (Canvas* canvas : SortedRoots(scene)) {
            std::vector<OverlayQuad>& staging = canvas->staging_;
            std::vector<uint32_t>& starts = canvas->graphicStarts_;
            staging.clear();
            starts.clear();
            MeshContext ctx;
            ctx.canvasScale = canvas->scaleFactor();
            ctx.glyphs = glyphs;
            for (const CanvasItem& item : canvas->items()) {
                Graphic* g = item.graphic.get();
                // The items date from the last pass; the graphic may have gone or been disabled
                // since then.
                if (!g || !g->isActiveAndEnabled()) continue;
                ctx.rect = item.rect;
                Color tint = g->stateTint();
                tint.a *= g->alphaMultiplier() * item.alpha;
                if (tint.a <= 0) continue;
                // Recorded before any quad is made. A graphic that is clipped away entirely leaves
                // an empty range, which the batcher passes over.
                starts.push_back(static_cast<uint32_t>(staging.size()));
                for (const UiQuad& q : g->Mesh(ctx)) {
                    float x0 = item.pivot.x + item.scale.x * q.x0, x1 = item.pivot.x + item.scale.x * q.x1;
                    float y0 = item.pivot.y + item.scale.y * q.y0, y1 = item.pivot.y + item.scale.y * q.y1;
                    float u0 = q.u0, u1 = q.u1, v0 = q.v0, v1 = q.v1;
                    // A negative scale turns the edges round. Swapping the texture coordinates
                    // along with them keeps the image mirrored.
                    if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
                    if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
                    if (q.snap) {
                        // Shifts the whole quad by one offset per axis, so its size is kept: 10.3
                        // to 20.8 becomes 10 to 20.5.
                        float dx = std::round(x0) - x0, dy = std::round(y1) - y1;
                        x0 += dx, x1 += dx, y0 += dy, y1 += dy;
                    }
                    if (item.clipped) {
                        const Rect& c = item.clip;
                        // Whatever gets past this and needs cutting has a width and height above
                        // zero, so the divisions below are sound.
                        if (x1 <= c.xMin() || x0 >= c.xMax() || y1 <= c.yMin() || y0 >= c.yMax()) continue;
                        float w = x1 - x0, h = y1 - y0;
                        if (x0 < c.xMin()) u0 += (u1 - u0) * (c.xMin() - x0) / w, x0 = c.xMin();
                        // Divides by the width left after the left cut, as u0 has already moved.
                        // For x 0 to 100, u 0 to 1 and a clip of 20 to 60, u0 becomes 0.2, then u1
                        // = 1 - 0.8 * 40 / 80 = 0.6.
                        if (x1 > c.xMax()) u1 -= (u1 - u0) * (x1 - c.xMax()) / (x1 - x0), x1 = c.xMax();
                        // v1 goes with y0 and v0 with y1, so the lower cut moves v1 and the upper
                        // one v0.
                        if (y0 < c.yMin()) v1 += (v0 - v1) * (c.yMin() - y0) / h, y0 = c.yMin();
                        if (y1 > c.yMax()) v0 -= (v0 - v1) * (y1 - c.yMax()) / (y1 - y0), y1 = c.yMax();
                    }
                    OverlayQuad o;
                    o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
                    o.u0 = u0, o.v0 = v0, o.u1 = u1, o.v1 = v1;
                    o.color = Mul(q.color, tint);
                    o.texture = q.texture;
                    staging.push_back(o);
                }
            }
            // Ordered per canvas, so batching never moves a quad from one canvas past another.
            canvas->batcher_.Order(staging, starts, out);
        }
        // Emptying the glyph atlas half way invalidates the quads made before: once more.
        if (!glyphs || glyphs->generation() == generation) break;
    }
}
