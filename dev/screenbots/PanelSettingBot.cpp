// The settings: a player looks, sometimes switches the language, and closes them.
#include <random>

#include "dev/ScreenBots.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Dropdown.h"

namespace {
// A visit moves from Decide either straight to Close or through OpenList and PickItem, and no step
// leads back. `at` is the reading of secondsOpen before which the current step does nothing.
struct SettingVisit {
    enum Step { Decide, OpenList, PickItem, Close } step = Decide;
    int item = 0;
    float at = 0;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelSetting) {
    SettingVisit& visit = ctx.State<SettingVisit>();
    const std::string dropdown = ctx.Path("Card/RowLanguage/Dropdown");
    switch (visit.step) {
    case SettingVisit::Decide:
        // One outcome of the four, 0 to 3, opens the language list, so about a quarter of the
        // visits switch it.
        visit.step = std::uniform_int_distribution<int>(0, 3)(ctx.random) == 0 ? SettingVisit::OpenList : SettingVisit::Close;
        visit.at = 0.6f;
        break;
    case SettingVisit::OpenList:
        if (ctx.secondsOpen < visit.at) return;
        // The item is chosen before the list opens: a value of 1 gives item 0 and any other value
        // gives item 1. With no dropdown found, item stays 0.
        if (GameObject* go = PointerDriver::Find(dropdown))
            if (Dropdown* d = go->GetComponent<Dropdown>()) visit.item = d->value() == 1 ? 0 : 1;
        ctx.pointer.Tap(dropdown);
        visit.step = SettingVisit::PickItem;
        visit.at = ctx.secondsOpen + 0.4f;
        break;
    case SettingVisit::PickItem:
        if (ctx.secondsOpen < visit.at) return;
        ctx.pointer.Tap("Canvas/Dropdown List/Item " + std::to_string(visit.item));
        visit.step = SettingVisit::Close;
        visit.at = ctx.secondsOpen + 0.6f;
        break;
    case SettingVisit::Close:
        // Close has no following step, so the tap is repeated on frames divisible by 30 for as
        // long as the panel stays open.
        if (ctx.secondsOpen >= visit.at && ctx.framesOpen % 30 == 0) ctx.pointer.Tap(ctx.Path("Card/BtnClose"));
        break;
    }
}
