#include "ui/menu/ShowroomCar.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

void ShowroomCar::Clear(Transform* holder) {
    if (!holder) return;
    // Destroying takes effect at the end of the frame; detach first so a model placed in
    // the same frame is the holder's only child.
    std::vector<Transform*> old = holder->children();
    for (Transform* t : old) {
        t->SetParent(nullptr);
        t->gameObject()->SetActive(false);
        Object::Destroy(t->gameObject());
    }
}

GameObject* ShowroomCar::Replace(Transform* holder, int carId, int layer) {
    if (!holder) return nullptr;
    Clear(holder);
    const Prefab* model = Resources::Load<Prefab>("Car/Car" + std::to_string(carId));
    if (!model) return nullptr;
    GameObject* go = Object::Instantiate(model, holder);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->SetLayerRecursively(layer);
    return go;
}
