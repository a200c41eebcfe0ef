/*
 * Runs the rating dialog, where every way out reloads scene 0 and panelState tells the two
 * outcomes apart. OnClickStar keeps the grade and unlocks the submit button; submitting then
 * branches on that grade, while declining takes the same state as a low grade.
 */
#include "ui/menu/PanelAppraise.h"

#include <string>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiMethodRegistry.h"
#include "ui/menu/StorePage.h"

REGISTER_COMPONENT(PanelAppraise, "PanelAppraise") {
    r.Field("submt", &PanelAppraise::submt).Field("starParent", &PanelAppraise::starParent).Field("grade", &PanelAppraise::grade);
}
REGISTER_UI_METHOD(PanelAppraise, OnClickStar)
REGISTER_UI_METHOD(PanelAppraise, OnClickBtnSUBMIT)
REGISTER_UI_METHOD(PanelAppraise, OnClickBtnNo)

namespace {
const Color kChosen = Color::FromBytes(0xFF, 0xDE, 0x00);  // #FFDE00
const Color kOpen = Color::FromBytes(0xE5, 0xE5, 0xE5);    // #E5E5E5
}  // namespace

void PanelAppraise::OnEnable() { PlayerPrefs::SetInt(StaticConfig::Instance().appraise, 0); }

void PanelAppraise::OnClickStar(int sort) {
    grade = sort;
    if (starParent) {
        Transform* stars = starParent->transform();
        for (int i = 0; i < stars->childCount(); ++i) {
            // Stars up to and including the tapped one light up: sort 2 colours children 0, 1 and
            // 2, and the rest go back to grey.
            if (auto* star = stars->GetChild(i)->gameObject()->GetComponent<Graphic>()) star->color = i <= sort ? kChosen : kOpen;
        }
    }
    if (submt) submt->interactable = true;
}

void PanelAppraise::OnClickBtnSUBMIT() {
    DataManager& dm = DataManager::Instance();
    Debug::Log("PanelAppraise: " + std::to_string(grade + 1) + " stars");
    // The grade is 0-based, so 0 to 2, one to three stars, take this branch.
    if (grade < kFirstHighGrade) {
        gameObject()->SetActive(false);
        dm.panelState = 1;
        SceneManager::LoadScene(0);
        return;
    }
    // Set ahead of LoadScene, as in the other exits.
    dm.panelState = 0;
    SceneManager::LoadScene(0);
    StorePage::Open();
}

void PanelAppraise::OnClickBtnNo() {
    Debug::Log("PanelAppraise: not now");
    gameObject()->SetActive(false);
    DataManager::Instance().panelState = 1;
    SceneManager::LoadScene(0);
}
