#pragma once
#include <string>

// The car of one racer.
class CarMessage {
public:
    CarMessage() = default;
    explicit CarMessage(int carFBXID) : carFBXID(carFBXID) {}

    std::string name;
    // Car id: the template "Car/Car" + id and, for the player, the row of the car table.
    int carFBXID = 0;
    int zhuangShi = 0;
    std::string wanjia;
};
