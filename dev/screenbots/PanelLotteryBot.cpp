// The lottery pop-up: admire the new car, then close it once the button shows.
#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {
struct LotteryVisit {
    bool closed = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelLottery) {
    LotteryVisit& visit = ctx.State<LotteryVisit>();
    if (visit.closed || !ScreenControls::Shown(ctx.Path("Card/Btn")) || ctx.secondsOpen < 4.5f) return;
    visit.closed = ctx.pointer.Tap(ctx.Path("Card/Btn"));
}
