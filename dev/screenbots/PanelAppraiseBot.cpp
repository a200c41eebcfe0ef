// The rating dialog: decline now and then, otherwise a seeded star and submit.
#include "dev/ScreenBots.h"

namespace {
struct RatingPlan {
    bool decided = false;
    int star = -1;  // -1: decline
    bool starTapped = false;
    bool done = false;
};
}  // namespace

REGISTER_SCREEN_BOT(PanelAppraise) {
    RatingPlan& plan = ctx.State<RatingPlan>();
    if (!plan.decided) {
        plan.decided = true;
        // Of eight equal outcomes, 0 to 4 pick that star and 5 to 7 decline, so three visits in
        // eight decline on average.
        const int pick = std::uniform_int_distribution<int>(0, 7)(ctx.random);
        plan.star = pick < 5 ? pick : -1;
    }
    if (plan.done || ctx.secondsOpen < 1.0f) return;
    if (plan.star < 0) {
        plan.done = ctx.pointer.Tap(ctx.Path("Card/BtnNo"));
        return;
    }
    if (!plan.starTapped) {
        // Storing the result of the tap means a failed one is tried again on the next call.
        plan.starTapped = ctx.pointer.Tap(ctx.Path("Card/StarParent/Star" + std::to_string(plan.star)));
        return;
    }
    if (ctx.secondsOpen > 1.5f) plan.done = ctx.pointer.Tap(ctx.Path("Card/BtnSubmit"));
}
