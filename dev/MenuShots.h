#pragma once
#include <string>

class Engine;

// Pictures of the menus as a player sees them, for reviewing their look: the home
// screen, the garage's three pages with a locked and an unlocked colour, and the lottery
// pop-up with its car, in English and in Chinese, at the window's size. It writes a
// made-up profile, so the engine must run on a user folder of its own.
class MenuShots {
public:
    static bool Render(Engine& engine, const std::string& folder);
};
