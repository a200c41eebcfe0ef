// The home screen: now and then an upgrade when the gold pays it, a visit to the garage
// (always on the first visit of a run), otherwise the start button.
#include <random>

#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {

struct HomeVisit {
    bool upgradeTried = false;
    bool left = false;
};

int g_homeVisits = 0;  // openings of the home screen in this run

bool Chance(ScreenBotContext& ctx, double p) { return std::uniform_real_distribution<double>(0, 1)(ctx.random) < p; }

}  // namespace

REGISTER_SCREEN_BOT(PanelMain) {
    HomeVisit& visit = ctx.State<HomeVisit>();
    if (visit.left || ctx.secondsOpen < 1.0f) return;  // a player looks first
    if (!visit.upgradeTried) {
        visit.upgradeTried = true;
        const bool paidWithGold = ScreenControls::Usable(ctx.Path("BtnUp")) && !ScreenControls::Shown(ctx.Path("BtnUp/ImgAD"));
        if (paidWithGold && Chance(ctx, 0.4)) {
            ctx.pointer.Tap(ctx.Path("BtnUp"));
            return;
        }
    }
    if (ctx.secondsOpen < 1.8f) return;
    visit.left = true;
    if (++g_homeVisits == 1 || Chance(ctx, 0.35)) ctx.pointer.Tap(ctx.Path("BtnGarage"));
    else ctx.pointer.Tap(ctx.Path("BtnStart"));
}
