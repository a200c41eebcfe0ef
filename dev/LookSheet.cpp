#include "dev/LookSheet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/RaceDevEntry.h"
#include "dev/RaceRecorder.h"
#include "effects/RaceEffects.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/PngFile.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Canvas.h"
#include "race/GameControl.h"

namespace {

constexpr int kBlocks = 12;       // the track generator changes theme every ten races; twelve themes
constexpr int kGap = 2;           // pixels between cells
constexpr int kSettleFrames = 40; // a camera is shown this long before its picture
constexpr int kStartFrames = 50;  // into the countdown's fly-in
constexpr int kWreckFrames = 12;  // debris in the air, the car mid-hop
constexpr int kFinishFrames = 30; // confetti up
constexpr uint8_t kBlank[3] = {38, 40, 46};

int ColumnOf(const std::string& name) {
    const auto& cols = LookSheet::Columns();
    auto it = std::find(cols.begin(), cols.end(), name);
    return it == cols.end() ? -1 : static_cast<int>(it - cols.begin());
}

// One race's row of pictures, each a cell of the sheet (empty until shot).
struct Row {
    std::vector<std::vector<uint8_t>> cells;
};

// The window's picture halved into a cell (2 x 2 box filter).
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out(static_cast<size_t>(LookSheet::kCellWidth) * LookSheet::kCellHeight * 3);
    for (int y = 0; y < LookSheet::kCellHeight; ++y)
        for (int x = 0; x < LookSheet::kCellWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
                        sum += rgba[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                    }
                out[(static_cast<size_t>(y) * LookSheet::kCellWidth + x) * 3 + c] = static_cast<uint8_t>(sum / 4);
            }
    return out;
}

class Shooter {
public:
    Shooter(Engine& engine, GlRenderBackend& gl) : engine_(engine), gl_(gl) {}

    // Steps one frame and keeps its picture, drawn without the interface, in `cell`.
    bool Shoot(std::vector<uint8_t>& cell) {
        engine_.StepFrames(1);
        GameObject* canvasObject = GameObject::Find("Canvas");
        Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
        if (canvas) canvas->SetEnabled(false);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        const bool drawn = gl_.Capture(w, h, rgba);
        if (canvas) canvas->SetEnabled(true);
        if (!drawn || w < 2 * LookSheet::kCellWidth || h < 2 * LookSheet::kCellHeight) return false;
        cell = Shrink(rgba, w, h);
        return true;
    }

private:
    Engine& engine_;
    GlRenderBackend& gl_;
};

