// The lottery pop-up: admire the new car, then close it once the button shows.
#include "dev/ScreenBots.h"
#include "platform/core/GameObject.h"

namespace {
struct LotteryVisit {
    bool closed = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelLottery) {
    LotteryVisit& visit = ctx.State<LotteryVisit>();
    GameObject* btn = PointerDriver::Find(ctx.Path("Card/Btn"));
    if (visit.closed || !btn || !btn->activeInHierarchy() || ctx.secondsOpen < 4.5f) return;
    visit.closed = ctx.pointer.Tap(ctx.Path("Card/Btn"));
}
