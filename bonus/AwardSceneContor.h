#pragma once
#include "race/GameControl.h"

class Camera;
class GameObject;

// The bonus scene's controller, on "Control": loads three copies of the player's car and
// the bonus track of `DataManager.jiangLiLevel`. There are no opponents and no ranking;
// each copy ends on its own and the panel manager counts the ends.
class AwardSceneContor : public GameControl {
public:
    Ref<GameObject> playerCar1;  // holder of the second copy; its parent is the car body
    Ref<GameObject> playerCar2;  // holder of the third copy
    Ref<Camera> mainCameraAw;
    int leveAw = 0;              // bonus index of this level
    int awardGold = 0;           // gold pickups of the three copies together

    void LoadSceneCar();
    void UpadtePlayerCar(EventPayload data);
    // Replaces the model in one holder (its only child) and sets that copy's speeds.
    void LoadPlayerCar(GameObject* holder);
    // The model "Car/Car" + id under `parent` at local zero; no trail is handed over.
    GameObject* LoadTheCar(GameObject* parent, const CarMessage& carMessage);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetSceneColour(GameObject* track);
    bool subscribedAw_ = false;
};
