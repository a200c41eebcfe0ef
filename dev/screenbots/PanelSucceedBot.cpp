// The success panel: now and then watch the offered video (seeded), then take the way on
// as soon as it shows; home only when nothing else leads on (the last level).
#include "dev/AdWait.h"
#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {
struct SucceedPlan {
    bool decided = false;
    AdWait ad;
    bool wantVideo = false;
    bool videoTapped = false;
    bool left = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelSucceed) {
    SucceedPlan& plan = ctx.State<SucceedPlan>();
    if (!plan.decided) {
        plan.decided = true;
        plan.wantVideo = std::uniform_int_distribution<int>(0, 1)(ctx.random) == 1;
    }
    if (plan.left || ctx.secondsOpen < 1.0f || plan.ad.Blocking(ctx.secondsOpen)) return;
    if (plan.wantVideo && !plan.videoTapped) {
        for (const char* video : {"BtnAd", "BtnAdProp"}) {
            if (ScreenControls::Usable(ctx.Path(video)) && ctx.pointer.Tap(ctx.Path(video))) {
                plan.videoTapped = true;
                return;
            }
        }
    }
    for (const char* way : {"BtnContinue", "BtnNextLevel", "BtnReturn"}) {
        if (ScreenControls::Usable(ctx.Path(way)) && ctx.pointer.Tap(ctx.Path(way))) {
            plan.left = true;
            return;
        }
    }
    // The last final of the game has no way on: home is the only exit.
    if (ctx.secondsOpen > 8.0f && ctx.pointer.Tap(ctx.Path("BtnHome"))) plan.left = true;
}
