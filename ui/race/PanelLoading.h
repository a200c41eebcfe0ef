#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameControl;
class Image;
class Text;

// The matching screen before a race: the racers' names and cars, and whether it is a
// qualifier or a final; before the bonus level, the bonus intro instead.
class PanelLoading : public Behaviour {
public:
    Ref<GameObject> piPei;
    Ref<GameObject> jiangLI;
    Ref<GameObject> txtJinJi;
    Ref<GameObject> txtTaoTai;
    Ref<GameObject> imgCarAi2;
    Ref<Text> txtName0, txtName1, txtName2;
    Ref<Image> imgCar0, imgCar1, imgCar2;
    Ref<GameControl> gameControl;
    int leve = 0;

    void OnEnable() override;

private:
    void ShowRacer(int slot, Text* name, Image* car);
};
