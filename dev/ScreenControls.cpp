/*
 * Looks controls up by path and reports whether they are active and can be pressed; a path that
 * finds nothing gives false.
 */
#include "dev/ScreenControls.h"

#include "dev/PointerDriver.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

bool ScreenControls::Shown(const std::string& path) {
    GameObject* go = PointerDriver::Find(path);
    return go && go->activeInHierarchy();
}

bool ScreenControls::Usable(const std::string& path) {
    GameObject* go = PointerDriver::Find(path);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    return go && go->activeInHierarchy() && button && button->interactable;
}
