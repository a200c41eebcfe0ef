// The power-up guide: claim the gift, then use the piece it shows, which starts the race.
#include "dev/ScreenBots.h"
#include "platform/core/GameObject.h"

REGISTER_SCREEN_BOT(PanelPropGuide) {
    if (ctx.secondsOpen < 0.5f) return;  // a player reads it first
    for (const char* button : {"BtnHuDun", "BtnChongFeng"}) {
        GameObject* go = PointerDriver::Find(ctx.Path(button));
        if (go && go->activeInHierarchy()) {
            ctx.pointer.Tap(ctx.Path(button));
            return;
        }
    }
    for (const char* card : {"ImgHuDun/BtnLingQu", "ImgChongFeng/BtnLingQu"})
        if (GameObject* go = PointerDriver::Find(ctx.Path(card)); go && go->activeInHierarchy()) ctx.pointer.Tap(ctx.Path(card));
}
