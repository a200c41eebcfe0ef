// The power-up guide: read the gift, claim it, then use the piece it shows, which starts
// the race.
#include "dev/ScreenBots.h"
#include "platform/core/GameObject.h"

namespace {
struct GuideBot {
    float claimedAt = -1;
};

bool Shown(ScreenBotContext& ctx, const char* child) {
    GameObject* go = PointerDriver::Find(ctx.Path(child));
    return go && go->activeInHierarchy();
}
}  // namespace

REGISTER_SCREEN_BOT(PanelPropGuide) {
    GuideBot& bot = ctx.State<GuideBot>();
    for (const char* card : {"ImgHuDun/BtnLingQu", "ImgChongFeng/BtnLingQu"})
        if (ctx.secondsOpen > 1.5f && Shown(ctx, card) && ctx.pointer.Tap(ctx.Path(card))) bot.claimedAt = ctx.secondsOpen;
    if (bot.claimedAt < 0 || ctx.secondsOpen < bot.claimedAt + 1) return;
    for (const char* button : {"BtnHuDun", "BtnChongFeng"})
        if (Shown(ctx, button)) ctx.pointer.Tap(ctx.Path(button));
}
