#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "dev/PointerDriver.h"

class GameObject;
class Scene;

// What a screen bot keeps while its panel stays open (see ScreenBotContext::State).
struct ScreenBotState {
    std::shared_ptr<void> value;
    std::type_index type = typeid(void);
};

// What a screen bot is handed each frame its panel is open.
struct ScreenBotContext {
    PointerDriver& pointer;
    std::mt19937_64& random;  // the bots' own draws, seeded by --seed; the game's are left alone
    Scene& scene;
    GameObject* panel;        // the open panel, a child of "Canvas"
    std::string panelPath;    // "Canvas/" + its name, the start of the pointer's paths
    float skill = 1;          // 1 perfect; 0.5 an average player
    uint64_t seed = 1;
    float secondsOpen = 0;    // scaled seconds since the panel opened
    int framesOpen = 0;       // 0 on the frame it opened
    ScreenBotState* state = nullptr;

    // A T of the bot's own that lives while the panel stays open; fresh each time it opens.
    template <class T>
    T& State() {
        if (!state->value || state->type != typeid(T)) {
            state->value = std::make_shared<T>();
            state->type = typeid(T);
        }
        return *static_cast<T*>(state->value.get());
    }
    // Path of a control inside the panel: Path("BtnDrive") is "Canvas/PanelGame/BtnDrive".
    std::string Path(std::string_view child) const { return panelPath + "/" + std::string(child); }
};

// Panel name -> what a bot does each frame while that panel is open. Each panel's owner
// registers its bot in dev/screenbots/<PanelName>Bot.cpp:
//   REGISTER_SCREEN_BOT(PanelSucceed) { if (ctx.secondsOpen > 1) ctx.pointer.Tap(ctx.Path("BtnNext")); }
class ScreenBots {
public:
    using Fn = void (*)(ScreenBotContext&);
    static bool Register(const char* panelName, Fn fn);
    static Fn Find(std::string_view panelName);
    static std::vector<std::string> Panels();
};

#define REGISTER_SCREEN_BOT(Panel)                                                                        \
    static void ScreenBot_##Panel(ScreenBotContext& ctx);                                                 \
    static const bool kScreenBotRegistered_##Panel = ::ScreenBots::Register(#Panel, &ScreenBot_##Panel); \
    static void ScreenBot_##Panel([[maybe_unused]] ScreenBotContext& ctx)
