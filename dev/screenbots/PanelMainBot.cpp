// The home screen: now and then an upgrade when the gold pays it, a visit to the garage
// (always on the first visit of a run), a look at the level list or the settings, otherwise
// the start button.
#include <random>
#include <string>

#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"

namespace {

struct HomeVisit {
    bool upgradeTried = false;
    bool left = false;
    const char* overlay = nullptr;  // the panel opened over the home screen, while it is open
    float lookFrom = 0;             // when the home screen was last seen uncovered
};

int g_homeVisits = 0;  // openings of the home screen in this run

bool Chance(ScreenBotContext& ctx, double p) { return std::uniform_real_distribution<double>(0, 1)(ctx.random) < p; }

}  // namespace

REGISTER_SCREEN_BOT(PanelMain) {
    HomeVisit& visit = ctx.State<HomeVisit>();
    if (visit.overlay) {
        // The settings or the level list lie over the home screen and their own bot plays
        // them; once closed, the home screen is looked at afresh (the upgrade was tried).
        if (ScreenControls::Shown(std::string("Canvas/") + visit.overlay)) return;
        visit = HomeVisit{true, false, nullptr, ctx.secondsOpen};
    }
    const float looked = ctx.secondsOpen - visit.lookFrom;
    if (visit.left || looked < 1.0f) return;  // a player looks first
    if (!visit.upgradeTried) {
        visit.upgradeTried = true;
        const bool paidWithGold = ScreenControls::Usable(ctx.Path("BtnUp")) && !ScreenControls::Shown(ctx.Path("BtnUp/ImgAD"));
        if (paidWithGold && Chance(ctx, 0.4)) {
            ctx.pointer.Tap(ctx.Path("BtnUp"));
            return;
        }
    }
    // A button covered for now (a video over the screen) is tried again a moment later.
    if (looked < 1.8f || ctx.framesOpen % 20 != 0) return;
    const double roll = std::uniform_real_distribution<double>(0, 1)(ctx.random);
    bool tapped = false;
    if (g_homeVisits == 0 || roll < 0.35) tapped = ctx.pointer.Tap(ctx.Path("BtnGarage"));
    else if (roll < 0.47 && (tapped = ctx.pointer.Tap(ctx.Path("BtnLevels")))) visit.overlay = "PanelLevelsList";
    else if (roll < 0.55 && (tapped = ctx.pointer.Tap(ctx.Path("BtnSet")))) visit.overlay = "PanelSetting";
    else tapped = ctx.pointer.Tap(ctx.Path("BtnStart"));
    if (tapped) {
        visit.left = true;
        ++g_homeVisits;
    }
}
