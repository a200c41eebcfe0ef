/*
 * Reacts to a colour toggle being switched on: an unlocked colour becomes the chosen car's colour
 * in memory and in the saved preferences, and UpdateColor is then broadcast. A locked one is
 * undone by switching the group's toggle for the stored colour back on without notifying
 * listeners.
 */
#include "ui/menu/TogColor.h"

#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

REGISTER_COMPONENT(TogColor, "TogColor") { r.Field("toggle", &TogColor::toggle).Field("id", &TogColor::id); }

void TogColor::Start() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (toggle) toggle->onValueChanged.AddListener(this, &TogColor::OnToggleIsOn);
}

void TogColor::OnToggleIsOn(bool isOn) {
    if (!isOn) return;
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    const int car = dm.selectedCarID;
    // The saved value is the highest unlocked id: with 1 stored, ids 0 and 1 pass and 2 is
    // refused; with nothing stored only 0 passes.
    const int unlocked = PlayerPrefs::GetInt(StaticConfig::Key(keys.unlockCarColor, car), 0);
    // The lock mark keeps fingers off; a keyboard, a pad or a bot must not get past it.
    if (id > unlocked) {
        Debug::Log("Colour " + std::to_string(id) + " of car " + std::to_string(car) + " is locked; colour " +
                   std::to_string(dm.selectedCarColor) + " stays");
        bool restored = false;
        if (ToggleGroup* group = toggle->group())
            for (const Ref<Toggle>& other : group->toggles())
                if (Toggle* o = other.get())
                    if (TogColor* c = o->GetComponent<TogColor>(); c && c != this && c->id == dm.selectedCarColor) {
                        o->SetIsOnWithoutNotify(true);
                        restored = true;
                    }
        // Covers a group without a matching swatch, and a group that left this one on after the
        // other was restored.
        if (!restored || toggle->isOn()) toggle->SetIsOnWithoutNotify(false);
        return;
    }
    // Memory and preferences are both set before the broadcast, so a listener that reads either
    // finds the new colour.
    dm.selectedCarColor = id;
    PlayerPrefs::SetInt(StaticConfig::Key(keys.selectedCarColor, car), id);
    EventCenter::Broadcast(EventTypeGame::UpdateColor);
}
