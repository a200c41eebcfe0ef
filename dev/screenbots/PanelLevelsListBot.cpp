// The level list: a player scrolls through what is open and goes back to the home screen.
#include "dev/ScreenBots.h"

REGISTER_SCREEN_BOT(PanelLevelsList) {
    if (ctx.secondsOpen > 1.0f && ctx.framesOpen % 30 == 0) ctx.pointer.Tap(ctx.Path("Card/BtnClose"));
}