// Plays one race with the bots and shoots its moments; `wreckOnly`: only the wreck, and
// the race is left as soon as it is shot.
bool PlayRow(Engine& engine, Shooter& shooter, int race, bool reckless, Row& row, bool wreckOnly = false) {
    const size_t columns = LookSheet::Columns().size();
    row.cells.assign(columns, {});
    RaceDevEntry::Options o;
    o.race = race;
    o.autoplay = true;
    o.skill = 1;
    o.seed = 7;
    if (!RaceDevEntry::Start(engine, o)) return false;
    engine.StepFrames(1);  // the scene loads
    GameObject* dev = GameObject::Find("RaceDev");
    Ref<RaceRecorder> recorder = dev ? dev->GetComponent<RaceRecorder>() : nullptr;
    GameObject* fx = GameObject::Find("Effects");
    Ref<RaceEffects> effects = fx ? fx->GetComponent<RaceEffects>() : nullptr;
    GameObject* cam = GameObject::Find("Main Camera");
    Ref<CameraBrain> brain = cam ? cam->GetComponent<CameraBrain>() : nullptr;
    if (!recorder || !effects || !brain) return false;
    if (reckless) {
        // Nothing to pay a shield or a charge with, so the first obstacle met at the wrong
        // moment wrecks the car rather than a power-up the bot reaches for saving it.
        DataManager& dm = DataManager::Instance();
        dm.SubGold(dm.GetGold());
        for (int prop = 0; prop < 2; ++prop) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().propNumber, prop), 0);
    }

    const int start = ColumnOf("start"), wreck = ColumnOf("wreck"), finish = ColumnOf("finish");
    int countdownFrames = 0, liveFrames = 0, afterWreck = -1, afterFinish = -1, afterDecided = 0;
    std::string live;
    const int maxFrames = 300 * 60;
    for (int frame = 0; frame < maxFrames && recorder; ++frame) {
        int shoot = -1;
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* ready = canvas ? canvas->transform()->Find("PanelReady") : nullptr;
        if (row.cells[start].empty() && ready && ready->gameObject()->activeInHierarchy() && ++countdownFrames == kStartFrames)
            shoot = start;
        GameObject* control = GameObject::Find("Control");
        GameControl* game = control ? control->GetComponent<GameControl>() : nullptr;
        // Holding the drive button through every obstacle sooner or later meets one.
        if (reckless && game && game->gameGo && row.cells[wreck].empty()) DataManager::Instance().btnMouseDown = true;
        VirtualCamera* vcam = brain ? brain->activeVirtualCamera() : nullptr;
        if (game && game->gameGo && vcam) {
            const std::string& name = vcam->gameObject()->name;
            liveFrames = name == live ? liveFrames + 1 : 0;
            live = name;
            const int column = ColumnOf(name);
            if (column >= 0 && row.cells[column].empty() && liveFrames == kSettleFrames) shoot = column;
        }
        if (effects && afterWreck < 0 && effects->wrecks() > 0) afterWreck = 0;
        if (afterWreck >= 0 && row.cells[wreck].empty() && afterWreck++ == kWreckFrames) shoot = wreck;
        if (effects && afterFinish < 0 && effects->confettiThrown()) afterFinish = 0;
        if (afterFinish >= 0 && row.cells[finish].empty() && afterFinish++ == kFinishFrames) shoot = finish;

        if (wreckOnly && shoot != wreck) shoot = -1;
        if (shoot >= 0) {
            if (!shooter.Shoot(row.cells[static_cast<size_t>(shoot)])) return false;
        } else {
            engine.StepFrames(1);
        }
        if (wreckOnly && !row.cells[wreck].empty()) break;
        // Done once decided and the player's finish (if any) is on the sheet; a lost race
        // ends at once, before the bots tap an offer on its panel (an advertisement would
        // stay over the next rows' pictures).
        if (recorder && recorder->outcome().decided &&
            (!row.cells[finish].empty() || !recorder->outcome().won || ++afterDecided > 4 * 60))
            break;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& LookSheet::Columns() {
    static const std::vector<std::string> columns = {"start", "CM0", "CM1", "CM2", "CM3", "CM4", "CM5",
                                                     "CM6", "RotateCamera", "wreck", "finish"};
    return columns;
}

std::vector<int> LookSheet::Races() {
    // Five big levels (ten races) share a track theme: a qualifier and a final of each of
    // the first twelve blocks, one of each theme.
    std::vector<int> races;
    for (int theme = 0; theme < kBlocks; ++theme) {
        races.push_back(10 * theme + 2);
        races.push_back(10 * theme + 5);
    }
    return races;
}

bool LookSheet::Render(Engine& engine, const std::string& pngPath) { return Render(engine, pngPath, Races()); }

bool LookSheet::Render(Engine& engine, const std::string& pngPath, const std::vector<int>& races) {
    std::string error;
    // A window of the picture's size: the engine's own when it has one, else a hidden one.
    auto* gl = dynamic_cast<GlRenderBackend*>(&engine.renderer());
    if (!gl) gl = AttachHiddenWindow(engine, 2 * kCellWidth, 2 * kCellHeight, error);
    if (!gl) {
        Debug::LogError("Look sheet: no GL window: " + error);
        return false;
    }
    Shooter shooter(engine, *gl);
    const size_t columns = Columns().size();
    const int width = static_cast<int>(columns) * (kCellWidth + kGap) + kGap;
    const int height = static_cast<int>(races.size()) * (kCellHeight + kGap) + kGap;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 16);
    for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;

    std::string layout;
    for (size_t r = 0; r < races.size(); ++r) {
        // In the final of each theme the drive button is held until a wreck is on the sheet.
        Row row;
        if (!PlayRow(engine, shooter, races[r], races[r] % 2 == 1, row)) {
            Debug::LogError("Look sheet: race " + std::to_string(races[r]) + " could not be played");
            return false;
        }
        layout += (r ? ", " : "") + std::to_string(races[r]);
        // Held through every obstacle, a car at top speed still gets through some races
        // unhurt: the wreck then comes from the next final of the same theme block.
        const size_t wreck = static_cast<size_t>(ColumnOf("wreck"));
        const int blockEnd = races[r] - races[r] % 10 + 10;
        for (int other = races[r] + 2; races[r] % 2 == 1 && row.cells[wreck].empty() && other < blockEnd; other += 2) {
            Row extra;
            if (!PlayRow(engine, shooter, other, true, extra, true)) break;
            if (extra.cells[wreck].empty()) continue;
            row.cells[wreck] = std::move(extra.cells[wreck]);
            layout += " (wreck from " + std::to_string(other) + ")";
        }
        for (size_t c = 0; c < columns; ++c) {
            const int x0 = kGap + static_cast<int>(c) * (kCellWidth + kGap);
            const int y0 = kGap + static_cast<int>(r) * (kCellHeight + kGap);
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    uint8_t* d = &sheet[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4];
                    const uint8_t* s =
                        row.cells[c].empty() ? kBlank : &row.cells[c][(static_cast<size_t>(y) * kCellWidth + x) * 3];
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
        }
    }
    if (!PngFile::Write(pngPath, width, height, sheet)) {
        Debug::LogError("Look sheet: cannot write \"" + pngPath + "\"");
        return false;
    }
    std::string header;
    for (size_t c = 0; c < columns; ++c) header += (c ? ", " : "") + Columns()[c];
    Debug::Log("Look sheet written to " + pngPath + ": rows races " + layout + "; columns " + header);
    return true;
}
