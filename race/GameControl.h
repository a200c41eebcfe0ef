#pragma once
#include <array>
#include <memory>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "race/PlayerMessage.h"

class Camera;
class GameObject;

// The race scene's controller, on the object "Control": picks the race from the level
// sequence, builds the racers, the player's car and the track, and decides the outcome
// as the racers cross the finish.
class GameControl : public Behaviour {
public:
    bool useInteriorLeve = false;  // test switch: play the qualifier of `interiorleve`
    int interiorleve = 0;          // zero-based big level
    bool deleteAll = false;        // wipe the preference store when the scene is created
    Ref<GameObject> playerCar;     // model holder: two fixed children, then the model
    Ref<GameObject> ai1Car;        // the opponents' holders take the model as last child
    Ref<GameObject> ai2Car;
    Ref<GameObject> hunDunTeXiao;
    Ref<GameObject> chongCiTeXiao;
    Ref<GameObject> chongCiTeXiaoAi1;
    Ref<GameObject> chongCiTeXiaoAi2;
    bool gameGo = false;           // the race is running
    int ranking = 0;               // racers across the finish so far
    // Slots 1 to 3 are places 1 to 3; slot 0 stays empty.
    std::array<std::shared_ptr<PlayerMessage>, 4> rankingMassage;
    // 0 the player, 1 the first opponent, 2 the second opponent (qualifier only).
    std::array<std::shared_ptr<PlayerMessage>, 3> playerMessages;
    bool stopMusic = true;         // braking or standing; shared with the player's motion
    Ref<Camera> mainCamera;        // set only when the track has a fog colour
    int leve = 0;                  // race index of this race

    void LoadSceneCar();
    void LoadAi();
    GameObject* LoadTheCar(GameObject* parent, const CarMessage& carMessage);
    // The model "Car/Car" + id under `parent` at local zero, nothing handed over; null, logged.
    static GameObject* InstantiateCar(GameObject* parent, const CarMessage& carMessage);
    // Gives the model's shell the material of the selected car's selected colour.
    static void PaintSelectedColour(GameObject* car);
    void UpadtePlayerCar(EventPayload data);
    void TryPlayerCar(EventPayload data);
    void Ranking(const std::shared_ptr<PlayerMessage>& playerMessage);
    // The player's car model under `playerCar` (after its two fixed children); null when
    // none is loaded.
    GameObject* PlayerModel() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PlayerMessage> NewOpponent(int type);
    // The player's car body: the parent of `playerCar`.
    class WheelDriveMy* PlayerBody() const;
    static constexpr int kPlayerModelChild = 2;
    // Replaces the player's model by car `carId` (and the player's record with it); false,
    // with one line naming `caller`, when there is no holder. `car` is the new model or null.
    bool SwapPlayerCar(const char* caller, int carId, GameObject*& car);
    // One hand-off of the player's speed values to the body, which passes them on.
    void HandPlayerSpeeds(float maxSpeed, float accelerated, float deceleration);
    bool subscribed_ = false;
};
