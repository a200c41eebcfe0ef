/*
 * Keeps a list of options and a chosen index, shows the choice in a caption, and builds a pop-up
 * list anew each time it opens. A click toggles between Show and Hide. Show puts a blocker and the
 * list on the root canvas and remembers them in blocker_ and list_; pressing the blocker or an
 * item ends in Hide. Both setters go through Set, which clamps the index, refreshes the caption
 * and may fire the event.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// "value" is bound straight to value_, so a value read this way skips the clamping in Set.
// RefreshShownValue therefore has to cope with an index outside the options.
REGISTER_COMPONENT(Dropdown, "Dropdown") {
    r.Inherit<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listSprite", &Dropdown::listSprite)
        .Field("itemSprite", &Dropdown::itemSprite)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

// The short string form fills in the text and leaves the image as it was. In the object form both
// keys are optional, and the first one that fails to read ends the whole read with false.
bool FieldCodec<Dropdown::OptionData>::Read(Dropdown::OptionData& out, const JsonValue& v, FieldReader& r) {
    if (v.isString()) {
        out.text = v.asString();
        return true;
    }
    if (!v.isObject()) {
        r.Error("an option is a text or {\"text\": ..., \"image\": ...}");
        return false;
    }
    if (const JsonValue* t = v.Find("text"))
        if (!FieldCodec<std::string>::Read(out.text, *t, r)) return false;
    if (const JsonValue* i = v.Find("image"))
        if (!FieldCodec<Sprite*>::Read(out.image, *i, r)) return false;
    return true;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the index directly rather than through Set, so listeners of onValueChanged are not told.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// An index outside the options, which includes any index while there are none, blanks the text and
// switches the image off. Code that edits options directly must call this itself to update the
// caption.
void Dropdown::RefreshShownValue() {
    const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 5 becomes 2 and -1 becomes 0. The empty case is handled apart because
    // clamp needs an upper bound that is not below the lower one.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    // Fired last, so a listener already finds the new value and caption in place.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    // The list hangs on the root canvas, not under this object, so it would stay on screen if it
    // were not closed here.
    Hide();
    Selectable::OnDisable();
}

namespace {

RectTransform* AddRect(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

}  // namespace

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    Canvas* canvas = Canvas::RootOf(gameObject());
    auto* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Transform* root = canvas->transform();
    // The floor keeps the divisions below from dividing by zero.
    float scale = std::max(canvas->scaleFactor(), 1e-3f);
    Rect canvasRect = root->gameObject()->GetComponent<RectTransform>()->rect();
    Rect me = self->worldRect();
    Vector3 centre = root->position();
    // From screen pixels to the canvas's local units, anchored at its lower-left corner.
    auto toCanvas = [&](float x, float y) {
        // With scale 2, the canvas centre at x 960 and xMin -480, screen x 0 maps to 0 and screen
        // x 960 maps to 480.
        return Vector2{(x - centre.x) / scale - canvasRect.xMin(), (y - centre.y) / scale - canvasRect.yMin()};
    };

    GameObject* blocker = GameObject::Create("Blocker", root);
    AddRect(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* shade = blocker->AddComponent<Image>();
    shade->color = Color::clear();
    auto* close = blocker->AddComponent<Button>();
    close->transition = Transition::None;
    close->onClick.AddListener(this, &Dropdown::Hide);
    blocker_ = blocker;

    float width = me.width / scale, pad = 8;
    float height = itemHeight * static_cast<float>(options.size()) + pad * 2;
    Vector2 below = toCanvas(me.xMin(), me.yMin());
    Vector2 pivot{0, 1};
    // Three items of height 72 need 3 * 72 + 2 * 8 = 232 units. If the dropdown's lower edge is
    // less than that above the canvas bottom, the list hangs from the upper edge instead, with its
    // pivot at the bottom.
    if (below.y - height < 0) {  // no room below: open upwards
        below = toCanvas(me.xMin(), me.yMax());
        pivot = {0, 0};
    }
    GameObject* list = GameObject::Create("Dropdown List", root);
    AddRect(list, {0, 0}, {0, 0}, pivot, below, {width, height});
    auto* panel = list->AddComponent<Image>();
    panel->sprite = listSprite;
    panel->type = listSprite && listSprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
    list_ = list;

    Text* caption = captionText.get();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list->transform());
        // Items stretch across the list, less 8 units on each side, and stack down from its top:
        // item 2 at height 72 starts at -8 - 144 = -152.
        AddRect(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -pad - itemHeight * static_cast<float>(i)}, {-pad * 2, itemHeight});
        auto* bg = item->AddComponent<Image>();
        bg->sprite = itemSprite;
        bg->type = itemSprite && itemSprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
        bg->color = static_cast<int>(i) == value_ ? Color{0.86f, 0.93f, 1, 1} : Color{1, 1, 1, itemSprite ? 1.0f : 0.0f};
        auto* b = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        // The listener belongs to the item, not to the dropdown, so it holds a Ref and does
        // nothing if the dropdown is gone.
        Ref<Dropdown> weak(this);
        b->onClick.AddListener([weak, index] {
            if (Dropdown* d = weak.get()) {
                // Closing comes first, so a listener of onValueChanged sees the list closed and
                // can open it again without it being shut right after.
                d->Hide();
                d->SetValue(index);
            }
        });
        GameObject* label = GameObject::Create("Item Label", item->transform());
        AddRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-32, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        // Pointer hits pass through the text to the item's own image.
        t->raycastTarget = false;
        t->alignment = TextAnchor::MiddleLeft;
        t->color = itemTextColor;
        if (caption) t->font = caption->font, t->fontSize = caption->fontSize;
    }
}

// Does nothing when the list is closed, so it can be called at any time. Clearing both refs makes
// isExpanded false at once, before the objects are really destroyed.
void Dropdown::Hide() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->get()) {
            go->SetActive(false);  // gone for pointers at once; destroyed at the frame's end
            Object::Destroy(go);
        }
        *r = nullptr;
    }
}
