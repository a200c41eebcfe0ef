/*
 * Builds a race and decides its result. Awake settles the stage index, then creates the player's
 * car, the opponents' data and the track; LoadAi later puts the opponents' cars into their
 * holders. Even indices are qualifiers with three racers, odd ones finals with two. Events can
 * swap the player's car after Start has subscribed. Ranking takes finishers in order and
 * broadcasts success or failure, and the opponent it stores in DataManager comes back in the
 * final.
 */
#include "race/GameControl.h"

#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "race/WheelDriveMy.h"
#include "thirdsdk/ThirdSdkAdsController.h"

REGISTER_COMPONENT(GameControl, "GameControl") {
    r.Field("useInteriorLeve", &GameControl::useInteriorLeve)
        .Field("interiorleve", &GameControl::interiorleve)
        .Field("deleteAll", &GameControl::deleteAll)
        .Field("playerCar", &GameControl::playerCar)
        .Field("ai1Car", &GameControl::ai1Car)
        .Field("ai2Car", &GameControl::ai2Car)
        .Field("hunDunTeXiao", &GameControl::hunDunTeXiao)
        .Field("chongCiTeXiao", &GameControl::chongCiTeXiao)
        .Field("chongCiTeXiaoAi1", &GameControl::chongCiTeXiaoAi1)
        .Field("chongCiTeXiaoAi2", &GameControl::chongCiTeXiaoAi2)
        .Field("gameGo", &GameControl::gameGo)
        .Field("ranking", &GameControl::ranking)
        .Field("stopMusic", &GameControl::stopMusic)
        .Field("mainCamera", &GameControl::mainCamera)
        .Field("leve", &GameControl::leve);
}

void GameControl::Awake() {
    // Wiping comes first, because LoadSceneCar may write the level keys again.
    if (deleteAll) PlayerPrefs::DeleteAll();
    LoadSceneCar();
}

void GameControl::Start() {
    EventCenter::AddListener(EventTypeGame::UpadtePlayerCar, this, &GameControl::UpadtePlayerCar);
    EventCenter::AddListener(EventTypeGame::TryPlayerCar, this, &GameControl::TryPlayerCar);
    subscribed_ = true;
    DataManager& dm = DataManager::Instance();
    // DataManager is shared between races, so boosts, shield and danger flags left from the last
    // one are cleared here.
    dm.kaiQiChongFeng = false;
    dm.kaiQiChongFengAi1 = false;
    dm.kaiQiChongFengAi2 = false;
    dm.kaiQiHuDun = false;
    dm.tuiHui = false;
    dm.isDangerous = false;
    dm.isDangerousAi1 = false;
    dm.isDangerousAi2 = false;
    dm.btnMouseDown = false;
    ThirdSdk::ThirdSdkAdsController::Instance().LoadInterstitial();
}

void GameControl::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpadtePlayerCar, this, &GameControl::UpadtePlayerCar);
    EventCenter::RemoveListener(EventTypeGame::TryPlayerCar, this, &GameControl::TryPlayerCar);
    subscribed_ = false;
}

