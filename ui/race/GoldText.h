#pragma once
#include <string>

// How every panel writes an amount of gold: the shortest decimal form of the float that
// reads back as the same value ("120", "36.5"), never an exponent.
class GoldText {
public:
    static std::string Format(float gold);
};
