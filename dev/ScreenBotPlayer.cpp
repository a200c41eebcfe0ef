/*
 * Runs the registered screen bots from the engine's frame hook. Each frame it walks the active
 * children of "Canvas", finds a bot by panel name and hands it a fresh context over the state kept
 * in open_. Entries not seen in a frame are dropped at its end, which is how a closed panel is
 * noticed. Unloading a scene clears all that refers to it, while the options and the random draws
 * carry on.
 */
#include "dev/ScreenBotPlayer.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

ScreenBotPlayer::ScreenBotPlayer(const Options& options) : options_(options), random_(options.seed) {}

ScreenBotPlayer& ScreenBotPlayer::Install(Engine& engine, const Options& options) {
    ScreenBotPlayer* player = engine.GetModule<ScreenBotPlayer>();
    // The constructor is private, so std::make_unique could not call it.
    if (!player) player = static_cast<ScreenBotPlayer*>(&engine.AddModule(std::unique_ptr<EngineModule>(new ScreenBotPlayer(options))));
    player->options_ = options;
    // Reseeding restarts the draws, so a second Install with the same seed repeats the sequence
    // from its beginning.
    player->random_.seed(options.seed);
    return *player;
}

void ScreenBotPlayer::OnSceneUnloading(Scene&) {
    pointer_.Forget();
    open_.clear();
    canvas_ = nullptr;
    canvasSought_ = false;
}

void ScreenBotPlayer::OnFrameBegin(Engine& engine) {
    if (!engine.hasScene()) return;
    if (!canvasSought_) {
        canvas_ = PointerDriver::Find("Canvas");
        // Set even when nothing was found, so a scene without a "Canvas" is searched once and not
        // on every frame.
        canvasSought_ = true;
    }
    GameObject* canvas = canvas_.get();
    for (Open& o : open_) o.seen = false;
    if (canvas) {
        Transform* t = canvas->transform();
        // Backwards, because later siblings are drawn over earlier ones.
        for (int i = t->childCount() - 1; i >= 0; --i) {
            GameObject* panel = t->GetChild(i)->gameObject();
            if (!panel->activeInHierarchy()) continue;
            ScreenBots::Fn bot = ScreenBots::Find(panel->name);
            if (!bot) continue;
            // Entries are matched by name, so the time and state belong to the panel's name and
            // not to the object.
            auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.name == panel->name; });
            if (it == open_.end()) {
                open_.push_back({panel->name, Time::time(), 0, {}, false});
                it = open_.end() - 1;
            }
            it->seen = true;
            // The bot gets the frame count from before the increment, so it sees 0 on the first
            // frame. The state pointer holds only for this call: a later push_back may move the
            // entries, which is why the context is built anew each time.
            ScreenBotContext ctx{pointer_, random_, engine.scene(), panel, "Canvas/" + panel->name,
                                 options_.skill, options_.seed, Time::time() - it->since, it->frames++, &it->state};
            bot(ctx);
        }
    }
    // A panel that closed opens afresh next time, and lets go of what its bot held.
    for (const Open& o : open_)
        if (!o.seen) pointer_.ReleaseUnder("Canvas/" + o.name + "/");
    // Comes after the release, which still needs the names. With no canvas nothing was marked as
    // seen, so every entry goes.
    std::erase_if(open_, [](const Open& o) { return !o.seen; });
}
