/*
 * Maps a car body's name to a racer and picks that racer's fields out of DataManager and
 * GameControl.
 */
#include "race/RacerSlot.h"

#include "data/AIData.h"
#include "data/DataManager.h"
#include "race/GameControl.h"

RacerSlot RacerSlot::Of(const std::string& bodyName) {
    if (bodyName == "PlayerCar") return {0};
    if (bodyName == "Ai1") return {1};
    if (bodyName == "Ai2") return {2};
    return {};
}

// Any index but 1 or 2, the empty slot's -1 included, yields the player's field, so test the slot
// before calling.
bool& RacerSlot::isDangerous(DataManager& dm) const {
    return index == 1 ? dm.isDangerousAi1 : index == 2 ? dm.isDangerousAi2 : dm.isDangerous;
}

bool& RacerSlot::kaiQiChongFeng(DataManager& dm) const {
    return index == 1 ? dm.kaiQiChongFengAi1 : index == 2 ? dm.kaiQiChongFengAi2 : dm.kaiQiChongFeng;
}

Ref<GameObject>& RacerSlot::chongCiTeXiao(GameControl& control) const {
    return index == 1 ? control.chongCiTeXiaoAi1 : index == 2 ? control.chongCiTeXiaoAi2 : control.chongCiTeXiao;
}

Ref<GameObject>& RacerSlot::carHolder(GameControl& control) const {
    return index == 1 ? control.ai1Car : index == 2 ? control.ai2Car : control.playerCar;
}

// Meaningful for opponents only: every index except 1 reads the second opponent's range.
int RacerSlot::misjudgedMin(const AIData& row) const { return index == 1 ? row.ai1MIN : row.ai2MIN; }
int RacerSlot::misjudgedMax(const AIData& row) const { return index == 1 ? row.ai1MAX : row.ai2MAX; }
