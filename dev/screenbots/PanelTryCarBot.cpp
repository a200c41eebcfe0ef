// The trial-car scene: accept the car now and then (seeded), otherwise decline once the
// button shows; a refused video (no video ready) ends in declining too.
#include "dev/AdWait.h"
#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {
struct TrialPlan {
    bool decided = false;
    AdWait ad;
    bool accept = false;
    bool tapped = false;
    bool done = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelTryCar) {
    TrialPlan& plan = ctx.State<TrialPlan>();
    if (!plan.decided) {
        plan.decided = true;
        plan.accept = std::uniform_int_distribution<int>(0, 1)(ctx.random) == 1;
    }
    if (plan.done || plan.ad.Blocking(ctx.secondsOpen)) return;
    if (plan.accept && !plan.tapped && ScreenControls::Shown(ctx.Path("BtnTry"))) {
        plan.tapped = ctx.pointer.Tap(ctx.Path("BtnTry"));
        return;
    }
    if (ScreenControls::Shown(ctx.Path("BtnNo")) && (!plan.accept || plan.tapped)) plan.done = ctx.pointer.Tap(ctx.Path("BtnNo"));
}
