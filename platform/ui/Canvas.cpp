/*
 * Registers canvases with their scene's UiWorld and fits root canvases to the screen. Enabling
 * puts a canvas in the world's list, which CanvasPass walks, and gives it a fresh order number.
 * UpdateScale writes the rectangle and transform from which the pass then places graphics, so it
 * has to run before layout.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasPass.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiWorld.h"

REGISTER_COMPONENT(Canvas, "Canvas") { r.Field("sortingOrder", &Canvas::sortingOrder); }

// Climbs to the top without stopping at the first hit, so the outermost of nested canvases wins.
Canvas* Canvas::RootOf(const GameObject* go) {
    Canvas* root = nullptr;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return RootOf(gameObject()) == this; }

Vector2 Canvas::size() const {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->rect().size() : Vector2{};
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiWorld* world = UiWorld::Of(gameObject());
    if (!world) return;
    UiWorld::Join(world->canvases, this);
    // The counter only rises, so a canvas that is enabled again draws over others of equal
    // sortingOrder.
    enableOrder_ = ++world->enableCounter;
    // Scaled at once, so size() can be read before the next pass.
    if (Engine* e = Engine::Current()) UpdateScale(e->window().width(), e->window().height());
}

void Canvas::OnDisable() {
    if (UiWorld* world = UiWorld::Of(gameObject())) UiWorld::Leave(world->canvases, this);
}

void Canvas::UpdateScale(int screenWidth, int screenHeight) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !isRootCanvas()) return;
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    bool scaled = scaler && scaler->enabled();
    int covered = scaled ? scaler->CoveredWidth(screenWidth, screenHeight) : screenWidth;
    float s = scaled ? scaler->ScaleFor(covered, screenHeight) : 1.0f;
    float sw = static_cast<float>(screenWidth), w = static_cast<float>(covered), h = static_cast<float>(screenHeight);
    scale_ = s;
    rt->drivenByCanvas_ = true;
    rt->anchorMin_ = rt->anchorMax_ = {0, 0};
    rt->pivot_ = {0.5f, 0.5f};
    // Both anchors sit on one point, so this is the whole size: 608 x 1080 covered pixels at scale
    // 0.5 give 1216 x 2160 units.
    rt->sizeDelta_ = {w / s, h / s};
    rt->anchoredPosition_ = {sw * 0.5f, h * 0.5f};
    Transform* t = transform();
    Vector3 pos{sw * 0.5f, h * 0.5f, 0}, scale{s, s, 1};
    // Written only on a change, which spares the transform a write in every pass.
    if (t->position() != pos) t->SetPosition(pos);
    if (t->localScale() != scale) t->SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return;
    CanvasPass::Update(e->scene(), e->window().width(), e->window().height());
}
