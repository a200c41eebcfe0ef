// The level list: a player looks through it, now and then replays a level already reached
// (or tries a locked one, which refuses), and otherwise goes back to the home screen.
#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "dev/ScreenBots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {
struct ListVisit {
    enum Step { Decide, Replay, TryLocked, Close } step = Decide;
    bool tapped = false;
};

// Level buttons a finger reaches now (the list scrolls; the rest are out of view).
std::vector<int> ReachableLevels(ScreenBotContext& ctx, bool open) {
    std::vector<int> levels;
    GameObject* content = PointerDriver::Find(ctx.Path("Card/Viewport/Content"));
    if (!content) return levels;
    const int reached = DataManager::Instance().leve / 2 + 1;
    for (int i = 0; i < content->transform()->childCount(); ++i) {
        const int level = i + 1;
        if ((level <= reached) != open) continue;
        Transform* button = content->transform()->GetChild(i)->Find("btn_Level");
        if (button && PointerDriver::Obstacle(button->gameObject(), "btn_Level").empty()) levels.push_back(level);
    }
    return levels;
}
}  // namespace

REGISTER_SCREEN_BOT(PanelLevelsList) {
    ListVisit& visit = ctx.State<ListVisit>();
    if (ctx.secondsOpen < 1.0f) return;  // a player looks first
    if (visit.step == ListVisit::Decide) {
        const int roll = std::uniform_int_distribution<int>(0, 9)(ctx.random);
        visit.step = roll < 5 ? ListVisit::Replay : roll == 5 ? ListVisit::TryLocked : ListVisit::Close;
    }
    if (visit.step == ListVisit::Replay || visit.step == ListVisit::TryLocked) {
        if (visit.tapped) {
            visit.step = ListVisit::Close;  // a locked level stays shut: back home
            return;
        }
        const std::vector<int> levels = ReachableLevels(ctx, visit.step == ListVisit::Replay);
        visit.tapped = true;
        if (levels.empty()) return;
        const int level = levels[std::uniform_int_distribution<size_t>(0, levels.size() - 1)(ctx.random)];
        ctx.pointer.Tap(ctx.Path("Card/Viewport/Content/BtnLevel" + std::to_string(level) + "/btn_Level"));
        return;
    }
    if (ctx.framesOpen % 30 == 0) ctx.pointer.Tap(ctx.Path("Card/BtnClose"));
}
