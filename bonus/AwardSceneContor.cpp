/*
 * Sets up the bonus level and keeps its three cars on the player's selected car. Awake() fills the
 * holders with models before it builds the track, so a missing track template still leaves the
 * cars loaded. From Start() until the object is destroyed, an UpadtePlayerCar event runs the same
 * car loading again. Speeds go to the body above each holder, which passes them to its follower
 * once it knows its line.
 */
#include "bonus/AwardSceneContor.h"

#include <string>

#include "bonus/WheelDriveMyAward.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneLighting.h"

REGISTER_COMPONENT(AwardSceneContor, "AwardSceneContor") {
    r.Inherit<GameControl>()
        .Field("playerCar1", &AwardSceneContor::playerCar1)
        .Field("playerCar2", &AwardSceneContor::playerCar2)
        .Field("mainCameraAw", &AwardSceneContor::mainCameraAw)
        .Field("leveAw", &AwardSceneContor::leveAw)
        .Field("awardGold", &AwardSceneContor::awardGold);
}

void AwardSceneContor::Awake() {
    // The panels of this scene always open on the bonus intro, however the scene was reached.
    DataManager::Instance().jiangLiGuan = true;
    LoadSceneCar();
}

void AwardSceneContor::Start() {
    EventCenter::AddListener(EventTypeGame::UpadtePlayerCar, this, &AwardSceneContor::UpadtePlayerCar);
    subscribedAw_ = true;
    // A press left over from before this scene would count as held in
    // MotorControllerMyAward::Held() and drive the cars without a touch.
    DataManager::Instance().btnMouseDown = false;
}

void AwardSceneContor::OnDestroy() {
    // The object can go before Start() has run; then nothing was added to the bus.
    if (!subscribedAw_) return;
    EventCenter::RemoveListener(EventTypeGame::UpadtePlayerCar, this, &AwardSceneContor::UpadtePlayerCar);
    subscribedAw_ = false;
}

void AwardSceneContor::LoadSceneCar() {
    UpadtePlayerCar(std::nullopt);
    leveAw = DataManager::Instance().jiangLiLevel;
    const std::string path = "JiangLiLevel/JiangLi" + std::to_string(leveAw);
    const Prefab* trackTemplate = Resources::Load<Prefab>(path);
    if (!trackTemplate) {
        Debug::LogError("The bonus level cannot be built: no track template \"" + path + "\"");
        return;
    }
    GameObject* track = Object::Instantiate(trackTemplate);
    if (!track) return;
    // Each car body looks the track up by this exact name in its Start(); under another name all
    // three would find no line.
    track->name = "Track";
    SetSceneColour(track);
}

// The track carries its colour as a name: the first child's first child is read as hex digits
// without the "#", so one called "FF8000" gives orange. A missing child or a name that does not
// parse takes the fallback and is logged.
void AwardSceneContor::SetSceneColour(GameObject* track) {
    Transform* first = track->transform()->childCount() > 0 ? track->transform()->GetChild(0) : nullptr;
    Transform* named = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    Color color;
    if (!named || !ColorUtility::TryParseHtmlString("#" + named->gameObject()->name, color)) {
        // The track's own lighting carries its theme's colour; the scene default otherwise.
        auto* lighting = track->GetComponentInChildren<SceneLighting>(true);
        color = lighting ? lighting->fogColor : RenderSettings::fogColor();
        Debug::LogError("Bonus track " + std::to_string(leveAw) +
                        " has no colour child under its first child; using its theme's colour");
    }
    // Fog and camera background get the same colour, so the distant track fades into the backdrop
    // without a visible edge.
    RenderSettings::SetFogColor(color);
    if (GameObject* cam = GameObject::Find("Main Camera")) {
        mainCameraAw = cam->GetComponent<Camera>();
        mainCamera = mainCameraAw;
        if (mainCameraAw) mainCameraAw->backgroundColor = color;
    }
}

void AwardSceneContor::UpadtePlayerCar(EventPayload) {
    for (const Ref<GameObject>* holder : {&playerCar, &playerCar1, &playerCar2}) {
        if (!*holder) {
            Debug::LogError("UpadtePlayerCar: a bonus car holder is missing on \"Control\"");
            continue;
        }
        LoadPlayerCar(holder->get());
    }
}

void AwardSceneContor::LoadPlayerCar(GameObject* holder) {
    DataManager& dm = DataManager::Instance();
    if (holder->transform()->childCount() > 0) Object::Destroy(holder->transform()->GetChild(0)->gameObject());
    playerMessages[0] = std::make_shared<PlayerMessage>(dm.palyerName, 3, CarMessage(dm.selectedCarID));

    PaintSelectedColour(LoadTheCar(holder, playerMessages[0]->carMessage));
    Transform* bodyT = holder->transform()->parent();
    auto* body = bodyT ? bodyT->gameObject()->GetComponent<WheelDriveMyAward>() : nullptr;
    if (!body) return;
    body->MaxSpeed = dm.SelectedCarSpeed(0);
    body->accelerated = dm.SelectedCarAddSpeed(0);
    body->deceleration = dm.SelectedCarSubSpeed();
    // During Awake() the track is not built yet, so the body's Start() calls this again after
    // looking up its line; on later events the new values reach the follower at once.
    body->UpdateSpeed();
}

GameObject* AwardSceneContor::LoadTheCar(GameObject* parent, const CarMessage& carMessage) {
    return InstantiateCar(parent, carMessage);
}
