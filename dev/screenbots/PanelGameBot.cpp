// The race itself: the finger on the drive button follows the pass planner, and a
// power-up button is tapped when the planner is stuck before an obstacle.
#include "data/DataManager.h"
#include "dev/BonusBot.h"
#include "dev/RaceBot.h"
#include "dev/ScreenBots.h"

REGISTER_SCREEN_BOT(PanelGame) {
    // The bonus level's three cars go on one held finger; the drive button is one.
    if (BonusBot::InBonusLevel()) {
        BonusBot& bonus = ctx.State<BonusBot>();
        if (!bonus.started()) bonus.Start();
        ctx.pointer.Hold(ctx.Path("BtnDrive"), bonus.Update());
        return;
    }
    RaceBot& bot = ctx.State<RaceBot>();
    if (!bot.started()) {
        bot.skill = ctx.skill;
        bot.seed = static_cast<int64_t>(ctx.seed);
        bot.Start();
    }
    const RaceBot::Action action = bot.Update();
    ctx.pointer.Hold(ctx.Path("BtnDrive"), action.hold);
    if (action.powerUp < 0) return;
    DataManager& dm = DataManager::Instance();
    const bool charge = action.powerUp == 1;
    ctx.pointer.Tap(ctx.Path(charge ? "BtnChongFeng" : "BtnHuDun"));
    if (charge ? dm.kaiQiChongFeng : dm.kaiQiHuDun) bot.PowerUpUsed();
}
