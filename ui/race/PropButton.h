#pragma once

class GameControl;
class GameObject;

// What the power-up buttons of the in-race panel and of the guide share: showing the
// stock or the price, and switching a power-up on from stock or for gold.
class PropButton {
public:
    // Shows the stock ("Txt_propNumber") or the price ("Txt_price") of prop `propId`;
    // creates the stock key with 0 when absent. With `resetLook` the price turns white
    // and the button interactable whenever that is deserved (the in-race buttons); the
    // guide's buttons only ever turn red and idle when the gold is short.
    static void Refresh(GameObject* button, int propId, bool resetLook);

    enum class Paid { No, FromStock, WithGold };
    // Takes one piece from stock, else the price in gold (which broadcasts the new gold);
    // No when neither is possible. Nothing is switched on here.
    static Paid Pay(int propId);
    // Sound, flag and effect of the power-up.
    static void SwitchOn(int propId, GameControl* gameControl);

    static bool StockKeyExists(int propId);
    static int Stock(int propId);
};
