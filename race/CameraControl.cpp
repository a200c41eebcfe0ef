/*
 * Keeps one of the track's cameras active at a time, chosen by the number carried in the
 * SwitchCamera event. The listener lives from Start to OnDestroy.
 */
#include "race/CameraControl.h"

#include "core/EventCenter.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(CameraControl, "CameraControl") { r.Field("cMvcam", &CameraControl::cMvcam); }

void CameraControl::Start() {
    EventCenter::AddListener(EventTypeGame::SwitchCamera, this, &CameraControl::SwitchTo);
    subscribed_ = true;
}

void CameraControl::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::SwitchCamera, this, &CameraControl::SwitchTo);
    subscribed_ = false;
}

void CameraControl::SwitchTo(EventPayload data) {
    // An event without a number selects camera 0.
    const int id = data.value_or(0);
    // The chosen camera goes on before the others go off, so a valid switch never leaves all of
    // them inactive. A number outside the list switches every camera off.
    if (id >= 0 && id < static_cast<int>(cMvcam.size()) && cMvcam[id]) cMvcam[id]->SetActive(true);
    for (int i = 0; i < static_cast<int>(cMvcam.size()); ++i)
        if (i != id && cMvcam[i]) cMvcam[i]->SetActive(false);
    if (GameObject* rig = GameObject::Find("rotateFollowTargrt"); rig && rig->transform()->childCount() > 0)
        rig->transform()->GetChild(0)->gameObject()->SetActive(false);
}