// Picks the stage before anything else, since the opponents, the track path and the later ranking
// rules all depend on `leve`. A missing template or road mesh ends the build with an error in the
// log.
void GameControl::LoadSceneCar() {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();

    if (useInteriorLeve) {
        // A fixed level always enters at its qualifier: 3 gives index 6. The bonus count is set to
        // match, so the check for a due bonus further down cannot divert this race.
        dm.leve = interiorleve * 2;
        dm.jiangLiLevel = dm.jiangLiTiaoJian > 0 ? interiorleve / dm.jiangLiTiaoJian : 0;
        PlayerPrefs::SetInt(keys.levelInfoKey, dm.leve);
        PlayerPrefs::SetInt(keys.jiangLiLevel, dm.jiangLiLevel);
    }
    leve = dm.leve;

    // An odd index is a final only when a won qualifier or a paid revival let us in.
    if (leve % 2 == 1 && !dm.jueSai) {
        // Without that permission index 5 becomes 4, and the lower index is saved as well.
        dm.leve--;
        PlayerPrefs::SetInt(keys.levelInfoKey, dm.leve);
        leve = dm.leve;
    } else {
        // The permission is used up by one load; entering the final again needs it to be set anew.
        dm.jueSai = false;
    }

    if (leve % 2 == 0) {
        // Must come before the car is chosen, because TryPlayerCar sets the flag again when a
        // failed trial is repeated.
        dm.isShiYong = false;
        const int big = leve / 2;
        // Counts the bonus levels earned so far. With one every 3 levels, index 12 is level 6 and
        // makes 2 due; if only 1 is recorded, the bonus scene is loaded and no car or opponent is
        // created here.
        const int due = dm.jiangLiTiaoJian > 0 ? big / dm.jiangLiTiaoJian : 0;
        if (due > dm.jiangLiLevel) {
            dm.jiangLiGuan = true;
            SceneManager::LoadScene(1);
        } else {
            dm.jiangLiGuan = false;
            if (dm.failedTryCar) TryPlayerCar(dm.tryCarID);
            else UpadtePlayerCar(std::nullopt);
            playerMessages[1] = NewOpponent(1);
            playerMessages[2] = NewOpponent(2);
        }
    } else {
        // The trial flag is not cleared for a final, so a car tried in the qualifier is driven
        // here too.
        if (dm.isShiYong) TryPlayerCar(dm.tryCarID);
        else UpadtePlayerCar(std::nullopt);
        // Meets the opponent that Ranking stored when the qualifier was won, or a newly drawn one
        // if none is stored.
        playerMessages[1] = dm.jinJiAI ? dm.jinJiAI : NewOpponent(1);
    }

    const std::string trackPath = "LevelDesign/Track" + std::to_string(leve);
    const Prefab* trackTemplate = Resources::Load<Prefab>(trackPath);
    if (!trackTemplate) {
        Debug::LogError("The race cannot be built: no track template \"" + trackPath + "\"");
        return;
    }
    GameObject* track = Object::Instantiate(trackTemplate);
    if (!track) return;
    // A road piece whose mesh did not load (missing, damaged, not finite) would leave a
    // hole the cars fall through: the race is refused instead.
    if (Transform* road = track->transform()->Find("Road")) {
        for (int i = 0; i < road->childCount(); ++i) {
            auto* filter = road->GetChild(i)->gameObject()->GetComponent<MeshFilter>();
            // Children without a mesh filter are accepted; only a filter with no mesh refuses the
            // track.
            if (filter && !filter->sharedMesh()) {
                Debug::LogError("The race cannot be built: road piece " + road->GetChild(i)->gameObject()->name +
                                " of \"" + trackPath + "\" has no valid mesh");
                Object::Destroy(track);
                return;
            }
        }
    }
    track->name = "Track";

    // Only a direct child of the track counts as the fog marker.
    if (Transform* fog = track->transform()->Find("FogColor"); fog && fog->parent() == track->transform()) {
        if (fog->childCount() > 0) {
            Color color = Color::black();  // what an unreadable name gives
            // The colour is written as the name of the marker's first child, without the leading
            // hash: a child named "80A0C0" is read as "#80A0C0".
            ColorUtility::TryParseHtmlString("#" + fog->GetChild(0)->gameObject()->name, color);
            RenderSettings::SetFogColor(color);
            if (GameObject* cam = GameObject::Find("Main Camera")) {
                mainCamera = cam->GetComponent<Camera>();
                // The background takes the fog's colour, so distant geometry fades into it without
                // a visible edge.
                if (mainCamera) mainCamera->backgroundColor = color;
            }
        }
    }
}

// Draws a name and a car independently, so two opponents may share either. The type, 1 or 2 here,
// tells the racers apart in Ranking, where 3 means the player. Returns null when a table is empty,
// and LoadAi then skips that opponent.
std::shared_ptr<PlayerMessage> GameControl::NewOpponent(int type) {
    DataManager& dm = DataManager::Instance();
    if (dm.carName.empty() || dm.carData.empty()) {
        Debug::LogError("The race cannot be built: the nickname list or the car table is empty");
        return nullptr;
    }
    const int nameIndex = Random::Range(0, static_cast<int>(dm.carName.size()));
    // The row drawn from the car table also serves as the number of the car template.
    const int carId = Random::Range(0, static_cast<int>(dm.carData.size()));
    return std::make_shared<PlayerMessage>(dm.carName[nameIndex], type, CarMessage(carId));
}

