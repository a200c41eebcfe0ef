#include "ui/race/PanelTiShi.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(PanelTiShi, "PanelTiShi") {}

void PanelTiShi::Show(int index) {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    if (index < 0 || index >= t->childCount()) {
        Debug::LogError("PanelTiShi: no tip " + std::to_string(index));
        return;
    }
    t->GetChild(index)->gameObject()->SetActive(true);
}

void PanelTiShi::Hide() { gameObject()->SetActive(false); }

// A second Show while visible switches the tip but keeps the first second running.
void PanelTiShi::OnEnable() { Invoke(&PanelTiShi::Hide, 1.0f); }

// Hidden early (a scene's own code, or its parent), the next showing gets its full second.
void PanelTiShi::OnDisable() { CancelInvoke(&PanelTiShi::Hide); }
