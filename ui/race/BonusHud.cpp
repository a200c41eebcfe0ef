#include "ui/race/BonusHud.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(BonusHud, "BonusHud") { r.Field("hidden", &BonusHud::hidden); }

// Runs after PanelGame's own showing, which sets the progress bars for a race.
void BonusHud::OnEnable() {
    for (const Ref<GameObject>& go : hidden)
        if (GameObject* g = go.get()) g->SetActive(false);
}