// Reads the slots LoadSceneCar filled, so it has to run after it. The third racer's car is created
// only in a qualifier.
void GameControl::LoadAi() {
    if (playerMessages[1]) LoadTheCar(ai1Car, playerMessages[1]->carMessage);
    if (leve % 2 == 0 && playerMessages[2]) LoadTheCar(ai2Car, playerMessages[2]->carMessage);
}

// Places a car model at its holder's origin. A missing holder or template is logged and gives
// null, which callers must expect.
GameObject* GameControl::InstantiateCar(GameObject* parent, const CarMessage& carMessage) {
    if (!parent) {
        Debug::LogError("LoadTheCar: the car holder is missing");
        return nullptr;
    }
    const std::string path = "Car/Car" + std::to_string(carMessage.carFBXID);
    const Prefab* carTemplate = Resources::Load<Prefab>(path);
    if (!carTemplate) {
        Debug::LogError("LoadTheCar: no car template \"" + path + "\"");
        return nullptr;
    }
    GameObject* car = Object::Instantiate(carTemplate, parent->transform());
    if (car) car->transform()->SetLocalPosition(Vector3::zero());
    return car;
}

// Replaces the body shell's material with the one named after the selected colour. If the shell, a
// valid colour index or the material is lacking, the template's own material stays.
void GameControl::PaintSelectedColour(GameObject* car) {
    if (!car) return;
    DataManager& dm = DataManager::Instance();
    const std::vector<std::string> colors = dm.SelectedCarColorName();
    Transform* shell = DataManager::FindDeepChild(car, "cheshen");
    MeshRenderer* renderer = shell ? shell->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (renderer && dm.selectedCarColor >= 0 && dm.selectedCarColor < static_cast<int>(colors.size())) {
        if (auto* material = Resources::Load<Material>("CarMaterial/" + colors[dm.selectedCarColor]))
            renderer->material = material;
    }
}

// Besides creating the model, connects it to the driving body, which is the holder's parent.
GameObject* GameControl::LoadTheCar(GameObject* parent, const CarMessage& carMessage) {
    GameObject* car = InstantiateCar(parent, carMessage);
    if (!car) return nullptr;
    if (Transform* body = parent->transform()->parent()) {
        if (auto* drive = body->gameObject()->GetComponent<WheelDriveMy>()) {
            Transform* trail = DataManager::FindDeepChild(parent, "carweiqi");
            // Assigned even when nothing is found, so the body does not keep the particle system
            // of an earlier model.
            drive->weiQi = trail ? trail->gameObject()->GetComponent<ParticleSystem>() : nullptr;
        }
    }
    return car;
}

WheelDriveMy* GameControl::PlayerBody() const {
    if (!playerCar) return nullptr;
    Transform* body = playerCar->transform()->parent();
    return body ? body->gameObject()->GetComponent<WheelDriveMy>() : nullptr;
}

GameObject* GameControl::PlayerModel() const {
    if (!playerCar) return nullptr;
    Transform* holder = playerCar->transform();
    // The model sits at a fixed child index; a holder with too few children has no model yet.
    return holder->childCount() > kPlayerModelChild ? holder->GetChild(kPlayerModelChild)->gameObject() : nullptr;
}

// Replaces the player's model and racer record together, so the record names the car being driven.
// Returns false only when the holder is missing; after true, `car` may still be null if the
// template did not load.
bool GameControl::SwapPlayerCar(const char* caller, int carId, GameObject*& car) {
    car = nullptr;
    if (!playerCar) {
        Debug::LogError(std::string(caller) + ": the player's car holder is missing");
        return false;
    }
    if (GameObject* old = PlayerModel()) Object::Destroy(old);
    playerMessages[0] = std::make_shared<PlayerMessage>(DataManager::Instance().palyerName, 3, CarMessage(carId));
    car = LoadTheCar(playerCar, playerMessages[0]->carMessage);
    return true;
}

