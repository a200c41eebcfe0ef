#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEnumCodec.h"

class Graphic;
class Sprite;

enum class Transition { None, ColorTint, SpriteSwap };
LINERACER_UI_ENUM_CODEC(Transition, "None", "ColorTint", "SpriteSwap")

// Base of the controls a player touches. It tints (or swaps the sprite of) its target
// graphic by state: normal, highlighted (hovered), pressed, selected, disabled. A control
// is interactable when its own flag is set and no canvas group above says otherwise; one
// that is not still catches the pointer, it just does not react.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Sprite* highlightedSprite = nullptr;
    Sprite* pressedSprite = nullptr;
    Sprite* disabledSprite = nullptr;
    // Defaults to the graphic on the same object.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    // Applies the look of the current state (each canvas pass does).
    void RefreshState();
    // Controls that keep the keyboard focus once pressed (text fields, drop-downs).
    virtual bool takesFocus() const { return false; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;

private:
    bool pointerDown_ = false, pointerInside_ = false, selected_ = false;
};

template <>
void ComponentReflection<Selectable>::Describe(ComponentTypeBuilder<Selectable>& r);
