#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class Button;

// The one-time rating dialog: five stars and a submit button. A low grade goes on to the
// next race; a high one goes home and opens the game's store page. Showing it stores the
// key "appraise", so it is never offered again whatever the answer.
class PanelAppraise : public Behaviour {
public:
    Ref<Button> submt;            // starts not interactable; a star makes it usable
    Ref<GameObject> starParent;   // the stars are its children, in order
    int grade = 0;                // index of the chosen star, 0-based

    void OnClickStar(int sort);
    void OnClickBtnSUBMIT();
    void OnClickBtnNo();

    void OnEnable() override;

    static constexpr int kFirstHighGrade = 3;  // fourth star and up open the store
};