// The figures belong to the driving body and not to the model, so every swap has to hand them over
// again. UpdateSpeed comes last because the three fields must be in place first.
void GameControl::HandPlayerSpeeds(float maxSpeed, float accelerated, float deceleration) {
    if (WheelDriveMy* body = PlayerBody()) {
        body->MaxSpeed = maxSpeed;
        body->accelerated = accelerated;
        body->deceleration = deceleration;
        body->UpdateSpeed();
    }
}

// Puts the player in the selected car, painted in the selected colour. The payload is ignored, so
// direct calls may pass an empty one.
void GameControl::UpadtePlayerCar(EventPayload) {
    DataManager& dm = DataManager::Instance();
    GameObject* car = nullptr;
    if (!SwapPlayerCar("UpadtePlayerCar", dm.selectedCarID, car)) return;
    PaintSelectedColour(car);
    HandPlayerSpeeds(dm.SelectedCarSpeed(0), dm.SelectedCarAddSpeed(0), dm.SelectedCarSubSpeed());
}

// Puts the player in a trial car; the payload is its id, 0 when absent. The model keeps its
// template's material, as no colour is applied. Clearing `failedTryCar` makes the repeat of a
// failed trial happen once.
void GameControl::TryPlayerCar(EventPayload data) {
    DataManager& dm = DataManager::Instance();
    dm.isShiYong = true;
    dm.failedTryCar = false;
    const int id = data.value_or(0);
    GameObject* car = nullptr;
    if (!SwapPlayerCar("TryPlayerCar", id, car)) return;
    HandPlayerSpeeds(dm.TryCarSpeed(id), dm.TryCarAddSpeed(id), dm.TryCarSubSpeed(id));
}

void GameControl::Ranking(const std::shared_ptr<PlayerMessage>& playerMessage) {
    // Each deciding branch clears `gameGo`, so later finishers are ignored and the result is
    // broadcast once.
    if (!gameGo || !playerMessage) return;
    // Counting from 0, the first finisher gets place 1, which is also its slot in the table.
    ++ranking;
    if (ranking < static_cast<int>(rankingMassage.size())) rankingMassage[ranking] = playerMessage;
    const bool player = playerMessage->type == 3;

    // The first car home decides a final; the other racer takes slot 2 without having to finish.
    if (leve % 2 == 1) {
        gameGo = false;
        if (player) {
            rankingMassage[2] = playerMessages[1];
            EventCenter::Broadcast(EventTypeGame::ShowPanelSucceed);
        } else {
            rankingMassage[2] = playerMessages[0];
            EventCenter::Broadcast(EventTypeGame::ShowPanelFailed);
        }
        return;
    }

    // Qualifier: the two best of three go on.
    if (player && ranking == 1) {
        // The opponents are still driving, so they are placed in fixed order and the first of them
        // goes on to the final.
        gameGo = false;
        rankingMassage[2] = playerMessages[1];
        rankingMassage[3] = playerMessages[2];
        DataManager::Instance().jinJiAI = rankingMassage[2];
        EventCenter::Broadcast(EventTypeGame::ShowPanelSucceed);
    } else if (player && ranking == 2) {
        gameGo = false;
        // The opponent that did not finish first is third. If type 2 won, slot 3 gets the first
        // opponent and the winner goes on to the final.
        const bool firstIsWinner = playerMessages[1] && rankingMassage[1] && playerMessages[1]->type == rankingMassage[1]->type;
        rankingMassage[3] = firstIsWinner ? playerMessages[2] : playerMessages[1];
        DataManager::Instance().jinJiAI = rankingMassage[1];
        EventCenter::Broadcast(EventTypeGame::ShowPanelSucceed);
    } else if (!player && ranking == 2) {
        // Both opponents are home, so the player is third without finishing. A lone opponent in
        // first place matches no branch, and the race goes on.
        gameGo = false;
        rankingMassage[3] = playerMessages[0];
        EventCenter::Broadcast(EventTypeGame::ShowPanelFailed);
    }
}
