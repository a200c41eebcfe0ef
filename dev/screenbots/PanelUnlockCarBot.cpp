// The new-car announcement: look at the car, then close it.
#include "dev/ScreenBots.h"

REGISTER_SCREEN_BOT(PanelUnlockCar) {
    if (ctx.secondsOpen < 1.5f || ctx.State<bool>()) return;
    ctx.State<bool>() = ctx.pointer.Tap(ctx.Path("Card/BtnOk"));
}
