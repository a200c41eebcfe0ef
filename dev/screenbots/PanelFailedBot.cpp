// The failure panel: take the revival or the trial car now and then (seeded), otherwise
// play again once the button shows.
#include "dev/AdWait.h"
#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {
struct FailedPlan {
    bool decided = false;
    AdWait ad;
    bool wantOffer = false;
    bool offerTapped = false;
    bool left = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelFailed) {
    FailedPlan& plan = ctx.State<FailedPlan>();
    if (!plan.decided) {
        plan.decided = true;
        plan.wantOffer = std::uniform_int_distribution<int>(0, 1)(ctx.random) == 1;
    }
    if (plan.left || ctx.secondsOpen < 1.0f || plan.ad.Blocking(ctx.secondsOpen)) return;
    if (plan.wantOffer && !plan.offerTapped) {
        for (const char* offer : {"BtnResurgence", "BtnTry"}) {
            if (ScreenControls::Shown(ctx.Path(offer)) && ctx.pointer.Tap(ctx.Path(offer))) {
                plan.offerTapped = true;
                return;
            }
        }
    }
    if (ScreenControls::Shown(ctx.Path("BtnAgain")) && ctx.pointer.Tap(ctx.Path("BtnAgain"))) plan.left = true;
}
