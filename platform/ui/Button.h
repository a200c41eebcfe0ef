#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// A push button. onClick fires on a press and release over it (no drag in between);
// onPointerDown and onPointerUp fire on the press and the release themselves, for
// press-and-hold controls (the drive button). A button that is not interactable does
// nothing, but still keeps touches from what lies below it.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool downSent_ = false;
};
