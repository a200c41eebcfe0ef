#pragma once
#include <optional>

// The upgrade both the home screen and the garage sell: its price as a number, the
// purchase with gold, and what every upgrade (gold or video) leaves behind.
class CarUpgrade {
public:
    // The next upgrade's price of the chosen car; none when it is fully upgraded or its
    // price text is not a number.
    static std::optional<float> SelectedCarCost();
    // Whether the gold pays the chosen car's next upgrade (otherwise a video does).
    static bool Affordable();
    // Pays the next upgrade of `carId` with gold and raises its levels. False when the
    // price is not a number (one log line) or the gold is short (`shortOfGold`); nothing
    // changes then.
    static bool Buy(int carId, bool& shortOfGold);
    // After any upgrade: the guides are done, and every upgrade display refreshes.
    static void Done();
};
