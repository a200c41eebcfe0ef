/*
 * Shows one of two child models by language: Start registers for UpdateText and applies once
 * itself, each later event applies again, and OnDestroy takes the registration back.
 */
#include "localization/ModelText.h"

#include "core/EventCenter.h"
#include "localization/I18N.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using Script::Localization::ModelText;

REGISTER_COMPONENT(ModelText, "ModelText") {}

namespace Script::Localization {

void ModelText::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateText, this, &ModelText::UpdateText);
    Apply();
}

void ModelText::OnDestroy() { EventCenter::RemoveListener(EventTypeGame::UpdateText, this, &ModelText::UpdateText); }

void ModelText::UpdateText(EventPayload) { Apply(); }

void ModelText::Apply() {
    Transform* chinese = transform()->Find("挤压");
    Transform* other = transform()->Find("挤压_1");
    // Both children must exist before either is touched, so an incomplete title is left as it is.
    if (!chinese || !other) {
        Debug::LogError("ModelText on " + transform()->HierarchyPath() + ": needs the children \"挤压\" and \"挤压_1\"");
        return;
    }
    bool isChinese = I18N::GetUserLanguage() == "ChineseSimplified";
    // Opposite flags from one test keep exactly one child switched on.
    chinese->gameObject()->SetActive(isChinese);
    other->gameObject()->SetActive(!isChinese);
}

}  // namespace Script::Localization
