// The bonus level's cards: the player watches videos to turn a seeded number of cards
// (one to all six), then leaves through the close button.
#include <random>
#include <string>

#include "dev/ScreenBots.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"

namespace {
struct CardPlan {
    int wanted = -1;      // cards to turn; drawn when the panel opens
    int taps = 0;         // taps on the card button
    float lastTap = -10;  // seconds open at the last tap
    bool reported = false;
};

// Cards showing their face, as the player sees them.
int TurnedCards(const ScreenBotContext& ctx) {
    int turned = 0;
    for (int i = 0; i < 6; ++i)
        if (GameObject* face = PointerDriver::Find(ctx.Path("Frame/Cards/Card" + std::to_string(i) + "/Face")))
            turned += face->activeInHierarchy() ? 1 : 0;
    return turned;
}

void Report(CardPlan& plan, const ScreenBotContext& ctx) {
    if (plan.reported) return;
    plan.reported = true;
    Debug::Log("PanelAwardEnd bot: " + ctx.pointer.lastError());
}
}  // namespace

REGISTER_SCREEN_BOT(PanelAwardEnd) {
    CardPlan& plan = ctx.State<CardPlan>();
    if (plan.wanted < 0) plan.wanted = std::uniform_int_distribution<int>(1, 6)(ctx.random);
    // Nothing can be tapped while a video covers the screen (headless runs have no cover).
    if (SdkModule::Get().ads().showingFullScreen()) {
        plan.lastTap = ctx.secondsOpen;
        return;
    }
    if (ctx.secondsOpen < 1.0f || ctx.secondsOpen - plan.lastTap < 2.0f) return;  // let each turn play
    GameObject* ad = PointerDriver::Find(ctx.Path("Frame/BtnAd"));
    // A video that is missing or cut short turns nothing; a few more tries, then go.
    if (ad && ad->activeInHierarchy() && TurnedCards(ctx) < plan.wanted && plan.taps < plan.wanted + 3) {
        plan.lastTap = ctx.secondsOpen;
        if (ctx.pointer.Tap(ctx.Path("Frame/BtnAd"))) plan.taps++;
        else Report(plan, ctx);
        return;
    }
    if (!ctx.pointer.Tap(ctx.Path("Frame/BtnClose"))) Report(plan, ctx);
}
