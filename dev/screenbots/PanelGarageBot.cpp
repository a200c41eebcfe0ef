// The garage: in turn, and each only now and then, an upgrade the gold pays, a car drawn
// in the lottery, an owned car chosen (paging to it), a colour unlocked with a video, an
// open colour chosen; then back home. Waits while the lottery pop-up is over it.
#include <random>
#include <string>
#include <vector>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/ScreenBots.h"
#include "dev/ScreenControls.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/menu/PanelGarage.h"

namespace {

struct GarageVisit {
    int step = 0;
    float next = 1.2f;  // seconds open when the next step is due
    int wantedCar = -1;
};

bool Chance(ScreenBotContext& ctx, double p) { return std::uniform_real_distribution<double>(0, 1)(ctx.random) < p; }

}  // namespace

REGISTER_SCREEN_BOT(PanelGarage) {
    GarageVisit& visit = ctx.State<GarageVisit>();
    if (ScreenControls::Shown("Canvas/PanelLottery")) {
        visit.next = ctx.secondsOpen + 1.0f;  // the pop-up has its own bot
        return;
    }
    if (ctx.secondsOpen < visit.next) return;
    visit.next = ctx.secondsOpen + 0.8f;
    DataManager& dm = DataManager::Instance();
    PanelGarage* garage = ctx.panel->GetComponent<PanelGarage>();
    switch (visit.step++) {
        case 0:
            if (ScreenControls::Shown(ctx.Path("BtnUp/UpPrice")) && ScreenControls::Usable(ctx.Path("BtnUp")) && Chance(ctx, 0.8)) ctx.pointer.Tap(ctx.Path("BtnUp"));
            break;
        case 1:
            if (ScreenControls::Usable(ctx.Path("BtnLottery")) && garage && dm.GetGold() >= garage->lotteryPrice && Chance(ctx, 0.8))
                ctx.pointer.Tap(ctx.Path("BtnLottery"));
            break;
        case 2: {
            std::vector<int> owned;
            for (const CarData& c : dm.carData)
                if (PanelGarage::PageOf(c.type) > 0 &&
                    PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, c.id)))
                    owned.push_back(c.id);
            if (!owned.empty() && Chance(ctx, 0.6))
                visit.wantedCar = owned[std::uniform_int_distribution<size_t>(0, owned.size() - 1)(ctx.random)];
            break;
        }
        case 3: {
            if (visit.wantedCar < 0 || !garage) break;
            const int page = PanelGarage::PageOf(dm.carData[static_cast<size_t>(visit.wantedCar)].type);
            if (page != garage->page) {
                ctx.pointer.Tap(ctx.Path(page > garage->page ? "BtnRight" : "BtnLeft"));
                visit.step = 3;  // page on until the car's tile shows
                break;
            }
            ctx.pointer.Tap(ctx.Path("Pages/Page" + std::to_string(page) + "/Viewport/Content/Car" + std::to_string(visit.wantedCar) +
                                     "/Toggle"));
            break;
        }
        case 4:
            // A colour bought with a video becomes the chosen one.
            if (ScreenControls::Usable(ctx.Path("Colors/BtnAdColor")) && Chance(ctx, 0.7)) {
                ctx.pointer.Tap(ctx.Path("Colors/BtnAdColor"));
                visit.next = ctx.secondsOpen + 3.0f;  // the video plays
            }
            break;
        case 5: {
            std::vector<int> open;
            for (int i = 0; i < 4; ++i)
                if (!ScreenControls::Shown(ctx.Path("Colors/TogColor" + std::to_string(i) + "/Lock"))) open.push_back(i);
            if (open.size() > 1 && Chance(ctx, 0.3)) {
                int pick = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(ctx.random)];
                ctx.pointer.Tap(ctx.Path("Colors/TogColor" + std::to_string(pick)));
            }
            break;
        }
        default:
            // Covered for now (a video still plays over the garage): tried again shortly.
            if (ctx.pointer.Tap(ctx.Path("BtnClose"))) visit.next = 1e9f;
            break;
    }
}
