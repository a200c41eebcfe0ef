#pragma once
#include <string>

#include "core/EventTypeGame.h"
#include "platform/core/Ref.h"

class DataManager;
class GameControl;
class GameObject;
struct AIData;

// One racer's own fields, wherever the game keeps them: 0 the player (body "PlayerCar"),
// 1 and 2 the opponents ("Ai1", "Ai2"). The fields keep their names (isDangerousAi1,
// chongCiTeXiaoAi2...); the slot only picks the racer's own, so code that treats every
// racer alike is written once. It holds no pointers: services may be rebuilt under it.
struct RacerSlot {
    int index = -1;  // -1: no racer

    // The racer whose body is named `bodyName`; an empty slot for any other name.
    static RacerSlot Of(const std::string& bodyName);

    bool isPlayer() const { return index == 0; }
    bool isOpponent() const { return index == 1 || index == 2; }
    explicit operator bool() const { return index >= 0; }

    // isDangerous, isDangerousAi1, isDangerousAi2
    bool& isDangerous(DataManager& dm) const;
    // kaiQiChongFeng, kaiQiChongFengAi1, kaiQiChongFengAi2
    bool& kaiQiChongFeng(DataManager& dm) const;
    // chongCiTeXiao, chongCiTeXiaoAi1, chongCiTeXiaoAi2
    Ref<GameObject>& chongCiTeXiao(GameControl& control) const;
    // playerCar, ai1Car, ai2Car: the holder the racer's model goes under
    Ref<GameObject>& carHolder(GameControl& control) const;

    // Opponents only: the events of this opponent and its range of misjudged passes.
    EventTypeGame playEvent() const { return index == 1 ? EventTypeGame::Ai1Play : EventTypeGame::Ai2Play; }
    EventTypeGame dieEvent() const { return index == 1 ? EventTypeGame::Ai1Die : EventTypeGame::Ai2Die; }
    int misjudgedMin(const AIData& row) const;
    int misjudgedMax(const AIData& row) const;
};
