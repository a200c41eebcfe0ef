#pragma once
#include <cstdint>

// The game's bus events. Values are part of the contract (never reorder): the four
// marked "int" carry a 32-bit payload, every other event carries none.
enum class EventTypeGame : int32_t {
    Ai1Stop = 0,
    Ai1Play = 1,          // int: 0 obstacle says go, -1 the car left the obstacle zone
    Ai2Stop = 2,
    Ai2Play = 3,          // int: as Ai1Play
    Ai1Die = 4,
    Ai2Die = 5,
    UpadtePlayerCar = 6,
    TryPlayerCar = 7,     // int: id of the car to try
    QiDong = 8,
    ShaChe = 9,
    SiWang = 10,
    SwitchCamera = 11,    // int: index of the track camera to activate
    ShowPanelFailed = 12,
    ShowPanelSucceed = 13,
    ShowPanelAwardEnd = 14,
    ShowJiNengTiShi = 15,
    UpdateText = 16,
    UpdateGoldText = 17,
    UpdateUnlockCar = 18,
    UpadteUpSli = 19,
    UpdateColor = 20,
    UpdateGarageSelectedCar = 21,
    UpdateMusic = 22,
    UpdateProp = 23,
};

inline constexpr int kEventTypeGameCount = 24;
