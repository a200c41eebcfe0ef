#include "dev/Playthrough.h"

#include <memory>
#include <ostream>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "dev/ScreenBotPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

Playthrough::Playthrough(const Options& options) : options_(options), watch_(options.limits) {
    // Every error line fails the run; the lines still reach whoever listened before.
    previousSink_ = Debug::SetCapture([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) watch_.OnErrorLine(line);
        if (previousSink_) previousSink_(level, line);
    });
    EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &Playthrough::ShowPanelSucceed);
}

Playthrough::~Playthrough() {
    EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &Playthrough::ShowPanelSucceed);
    Debug::SetCapture(std::move(previousSink_));
}

Playthrough& Playthrough::Install(Engine& engine, const Options& options) {
    ScreenBotPlayer::Install(engine, {options.skill, options.seed});
    auto* run = static_cast<Playthrough*>(&engine.AddModule(std::unique_ptr<EngineModule>(new Playthrough(options))));
    run->report_.Begin(engine);
    // A profile already past the last level asked for has nothing left to play.
    if (PlaythroughReport::OwnBigLevel() > options.untilLevel) run->done_ = true;
    return *run;
}

bool Playthrough::Start(Engine& engine, const Options& options) {
    Install(engine, options);
    return engine.LoadSceneNow(0);
}

void Playthrough::ShowPanelSucceed(EventPayload) {
    // Runs before the success panel raises the race index: leve is the race just won.
    const DataManager& dm = DataManager::Instance();
    if (!dm.isSelectLevel && dm.leve % 2 == 1 && dm.leve / 2 + 1 >= options_.untilLevel) targetWon_ = true;
}

void Playthrough::OnSceneLoaded(Scene& scene) { report_.OnSceneLoaded(scene.buildIndex()); }

void Playthrough::OnSceneUnloading(Scene& scene) {
    report_.OnSceneUnloading(scene.buildIndex());
    // The success panel has been left: its gold is credited and the level stored.
    if (targetWon_) done_ = true;
}

void Playthrough::OnFrameEnd(Engine& engine) {
    if (finished_) return;
    if (!done_) {
        watch_.Update(engine);
        report_.Update();
    }
    if (done_ || watch_.failed()) engine.RequestQuit();
}

int Playthrough::Finish(std::ostream& summaryOut) {
    finished_ = true;
    const bool completed = done_ && !watch_.failed();
    // A frame or time limit, or a closed window, ends the run early without failing it.
    std::string reason = watch_.reason();
    if (!done_ && reason.empty()) reason = "stopped before big level " + std::to_string(options_.untilLevel) + " on " + watch_.screen();
    report_.End(completed, reason);
    bool written = true;
    if (!options_.reportPath.empty()) written = report_.Write(options_.reportPath);
    report_.PrintSummary(summaryOut);
    if (!completed) Debug::Write(LogLevel::Info, "Autoplay stopped: " + reason);
    return watch_.failed() || !written ? 1 : 0;
}
