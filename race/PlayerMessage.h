#pragma once
#include <string>

#include "race/CarMessage.h"

// One racer. Shared by reference (std::shared_ptr) between the race controller, the car
// bodies, the result panels and DataManager::jinJiAI; nobody copies it.
class PlayerMessage {
public:
    PlayerMessage() = default;
    PlayerMessage(std::string name, int type, CarMessage carMessage)
        : name(std::move(name)), type(type), carMessage(std::move(carMessage)) {}

    std::string name;
    // 1 first opponent, 2 second opponent, 3 the player.
    int type = 0;
    CarMessage carMessage;
};
